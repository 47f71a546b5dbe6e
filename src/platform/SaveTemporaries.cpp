#include "platform/SaveTemporaries.h"

#include "platform/FileCalls.h"
#include "platform/PathWalk.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Prefix = ".tarvik-";
constexpr std::size_t TagDigits = 8;
constexpr std::size_t TokenDigits = 16;
constexpr std::string_view OldBytesEnd = ".old";

// A program of ours ends and its leftovers become clearable without the folder changing: a
// folder is looked into again after this long.
constexpr auto RescanAfter = std::chrono::seconds(60);

bool isHex(std::string_view text, std::size_t digits) {
    if (text.size() != digits)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::optional<unsigned long long> number(std::string_view text, std::size_t longest) {
    if (text.empty() || text.size() > longest || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    unsigned long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

std::string hexOf(std::uint64_t value, std::size_t digits) {
    std::string text(digits, '0');
    for (std::size_t i = digits; i-- > 0; value >>= 4)
        text[i] = "0123456789abcdef"[value & 0xF];
    return text;
}

// The first digits of a file's hex text, dashes left out; empty where it has none.
std::string hexTagOf(const char* path) {
    std::ifstream in(path);
    std::string tag;
    for (char c; tag.size() < TagDigits && in.get(c);) {
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
        if (isHex(std::string_view(&c, 1), 1))
            tag += c;
        else if (c != '-')
            break;
    }
    return tag.size() == TagDigits ? tag : std::string();
}

// This machine: the first digits of its machine id, or of a hash of its host name where it has
// none, so that a folder shared with another machine tells their temporaries apart.
const std::string& machineTag() {
    static const std::string tag = [] {
        std::string machine = hexTagOf("/etc/machine-id");
        if (!machine.empty())
            return machine;
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        std::uint64_t hash = 14695981039346656037ull;
        for (const char* c = host; *c; ++c)
            hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
        return hexOf(hash, TagDigits);
    }();
    return tag;
}

// This boot of the machine: every program of an earlier boot has ended. Zeros where the
// system does not say, which then proves nothing.
const std::string Unknown(TagDigits, '0');
const std::string& bootTag() {
    static const std::string tag = [] {
        const std::string boot = hexTagOf("/proc/sys/kernel/random/boot_id");
        return boot.empty() ? Unknown : boot;
    }();
    return tag;
}

// When the program of number `pid` started, in the system's ticks since boot: with its
// number, it names one program of this boot. None when no such program runs.
std::optional<unsigned long long> startOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return std::nullopt;
    // The program's name, in parentheses, may hold blanks: the fields count from its end.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    for (int f = 3; f <= 22 && fields >> field; ++f)
        if (f == 22)
            return number(field, 20);
    return std::nullopt;
}

// The programs of this machine that this program sees: those of its own process namespace. A
// program of another (a container's, on a folder both share) has a number that means nothing
// here. Zero where the system does not say. Asked each time, as the program's number is: a
// child of this program may have moved to a namespace of its own.
unsigned long long programsTag() {
    struct stat space {};
    return ::stat("/proc/self/ns/pid", &space) == 0 ? static_cast<unsigned long long>(space.st_ino)
                                                    : 0ull;
}

struct Maker {
    std::string machine;
    std::string boot;
    unsigned long long programs = 0;
    pid_t pid = 0;
    unsigned long long start = 0;
    // The user saving, whoever owns the temporary: root's save gives it the target's owner.
    uid_t saver = 0;
};

std::string nameFor(const Maker& maker, std::uint64_t token) {
    return std::string(Prefix) + maker.machine + "-" + maker.boot + "-" +
           std::to_string(maker.programs) + "-" + std::to_string(maker.pid) + "-" +
           std::to_string(maker.start) + "-" + std::to_string(maker.saver) + "-" +
           hexOf(token, TokenDigits);
}

// Who made a temporary of ours; none for any other name. A name is ours only when it is the
// very name that maker and token give: a user's file that differs by a byte (a dash more, a
// number too large to be one) is the user's.
std::optional<Maker> makerOf(std::string_view name) {
    const std::string_view whole = name;
    if (!name.starts_with(Prefix))
        return std::nullopt;
    name.remove_prefix(Prefix.size());
    constexpr std::size_t Groups = 7;
    std::string_view groups[Groups];
    for (std::size_t g = 0; g < Groups; ++g) {
        const std::size_t dash = name.find('-');
        groups[g] = name.substr(0, dash);
        name = dash == std::string_view::npos ? std::string_view() : name.substr(dash + 1);
        if (dash == std::string_view::npos && g != Groups - 1)
            return std::nullopt;
    }
    const auto programs = number(groups[2], 20);
    const auto pid = number(groups[3], 10);
    const auto start = number(groups[4], 20);
    const auto saver = number(groups[5], 10);
    if (!isHex(groups[0], TagDigits) || !isHex(groups[1], TagDigits) || !programs || !pid ||
        *pid == 0 || *pid > 0x7FFFFFFF || !start || !saver || *saver > 0xFFFFFFFF ||
        !isHex(groups[6], TokenDigits))
        return std::nullopt;
    const Maker maker{std::string(groups[0]),
                      std::string(groups[1]),
                      *programs,
                      static_cast<pid_t>(*pid),
                      *start,
                      static_cast<uid_t>(*saver)};
    if (nameFor(maker, std::strtoull(std::string(groups[6]).c_str(), nullptr, 16)) != whole)
        return std::nullopt;
    return maker;
}

bool hasEnded(const Maker& maker) {
    if (maker.machine != machineTag())
        return false;
    if (maker.boot != bootTag())
        return bootTag() != Unknown && maker.boot != Unknown;
    // A program this program can't see may run all the same.
    const unsigned long long programs = programsTag();
    if (programs == 0 || maker.programs != programs)
        return false;
    // Without the system's table of programs nothing tells a running program from an ended one.
    if (!startOf(::getpid()))
        return false;
    const std::optional<unsigned long long> start = startOf(maker.pid);
    if (start)
        return *start != maker.start;
    const std::string program = "/proc/" + std::to_string(maker.pid);
    struct stat status {};
    return ::stat(program.c_str(), &status) != 0 && errno == ENOENT;
}

std::uint64_t randomToken() {
    std::uint64_t token = 0;
    if (::getrandom(&token, sizeof token, 0) == static_cast<ssize_t>(sizeof token))
        return token;
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

void removeIfLeft(int folder, const char* name) {
    const std::optional<Maker> maker = makerOf(name);
    if (!maker)
        return;
    // The saver's own: saved by this user, and owned by them, unless root gave it another owner.
    const uid_t self = ::geteuid();
    struct stat status {};
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
        maker->saver == self && (status.st_uid == self || self == 0) && hasEnded(*maker))
        ::unlinkat(folder, name, 0);
}

// The open folder's names, read without a name of the folder.
template <class Take> void eachName(int folder, Take take) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries))
        take(entry->d_name);
    ::closedir(entries);
}

