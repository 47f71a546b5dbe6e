#pragma once
// The main window's title: the current file's name followed by " - Tarvik". A pose shows its
// file name cut before the first '.'; a keyframe motion shows its name whole, extension and all.

#include <string>
#include <string_view>

// The title before any file is opened or saved.
std::string emptyWindowTitle();
std::string poseWindowTitle(std::string_view poseFileName);
std::string motionWindowTitle(std::string_view kfmFileName);
