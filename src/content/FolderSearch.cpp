#include "content/FolderSearch.h"

#include "platform/Paths.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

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
    bool visit(const fs::path& folder) {
        std::error_code error;
        // A folder reached twice through links is searched once, so a link loop ends.
        const fs::path real = fs::canonical(folder, error);
        if (!error && !seen_.insert(real).second)
            return true;
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
            entries.push_back(*it);
        if (error)
            return false;
        // Listing order is the file system's own; by name the search is the same everywhere.
        std::sort(entries.begin(), entries.end(),
                  [](const fs::directory_entry& a, const fs::directory_entry& b) {
                      return a.path().filename().native() < b.path().filename().native();
                  });
        for (const fs::directory_entry& entry : entries) {
            const std::string entryName = entry.path().filename().string();
            std::error_code kindError;
            if (entry.is_directory(kindError)) {
                if (!passedOver(entryName))
                    visit(entry.path());
            } else if (entryName == name_) {
                found = entry.path().string();
            }
            if (found)
                return true;
        }
        return true;
    }

    std::optional<std::string> found;

private:
    const std::string& name_;
    std::set<fs::path> seen_;
};

} // namespace

bool FindFileInFolder(const std::string& folder, const std::string& name, std::string& path,
                      Prompter& prompter) {
    Search search(name);
    if (!search.visit(fs::path(folder))) {
        prompter.message("NO file in Selected Folder", MessageIcon::Stop);
        return false;
    }
    if (!search.found)
        return false;
    path = *search.found;
    return true;
}
