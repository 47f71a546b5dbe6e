/*
 * Resolves a path one part at a time through handles opened with O_PATH, following symbolic links
 * itself instead of letting the kernel do it. walkPath keeps a queue of the parts still to walk: a
 * link's text goes in front of them, and an absolute link restarts at the root. A text of the
 * folder reached follows the handles for messages and is taken from /proc after "..". When the
 * last part exists the caller gets a handle and status for it, and reopen turns that handle into
 * one that can be read or written. With SharedFolderLinks::Guarded, a link that planted flags
 * stops the walk.
 */
#include "platform/PathWalk.h"

#include <cerrno>
#include <deque>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// As the kernel's own limit on the links a path walk follows.
constexpr int MostLinks = 40;

// errno can still be 0 after a failed call, and EIO is given then so that the result always reads
// as an error.
std::error_code lastError() {
    return {errno ? errno : EIO, std::generic_category()};
}

// Empty parts and "." are dropped, so "a//./b/" gives "a" and "b"; ".." is kept so the walk can
// resolve it against the handle.
std::deque<std::string> partsOf(std::string_view path) {
    std::deque<std::string> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".")
            parts.emplace_back(part);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return parts;
}

// joined("", "x") gives "x", joined("/", "x") gives "/x", and joined("a", "x") gives "a/x".
std::string joined(const std::string& folder, std::string_view name) {
    if (folder.empty())
        return std::string(name);
    return folder.ends_with('/') ? folder + std::string(name) : folder + "/" + std::string(name);
}

std::string linkText(int link, std::error_code& failure) {
    std::vector<char> text(256);
    for (;;) {
        // An empty name makes readlinkat read the link that the handle itself is open on.
        const ssize_t got = ::readlinkat(link, "", text.data(), text.size());
        if (got < 0) {
            failure = lastError();
            return {};
        }
        // readlinkat neither ends the text with a null nor reports that it was cut, so a result
        // that fills the buffer is read again with twice the room.
        if (static_cast<std::size_t>(got) < text.size())
            return std::string(text.data(), static_cast<std::size_t>(got));
        text.resize(text.size() * 2);
    }
}

// Flags a link that lies in a sticky folder anyone may write to and is owned neither by the
// effective user nor by the folder's owner. When the folder cannot be examined, the link is not
// flagged.
bool planted(const struct stat& link, int folder) {
    struct stat place {};
    const uid_t self = ::geteuid();
    return ::fstat(folder, &place) == 0 && (place.st_mode & S_ISVTX) && (place.st_mode & S_IWOTH) &&
           link.st_uid != self && link.st_uid != place.st_uid;
}

