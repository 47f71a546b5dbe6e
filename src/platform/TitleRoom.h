#pragma once
// The width a window needs for its whole title to show in the title bar that the window
// manager draws over it. Window managers draw the title in a bold font of about the size of
// Qt's title bar font and put the window's icon and its minimize, maximize and close buttons,
// each about as wide as the bar is high, on the same bar.

class QString;

// The frame's width that shows `title` whole.
int widthForTitle(const QString& title);