// The paths the file records its old bytes at, each ended by a zero byte.
std::string recordOf(int file) {
    // A handle opened for looking at the file only reads no attributes; its entry in /proc does.
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    std::string value(4096, '\0');
    for (int tries = 0; tries < 4; ++tries) {
        const ssize_t got = ::getxattr(self.c_str(), OldBytesRecord, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE)
            return {};
        value.resize(value.size() * 4);
    }
    return {};
}

std::vector<std::string> entriesOf(const std::string& record) {
    std::vector<std::string> entries;
    for (std::size_t at = 0; at < record.size();) {
        std::size_t end = record.find('\0', at);
        if (end == std::string::npos)
            end = record.size();
        if (end > at)
            entries.push_back(record.substr(at, end - at));
        at = end + 1;
    }
    return entries;
}

void putRecord(int file, const std::vector<std::string>& entries) {
    std::string value;
    for (const std::string& entry : entries)
        value += entry + '\0';
    if (value.empty())
        fileCalls::removeAttribute(file, OldBytesRecord);
    else
        fileCalls::setAttribute(file, OldBytesRecord, value.data(), value.size());
}

std::string keptPathOf(int folder, const std::string& kept) {
    const std::string real = realPathOf(folder, {});
    return real.empty() ? std::string() : (fs::path(real) / kept).string();
}

// Old bytes of the file `of` at `path`: of the form of ours, of that inode, by a program that
// has ended, a plain file on the file's device, which `status` then describes.
bool oldBytesOf(const std::string& path, std::string_view name, const struct stat& of,
                struct stat& status) {
    const std::string ofTheFile = "." + std::to_string(of.st_ino) + std::string(OldBytesEnd);
    if (!name.ends_with(ofTheFile))
        return false;
    const std::optional<Maker> maker = makerOf(name.substr(0, name.size() - ofTheFile.size()));
    return maker && hasEnded(*maker) && ::lstat(path.c_str(), &status) == 0 &&
           S_ISREG(status.st_mode) && status.st_dev == of.st_dev;
}