int openFolder(const char* path) {
    // O_PATH needs no read permission; the handle only serves as a folder to open from.
    return ::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

std::string WalkedPath::target() const {
    return joined(folderName, name);
}

std::string realPathOf(int folder, const std::string& otherwise) {
    const std::string self = "/proc/self/fd/" + std::to_string(folder);
    std::vector<char> text(4096);
    const ssize_t got = ::readlink(self.c_str(), text.data(), text.size());
    // Falls back to `otherwise` when the link cannot be read, may have been cut at 4096 bytes, or
    // is not an absolute path.
    if (got <= 0 || static_cast<std::size_t>(got) >= text.size() || text[0] != '/')
        return otherwise;
    return std::string(text.data(), static_cast<std::size_t>(got));
}

WalkedPath walkPath(const std::string& path, SharedFolderLinks links) {
    WalkedPath walked;
    std::deque<std::string> rest = partsOf(path);
    const bool absolute = path.starts_with('/');
    // A relative path starts at "." with an empty text, so the names it builds stay relative.
    FileHandle at(openFolder(absolute ? "/" : "."));
    std::string text = absolute ? "/" : "";
    if (!at.valid()) {
        walked.failure = lastError();
        return walked;
    }
    // A path made only of slashes and dots names a folder; an empty one names nothing.
    if (rest.empty()) {
        walked.failure = std::make_error_code(path.empty() ? std::errc::no_such_file_or_directory
                                                           : std::errc::is_a_directory);
        return walked;
    }
    // Counts across the whole walk, so links inside links add up towards MostLinks.
    int& followed = walked.linksFollowed;
    while (!rest.empty()) {
        const std::string part = std::move(rest.front());
        rest.pop_front();
        const bool last = rest.empty();
        if (part == "..") {
            // The parent of the folder reached, which need not be the one its name shows.
            FileHandle parent(::openat(at.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!parent.valid()) {
                walked.failure = lastError();
                return walked;
            }
            at = std::move(parent);
            // The parent's real path is read from /proc, and "text/.." is kept when it cannot be
            // read.
            text = realPathOf(at.get(), joined(text, ".."));
            if (last) {
                walked.failure = std::make_error_code(std::errc::is_a_directory);
                return walked;
            }
            continue;
        }
        // O_NOFOLLOW together with O_PATH opens a link itself, so the walk can see it and follow
        // it by its own rules.
        FileHandle next(::openat(at.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) {
            // Only a missing last part is not a failure: the folder and the name come back without
            // a file, so the caller can create it there.
            if (errno == ENOENT && last) {
                walked.folder = std::move(at);
                walked.folderName = text.empty() ? "." : text;
                walked.name = part;
                return walked;
            }
            walked.failure = lastError();
            return walked;
        }
        struct stat status {};
        if (::fstat(next.get(), &status) != 0) {
            walked.failure = lastError();
            return walked;
        }
        if (S_ISLNK(status.st_mode)) {
            // The 41st link fails.
            if (++followed > MostLinks) {
                walked.failure = std::make_error_code(std::errc::too_many_symbolic_link_levels);
                return walked;
            }
            const std::string named = linkText(next.get(), walked.failure);
            if (walked.failure)
                return walked;
            // The check runs before the link's text is followed, and it records the link's path
            // and its target, with a relative target joined to the folder's text.
            if (links == SharedFolderLinks::Guarded && planted(status, at.get())) {
                walked.planted = PlantedLink{joined(text, part),
                                             named.starts_with('/') ? named : joined(text, named)};
                walked.failure = std::make_error_code(std::errc::permission_denied);
                return walked;
            }
            if (named.empty()) {
                walked.failure = std::make_error_code(std::errc::no_such_file_or_directory);
                return walked;
            }
            std::deque<std::string> inLink = partsOf(named);
            // A relative link resolves from the folder that holds it, because `at` is left as it
            // is: for "a/l/c" with l naming "x/y", the walk goes on with x, y and c from a.
            rest.insert(rest.begin(), inLink.begin(), inLink.end());
            if (named.starts_with('/')) {
                at.reset(openFolder("/"));
                text = "/";
                if (!at.valid()) {
                    walked.failure = lastError();
                    return walked;
                }
            }
            if (rest.empty()) {
                // A link to "/" or to ".": a folder.
                walked.failure = std::make_error_code(std::errc::is_a_directory);
                return walked;
            }
            continue;
        }
        // An existing last part comes back with its folder, its name, an open handle and its
        // status, whatever kind of file it is.
        if (last) {
            walked.folder = std::move(at);
            walked.folderName = text.empty() ? "." : text;
            walked.name = part;
            walked.file = std::move(next);
            walked.status = status;
            return walked;
        }
        // Every part before the last has to be a folder to walk into.
        if (!S_ISDIR(status.st_mode)) {
            walked.failure = std::make_error_code(std::errc::not_a_directory);
            return walked;
        }
        at = std::move(next);
        text = joined(text, part);
    }
    walked.failure = std::make_error_code(std::errc::no_such_file_or_directory);
    return walked;
}

int reopen(const WalkedPath& walked, int flags) {
    const std::string self = "/proc/self/fd/" + std::to_string(walked.file.get());
    // Opening the /proc entry of an O_PATH handle gives a new handle on the same file with the
    // flags asked for.
    int handle = ::open(self.c_str(), flags | O_CLOEXEC);
    if (handle >= 0 || errno != ENOENT)
        return handle;
    // Without /proc: by its name in the folder reached, taken only where it is still the file.
    handle = ::openat(walked.folder.get(), walked.name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
    // The file opened by name must have the device and inode that the walk found; when it does
    // not, or cannot be examined, it is closed and ESTALE is reported.
    struct stat now {};
    if (handle >= 0 && (::fstat(handle, &now) != 0 || now.st_dev != walked.status.st_dev ||
                        now.st_ino != walked.status.st_ino)) {
        ::close(handle);
        errno = ESTALE;
        return -1;
    }
    return handle;
}
