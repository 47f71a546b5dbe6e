/*
 * Splits, joins and converts paths as plain text and never touches the file system. Both '/' and
 * '\' count as separators everywhere. Every split goes through lastSeparator, so the folder, file
 * name, extension and base name of one path all agree on where the name begins.
 */
#include "platform/Paths.h"

#include <algorithm>

namespace {

std::size_t lastSeparator(std::string_view path) {
    return path.find_last_of("/\\");
}

} // namespace

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

std::string folderOf(std::string_view path) {
    const std::size_t at = lastSeparator(path);
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at));
}

std::string folderWithSeparator(std::string_view path) {
    const std::size_t at = lastSeparator(path);
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string fileNameOf(std::string_view path) {
    const std::size_t at = lastSeparator(path);
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

// The dot is sought only in the file name, so "/m.d/x" has no extension, and "a.b.pse" gives
// ".pse".
std::string extensionOf(std::string_view path) {
    const std::string name = fileNameOf(path);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// Cut at the first dot, unlike extensionOf, so "a.b.pse" gives "a" and ".pse" gives an empty name.
std::string baseNameOf(std::string_view path) {
    const std::string name = fileNameOf(path);
    return name.substr(0, name.find('.'));
}

// Only ASCII capitals change; bytes above 127, as in UTF-8 names, pass through untouched.
std::string toLowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

std::string storedToNative(std::string_view stored) {
    std::string native(stored);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

std::string nativeToStored(std::string_view native) {
    std::string stored(native);
    std::replace(stored.begin(), stored.end(), '/', '\\');
    return stored;
}

// Root "/m/poses" against "/m/poses2/a.pse": the prefix matches, but path[8] is '2' and the root
// ends in 's', so nothing is returned. Against "/m/poses/a.pse" the result is "/a.pse", its
// leading separator kept.
std::optional<std::string> pathBelowRoot(std::string_view path, std::string_view root) {
    if (path.substr(0, root.size()) != root)
        return std::nullopt;
    // path[root.size()] is read only when the path is longer than the root, since an equal size
    // stops the test first.
    const bool wholeFolders = root.empty() || path.size() == root.size() ||
                              isPathSeparator(root.back()) || isPathSeparator(path[root.size()]);
    if (!wholeFolders)
        return std::nullopt;
    return std::string(path.substr(root.size()));
}

std::string joinPath(std::string_view folder, std::string_view name) {
    if (folder.empty())
        return std::string(name);
    std::string joined(folder);
    if (!isPathSeparator(joined.back()))
        joined += '/';
    // Leading separators of the name are dropped, so "m" and "/a" give "m/a", not "m//a".
    while (!name.empty() && isPathSeparator(name.front()))
        name.remove_prefix(1);
    joined += name;
    return joined;
}

std::string dataFolderOf(std::string_view programFolder) { return joinPath(programFolder, "data"); }
