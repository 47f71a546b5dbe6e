#pragma once
// What a user has of a file: its bytes, mode, owner, group, extended attributes (ACLs among
// them) and the number of its names; and the other user a test becomes to look at it.

#include "platform/WholeFileReading.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

struct FileFacts {
    std::string bytes;
    mode_t mode = 0; // permission bits with set-id and sticky
    uid_t owner = 0;
    gid_t group = 0;
    std::map<std::string, std::string> attributes;
    nlink_t names = 0;

    bool operator==(const FileFacts&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const FileFacts& facts) {
    std::string start = facts.bytes.substr(0, 40);
    for (char& c : start)
        if (c < ' ' || c > '~')
            c = '.';
    out << "{" << facts.bytes.size() << " bytes \"" << start << "\", mode 0" << std::oct
        << facts.mode << std::dec << ", " << facts.owner << ":" << facts.group << ", "
        << facts.names << " name(s)";
    for (const auto& [name, value] : facts.attributes)
        out << ", " << name << " of " << value.size() << " bytes";
    return out << "}";
}

inline void PrintTo(const FileFacts& facts, std::ostream* out) {
    *out << facts;
}

// The facts of the file at `path`, not through a link; empty bytes and no names when there is
// none.
inline FileFacts factsOf(const std::string& path) {
    FileFacts facts;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return facts;
    readFileWhole(path, facts.bytes);
    facts.mode = status.st_mode & 07777;
    facts.owner = status.st_uid;
    facts.group = status.st_gid;
    facts.names = status.st_nlink;
    std::vector<char> names(65536);
    const ssize_t listed = ::llistxattr(path.c_str(), names.data(), names.size());
    for (ssize_t at = 0; at < listed;) {
        const std::string name(names.data() + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        std::vector<char> value(65536);
        const ssize_t size = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (size >= 0)
            facts.attributes[name].assign(value.data(), static_cast<std::size_t>(size));
    }
    return facts;
}

// A user who is not root, with the groups given; numbers no account needs to have.
struct OtherUser {
    uid_t id;
    gid_t group;
    std::vector<gid_t> groups;
};

// Becomes `user` for the rest of the process; for a child process of a test run as root.
inline bool become(const OtherUser& user) {
    return ::setgroups(user.groups.size(), user.groups.data()) == 0 && ::setgid(user.group) == 0 &&
           ::setuid(user.id) == 0;
}

// An ACL as the kernel stores it in "system.posix_acl_access": version 2, then entries of a
// 16-bit tag, 16-bit permissions and 32-bit id, in the order of their tags.
inline std::string accessAcl(unsigned ownerBits, uid_t namedUser, unsigned namedUserBits,
                             unsigned groupBits, unsigned maskBits, unsigned otherBits) {
    std::string acl;
    const auto put32 = [&](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            acl.push_back(static_cast<char>((value >> shift) & 0xFF));
    };
    const auto entry = [&](std::uint16_t tag, std::uint16_t bits, std::uint32_t id) {
        put32(tag | (static_cast<std::uint32_t>(bits) << 16));
        put32(id);
    };
    constexpr std::uint32_t NoId = 0xFFFFFFFFu;
    put32(2);
    entry(0x01, static_cast<std::uint16_t>(ownerBits), NoId); // the owner
    entry(0x02, static_cast<std::uint16_t>(namedUserBits), namedUser);
    entry(0x04, static_cast<std::uint16_t>(groupBits), NoId); // the owning group
    entry(0x10, static_cast<std::uint16_t>(maskBits), NoId);
    entry(0x20, static_cast<std::uint16_t>(otherBits), NoId);
    return acl;
}
