#pragma once
// A top-level window that belongs to another: the window manager keeps it above its owner, lets
// it go with the owner when that is minimised, and no click on the owner or maximising of it
// hides it (on X, WM_TRANSIENT_FOR names the owner).

class QWidget;

// Makes `window` `owner`'s window (the top-level window `owner` lies in). The window stays one
// without a parent widget: Qt neither centres it on the owner nor closes it with the owner.
void makeOwnedBy(QWidget& window, QWidget& owner);
