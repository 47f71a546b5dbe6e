/*
 * Builds the main window title by appending " - Tarvik" to a shown name: nothing before any file,
 * the pose's base name, or the motion's whole file name.
 */
#include "motion/WindowTitle.h"

#include "platform/Paths.h"

namespace {

std::string titled(std::string_view shownName) {
    return std::string(shownName) + " - Tarvik";
}

} // namespace

std::string emptyWindowTitle() {
    return titled({});
}

std::string poseWindowTitle(std::string_view poseFileName) {
    return titled(baseNameOf(poseFileName));
}

std::string motionWindowTitle(std::string_view kfmFileName) {
    return titled(fileNameOf(kfmFileName));
}
