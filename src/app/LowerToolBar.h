#pragma once
// The lower play tool bar: Play, Pause, Stop, Rewind, Fast Forward. The main window owns it for
// the whole run; the view sets its buttons' states straight, the presets bypassing the update
// rules. Its buttons show no tool tips.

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QAction*, 5> actions_{};
};
