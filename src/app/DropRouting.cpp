/*
 * Maps a drop of exactly one file to an action by comparing the path's last four characters,
 * lower-cased, with the known extensions.
 */
#include "app/DropRouting.h"

#include <algorithm>
#include <cctype>

DropAction routeDroppedFiles(const std::vector<std::string>& paths, bool midiIsLed) {
    if (paths.size() != 1)
        return DropAction::Nothing;
    std::string lower = paths.front();
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "Walk.KFM" becomes "walk.kfm", whose last four characters ".kfm" open it. A path under four
    // characters is compared whole, so it matches no extension.
    const std::string extension = lower.size() >= 4 ? lower.substr(lower.size() - 4) : lower;
    if (extension == ".kfm")
        return DropAction::OpenKfm;
    if (extension == ".wav")
        return DropAction::Sound;
    if (extension == ".mid")
        return midiIsLed ? DropAction::Led : DropAction::Sound;
    if (extension == ".led")
        return DropAction::Led;
    return DropAction::Unknown;
}
