/*
 * Builds the five play buttons from drawn pictures, keeps their actions indexed by PlayButton, and
 * filters each button's events so that no tool tip appears.
 */
#include "app/LowerToolBar.h"

#include "app/ToolBarImages.h"

#include <QAction>
#include <QEvent>

CLowerToolBar::CLowerToolBar(QWidget* parent) : QToolBar("Lower Tool Bar", parent) {
    setObjectName("LowerToolBar");
    setIconSize(QSize(50, 14));
    setAllowedAreas(Qt::BottomToolBarArea);
    // Each play button is paired with its picture; both names and actions_ are indexed by the
    // PlayButton's value, which must lie from 0 to 4.
    const std::pair<PlayButton, LowerButton> buttons[] = {
        {PlayButton::Play, LowerButton::Play},
        {PlayButton::Pause, LowerButton::Pause},
        {PlayButton::Stop, LowerButton::Stop},
        {PlayButton::Rewind, LowerButton::Rewind},
        {PlayButton::FastForward, LowerButton::FastForward}};
    const char* const names[] = {"Play", "Pause", "Stop", "Rewind", "Fast Forward"};
    for (const auto& [play, picture] : buttons) {
        QAction* action = addAction(lowerToolBarIcon(picture), names[static_cast<int>(play)]);
        // A button without a tip of its own would show the action's text.
        widgetForAction(action)->installEventFilter(this);
        actions_[static_cast<int>(play)] = action;
    }
}

bool CLowerToolBar::eventFilter(QObject* watched, QEvent* event) {
    // Returning true marks the tool-tip event as handled, so it goes no further.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QToolBar::eventFilter(watched, event);
}

void CLowerToolBar::setButtonEnabled(PlayButton button, bool enabled) {
    // A button with no stored action is skipped.
    if (QAction* a = action(button))
        a->setEnabled(enabled);
}
