#pragma once
// The preview's search for a content file below one of the panel's folders: depth first,
// names compared with case, the folders of poses and motions passed over.

#include <string>

class Prompter;

// Looks for a file named `name` in the tree below `folder`. On success `path` becomes the
// file's full path and the result is true; otherwise `path` is left as it was. A folder that
// cannot be listed at all gives "NO file in Selected Folder"; a subfolder that cannot be
// listed is passed over.
bool FindFileInFolder(const std::string& folder, const std::string& name, std::string& path,
                      Prompter& prompter);
