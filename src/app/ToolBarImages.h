#pragma once
// The pictures of the two tool bars, drawn here rather than loaded: each button has a
// normal, a disabled (grey) and a hot (lit) picture.

#include <QIcon>

enum class UpperButton {
    OpenKfm,
    OpenPse,
    SaveKfm,
    SavePse,
    ExportAll,
    ExportHead,
    ExportLegs,
    ExportTail,
    ExportMouth,
    ExportEars,
    TwinKorus,
    JumpToUserViewPoint,
    HomePosition,
    PinkBall,
    Spotlight,
    Help
};

enum class LowerButton { Play, Pause, Stop, Rewind, FastForward };

// 16 by 15 pixels.
QIcon upperToolBarIcon(UpperButton button);
// 50 by 14 pixels.
QIcon lowerToolBarIcon(LowerButton button);
