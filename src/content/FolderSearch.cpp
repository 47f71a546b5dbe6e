#include "content/FolderSearch.h"

#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"

#include <optional>
#include <vector>

namespace {

// Pose and motion folders sit inside the content folders and hold nothing the preview wants.
bool passedOver(const std::string& folderName) {
    const std::string lower = toLowerAscii(folderName);
    return lower == "pse" || lower == "mtn";
}

class Search {
public:
    explicit Search(const std::string& name) : name_(name) {}

    // False when the folder could not be listed.
    bool visit(const std::string& folder) {
        // A folder reached twice through links is searched once, so a link loop ends.
        if (!visits_.firstVisit(folder))
            return true;
        const std::optional<std::vector<FolderEntry>> entries = listFolder(folder);
        if (!entries)
            return false;
        for (const FolderEntry& entry : *entries) {
            if (entry.isDirectory) {
                if (!passedOver(entry.name))
                    visit(joinPath(folder, entry.name));
            } else if (entry.name == name_) {
                found = joinPath(folder, entry.name);
            }
            if (found)
                return true;
        }
        return true;
    }

    std::optional<std::string> found;

private:
    const std::string& name_;
    FolderVisits visits_;
};

} // namespace

bool FindFileInFolder(const std::string& folder, const std::string& name, std::string& path,
                      Prompter& prompter) {
    Search search(name);
    // An empty setting names no folder, not the working one.
    if (folder.empty() || !search.visit(folder)) {
        prompter.message("NO file in Selected Folder", MessageIcon::Stop);
        return false;
    }
    if (!search.found)
        return false;
    path = *search.found;
    return true;
}
