/*
 * Carries a file's owner, group, mode and extended attributes over to its replacement. readKeeping
 * records the old stat and each attribute but OldBytesRecord; takeOwnerAndAttributes then chowns
 * the new file where it differs and makes its attributes match, and takeAttributesAndMode matches
 * the attributes and then sets the old permission bits. Failures are sorted into files that can't
 * take a property and saves that must fail.
 */
#include "platform/FileKeeping.h"

#include "platform/FileCalls.h"
#include "platform/SaveTemporaries.h"

#include <algorithm>
#include <cerrno>

#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The names in a list of attribute names as the system gives them, each ended by a zero byte.
std::vector<std::string> namesIn(const std::vector<char>& list, ssize_t size) {
    std::vector<std::string> names;
    for (ssize_t at = 0; at < size;) {
        // Reads up to the zero byte; stepping past it lands on the next name.
        std::string name(list.data() + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

// Reads a list or a value whose size the system tells first; -1 with errno on failure.
template <class Read> ssize_t readSized(std::vector<char>& into, Read read) {
    // The list or value can grow between asking its size and reading it; ERANGE then retries, up
    // to four times.
    for (int tries = 0; tries < 4; ++tries) {
        const ssize_t size = read(nullptr, 0);
        // A size of zero leaves the vector as it is and returns 0; -1 passes errno through.
        if (size <= 0)
            return size;
        into.resize(static_cast<std::size_t>(size));
        const ssize_t got = read(into.data(), into.size());
        if (got >= 0 || errno != ERANGE)
            return got;
    }
    errno = ERANGE;
    return -1;
}

std::vector<std::string> namesOf(int handle, bool& read) {
    std::vector<char> list;
    const ssize_t size = readSized(
        list, [&](char* into, std::size_t room) { return ::flistxattr(handle, into, room); });
    // A file system without attributes counts as read, with no names.
    read = size >= 0 || errno == ENOTSUP;
    return size > 0 ? namesIn(list, size) : std::vector<std::string>{};
}

bool hasValue(int handle, const std::string& name, const std::string& value) {
    std::vector<char> current;
    const ssize_t size = readSized(current, [&](char* into, std::size_t room) {
        return ::fgetxattr(handle, name.c_str(), into, room);
    });
    // A failed read counts as different, so the value is set again.
    return size >= 0 && std::string(current.data(), static_cast<std::size_t>(size)) == value;
}

// Permission, or no such attribute here: the file can't take it; anything else (a full disk,
// a broken device) fails the save.
Taking takingFor(int error) {
    return error == EPERM || error == EACCES || error == ENOTSUP || error == EINVAL ||
                   error == ERANGE || error == E2BIG
               ? Taking::CannotTake
               : Taking::Failed;
}

// An errno of zero becomes EIO, so the error always reports a failure.
TakeResult failedWith(int error) {
    return {takingFor(error), {error ? error : EIO, std::generic_category()}};
}

TakeResult takeAttributes(int handle, const FileKeeping& keeping) {
    bool listed = false;
    for (const std::string& name : namesOf(handle, listed)) {
        const bool kept =
            std::any_of(keeping.attributes.begin(), keeping.attributes.end(),
                        [&](const auto& attribute) { return attribute.first == name; });
        // One the folder gave the new file (a default ACL, say) would open it wider.
        if (!kept && fileCalls::removeAttribute(handle, name.c_str()) != 0 && errno != ENODATA)
            return failedWith(errno);
    }
    // A listing failure is reported only after the loop, which then ran over no names.
    if (!listed)
        return failedWith(errno);
    // Values already equal aren't written again, so a file that refuses attributes but already has
    // them still passes.
    for (const auto& [name, value] : keeping.attributes)
        if (!hasValue(handle, name, value) &&
            fileCalls::setAttribute(handle, name.c_str(), value.data(), value.size()) != 0)
            return failedWith(errno);
    return {};
}

} // namespace

// Earlier attributes are cleared, so a FileKeeping can be filled again.
bool readKeeping(int handle, const struct stat& old, FileKeeping& keeping) {
    keeping.old = old;
    keeping.attributes.clear();
    std::vector<char> list;
    const ssize_t size = readSized(
        list, [&](char* into, std::size_t room) { return ::flistxattr(handle, into, room); });
    if (size < 0)
        return errno == ENOTSUP;
    for (const std::string& name : namesIn(list, size)) {
        // The save's own record of the old bytes is not carried to the new file.
        if (name == OldBytesRecord)
            continue;
        std::vector<char> value;
        const ssize_t length = readSized(value, [&](char* into, std::size_t room) {
            return ::fgetxattr(handle, name.c_str(), into, room);
        });
        if (length < 0) {
            // An attribute removed since the listing is skipped.
            if (errno == ENODATA)
                continue;
            return false;
        }
        keeping.attributes.emplace_back(
            name, std::string(value.data(), static_cast<std::size_t>(length)));
    }
    return true;
}

TakeResult takeOwnerAndAttributes(int handle, const FileKeeping& keeping) {
    struct stat now {};
    if (::fstat(handle, &now) != 0)
        return failedWith(errno);
    if (now.st_uid != keeping.old.st_uid || now.st_gid != keeping.old.st_gid) {
        // A cast -1 tells fchown to leave that id alone, so only the one that differs is asked
        // for.
        const uid_t owner =
            now.st_uid == keeping.old.st_uid ? static_cast<uid_t>(-1) : keeping.old.st_uid;
        const gid_t group =
            now.st_gid == keeping.old.st_gid ? static_cast<gid_t>(-1) : keeping.old.st_gid;
        if (fileCalls::own(handle, owner, group) != 0)
            return failedWith(errno);
        // Some file systems take the call and keep their own owners.
        if (::fstat(handle, &now) != 0)
            return failedWith(errno);
        if (now.st_uid != keeping.old.st_uid || now.st_gid != keeping.old.st_gid)
            return {Taking::CannotTake, std::make_error_code(std::errc::operation_not_permitted)};
    }
    return takeAttributes(handle, keeping);
}

std::error_code takeAttributesAndMode(int handle, const FileKeeping& keeping) {
    if (const TakeResult taken = takeAttributes(handle, keeping); taken.outcome != Taking::Taken)
        return taken.error;
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    if (fileCalls::setMode(handle, keeping.old.st_mode & 07777) != 0)
        return fileCalls::lastError();
    return {};
}
