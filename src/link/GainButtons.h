#pragma once
// The nine gain buttons of the Pose Capture panel: what each sends to the robot's console and
// which buttons it leaves enabled. A joint group whose gain is off cannot be switched off again
// until "Gain On All".

#include <array>

enum GainButton {
    GainHead,
    GainFL,
    GainFR,
    GainRL,
    GainRR,
    GainFLFR,
    GainRLRR,
    GainOffAll,
    GainOnAll,
    GainButtonCount
};

struct GainCommand {
    const char* caption; // "&&" shows as one '&'
    const char* text;    // sent as it stands
};

inline constexpr std::array<GainCommand, GainButtonCount> GainCommands = {{
    {"Head", "1\r"},
    {"FL", "5\r"},
    {"FR", "4\r"},
    {"RL", "7\r"},
    {"RR", "6\r"},
    {"FL && FR", "2\r"},
    {"RL && RR", "3\r"},
    {"Gain Off All", "0\r"},
    {"Gain On All", "9\r"},
}};

using GainButtonStates = std::array<bool, GainButtonCount>; // true: enabled

// The buttons' states after `pressed` was sent.
GainButtonStates afterGainCommand(GainButtonStates states, GainButton pressed);