// A folder as this program last saw it: after its scan, and after each of its own saves there.
struct SeenFolder {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    std::chrono::steady_clock::time_point scanned;
};

bool sameFolder(const SeenFolder& seen, const struct stat& now) {
    return seen.device == now.st_dev && seen.inode == now.st_ino &&
           seen.changed.tv_sec == now.st_mtim.tv_sec && seen.changed.tv_nsec == now.st_mtim.tv_nsec;
}

std::mutex seenLock;
std::map<std::pair<dev_t, ino_t>, SeenFolder> seenFolders;

std::pair<dev_t, ino_t> seenKey(const struct stat& folder) {
    return {folder.st_dev, folder.st_ino};
}

} // namespace

const char* const OldBytesRecord = "user.tarvik.old-bytes";

std::string newTemporaryName() {
    // The number and start are asked each time: a child of this program is another program.
    const pid_t self = ::getpid();
    const Maker maker{machineTag(), bootTag(), programsTag(), self, startOf(self).value_or(0),
                      ::geteuid()};
    return nameFor(maker, randomToken());
}

std::string newOldBytesName(ino_t file) {
    return newTemporaryName() + "." + std::to_string(file) + std::string(OldBytesEnd);
}

void recordOldBytes(int file, int folder, const std::string& kept) {
    const std::string path = keptPathOf(folder, kept);
    if (path.empty())
        return;
    std::vector<std::string> entries = entriesOf(recordOf(file));
    entries.push_back(path);
    putRecord(file, entries);
}

void forgetOldBytes(int file, int folder, const std::string& kept) {
    const std::string path = keptPathOf(folder, kept);
    std::vector<std::string> entries = entriesOf(recordOf(file));
    const auto gone = std::remove(entries.begin(), entries.end(), path);
    if (path.empty() || gone == entries.end())
        return;
    entries.erase(gone, entries.end());
    putRecord(file, entries);
}

std::vector<std::string> oldBytesLeftBeside(const std::string& path) {
    return oldBytesLeftBeside(walkPath(path, SharedFolderLinks::Followed));
}

std::vector<std::string> oldBytesLeftBeside(const WalkedPath& file) {
    std::vector<std::string> beside, recorded;
    if (!file.exists() || !S_ISREG(file.status.st_mode))
        return beside;
    // Old bytes both beside the file and recorded on it are told once, as found beside it.
    std::set<std::pair<dev_t, ino_t>> found;
    const auto take = [&](std::vector<std::string>& into, const std::string& kept,
                          std::string_view name) {
        struct stat status {};
        if (oldBytesOf(kept, name, file.status, status) &&
            found.insert({status.st_dev, status.st_ino}).second)
            into.push_back(kept);
    };
    eachName(file.folder.get(), [&](const char* name) {
        take(beside, (fs::path(file.folderName) / name).string(), name);
    });
    for (const std::string& kept : entriesOf(recordOf(file.file.get())))
        take(recorded, kept, fs::path(kept).filename().native());
    std::sort(beside.begin(), beside.end());
    std::sort(recorded.begin(), recorded.end());
    beside.insert(beside.end(), recorded.begin(), recorded.end());
    return beside;
}

void removeLeftTemporaries(int folder) {
    struct stat now {};
    if (::fstat(folder, &now) != 0)
        return;
    const auto time = std::chrono::steady_clock::now();
    {
        // A batch saves hundreds of files into one folder in a row: a folder that no one but
        // this program changed since it looked is not read again for a while.
        const std::lock_guard<std::mutex> hold(seenLock);
        const auto seen = seenFolders.find(seenKey(now));
        if (seen != seenFolders.end() && sameFolder(seen->second, now) &&
            time - seen->second.scanned < RescanAfter)
            return;
    }
    eachName(folder, [&](const char* name) { removeIfLeft(folder, name); });
    if (::fstat(folder, &now) != 0)
        return;
    const std::lock_guard<std::mutex> hold(seenLock);
    seenFolders[seenKey(now)] = {now.st_dev, now.st_ino, now.st_mtim, time};
}

void savedInto(int folder) {
    struct stat now {};
    if (::fstat(folder, &now) != 0)
        return;
    const std::lock_guard<std::mutex> hold(seenLock);
    if (const auto seen = seenFolders.find(seenKey(now)); seen != seenFolders.end())
        seen->second = {now.st_dev, now.st_ino, now.st_mtim, seen->second.scanned};
}
