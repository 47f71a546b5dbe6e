#pragma once
// Listing folders for the batch tools. Entries come in name order, so a run over the same tree
// is repeatable; a walk remembers the folders it entered by the file each is, so a link that
// leads back up the tree is entered once and a walk always ends.

#include "platform/FileIdentity.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct FolderEntry {
    std::string name;
    bool isDirectory = false; // a link to a folder counts as a folder
};

// Every entry of the folder but "." and "..", by name; nothing when it cannot be listed.
std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder);

// Whether the name ends in the extension (with its dot), compared without regard to case.
bool hasExtension(std::string_view name, std::string_view extension);

// The folder without trailing separators (the root keeps its one).
std::string withoutTrailingSeparator(std::string_view folder);

class FolderVisits {
public:
    // True the first time a folder is named, by any of its names (a folder mounted twice
    // too); a folder that can't be looked at is not entered again either.
    bool firstVisit(const std::string& folder);

private:
    std::set<FileIdentity> visited_;
    std::set<std::string> unknown_;
};
