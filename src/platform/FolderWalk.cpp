/*
 * Helpers for the batch tools' folder walks. listFolder reads one folder's entries and sorts them
 * by name. hasExtension and withoutTrailingSeparator are plain string tests. FolderVisits keeps
 * the identities of the folders already entered, or their names when no identity can be read, so a
 * walk can tell a repeat.
 */
#include "platform/FolderWalk.h"

#include "platform/Paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder) {
    std::error_code error;
    // An empty name lists the current folder.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), error);
    if (error)
        return std::nullopt;
    std::vector<FolderEntry> entries;
    // An error while advancing ends the listing early: the entries read so far are kept.
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            break;
        std::error_code ignored;
        // A failed directory check counts as not a folder.
        entries.push_back({it->path().filename().string(), it->is_directory(ignored)});
    }
    // Strings compare byte by byte, so "B" sorts before "a".
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

bool hasExtension(std::string_view name, std::string_view extension) {
    // For example, "Song.MID" with ".mid" compares "mid" with "mid" after lowering its last four
    // characters.
    return name.size() >= extension.size() &&
           toLowerAscii(name.substr(name.size() - extension.size())) == toLowerAscii(extension);
}

std::string withoutTrailingSeparator(std::string_view folder) {
    // "a//" becomes "a", while "/" stays "/".
    while (folder.size() > 1 && isPathSeparator(folder.back()))
        folder.remove_suffix(1);
    return std::string(folder);
}

bool FolderVisits::firstVisit(const std::string& folder) {
    if (const std::optional<FileIdentity> identity = identityOf(folder))
        return visited_.insert(*identity).second;
    return unknown_.insert(folder).second;
}
