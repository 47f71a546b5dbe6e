#pragma once
// The model description file "TAMBRELLO.dat": white-space-separated tokens, a header and
// twenty entries that give each joint its fixed rotation, translation, box, colour and limits.
// Line structure carries no meaning.

#include "model/KoruJoints.h"

#include <array>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int ModelJointCount = KoruJointCount;
inline constexpr const char* ModelFileName = "TAMBRELLO.dat";

// One entry as the file gives it.
struct PrmRecord {
    std::array<float, 3> rotation{};    // degrees
    std::array<float, 3> translation{}; // scene units, in the file's axis order
    std::array<float, 6> box{};         // the two ends along each of the file's axes
    std::array<float, 3> color{};       // red, green, blue
    std::array<float, 2> limit{};       // lower, upper, degrees
};

using ModelDescription = std::array<PrmRecord, ModelJointCount>;

enum class ModelFileFault {
    CannotOpen,
    TooLarge,
    Magic,
    Version,
    RobotLabel,
    NumberLabel,
    MotorCount,
    EntryLabel,
    Locator,
    Rotation,
    Translation,
    Box,
    Color,
    Limit,
};

struct ModelFileError {
    ModelFileFault fault = ModelFileFault::CannotOpen;
    int position = 0; // the entry, from 0, for a wrong locator
    std::string path; // the file, for one too large
};

// The description when all twenty entries are there; otherwise the first fault.
struct ModelFileReadResult {
    std::optional<ModelDescription> description;
    ModelFileError error;
};

// The locator that the entry at each position must carry, in file order.
const std::array<std::string_view, ModelJointCount>& modelFileLocators();

// Reads up to the end of the twentieth entry; whatever follows is not read.
ModelFileReadResult readModelDescription(std::istream& in);
ModelFileReadResult readModelDescription(std::string_view text);
ModelFileReadResult readModelDescriptionFile(const std::string& path);

// The text the user is shown for a fault.
std::string modelFileMessage(const ModelFileError& error);
