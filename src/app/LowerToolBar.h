#pragma once
// The lower play tool bar: Play, Pause, Stop, Rewind, Fast Forward. It lives for the whole
// run; the view sets its buttons' states straight, the presets bypassing the update rules.

#include "view/Playback.h"

#include <QToolBar>

#include <array>

class QAction;

class CLowerToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CLowerToolBar(QWidget* parent);

    QAction* action(PlayButton button) const { return actions_[static_cast<int>(button)]; }
    void setButtonEnabled(PlayButton button, bool enabled);

private:
    std::array<QAction*, 5> actions_{};
};

// Null until the main frame has made it.
extern CLowerToolBar* LowerToolBar;
