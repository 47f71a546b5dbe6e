#pragma once
// The panels' pictures, drawn in code: the play buttons in each of their states, the
// symmetric-copy picture, the SWAP arrows and the panels' icons.

#include <QPixmap>
#include <QString>

enum class PanelPicture {
    PoseIcon,
    MotionIcon,
    ContentsIcon,
    SymmetricCopy,
    Swap,
    TimelineBackground
};

QPixmap panelPicture(PanelPicture picture);
QPixmap panelIcon(PanelPicture picture);

// A play button's picture by its name: the function ("PLAY", "PAUSE", "STOP", "FF", "RW", "+",
// "-") followed by its state: "U" up, "D" pressed, "X" disabled, "G" running, "O" paused.
// An unknown name gives an empty picture.
QPixmap playButtonPicture(const QString& name);
