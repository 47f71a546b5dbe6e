#pragma once
// A reader as user nobody that opens whatever it is shown and keeps the descriptor, as someone
// watching a folder for new files would: what it can read through them at the end is what
// that user could have had of them.

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

class KeepingReader {
public:
    // Runs as nobody in a child process; `started()` is false where that can't be done.
    KeepingReader() {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody || ::pipe(asks_) != 0 || ::pipe(answers_) != 0)
            return;
        const uid_t user = nobody->pw_uid;
        const gid_t group = nobody->pw_gid;
        std::fflush(nullptr);
        child_ = ::fork();
        if (child_ == 0) {
            ::close(asks_[1]);
            ::close(answers_[0]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
                ::_exit(1);
            serve();
            ::_exit(0);
        }
        ::close(asks_[0]);
        ::close(answers_[1]);
        asks_[0] = answers_[1] = -1;
    }
    ~KeepingReader() {
        finish();
        if (asks_[1] >= 0)
            ::close(asks_[1]);
        if (answers_[0] >= 0)
            ::close(answers_[0]);
    }
    KeepingReader(const KeepingReader&) = delete;
    KeepingReader& operator=(const KeepingReader&) = delete;

    bool started() const { return child_ > 0; }

    // Tries to open `path` for reading at once; true when it opened.
    bool open(const std::string& path) {
        if (!started() || !send(path))
            return false;
        char opened = 0;
        return ::read(answers_[0], &opened, 1) == 1 && opened == 1;
    }

    // Everything read through the descriptors kept, each read to its end; the reader then ends.
    std::vector<std::string> contents() {
        std::vector<std::string> read;
        if (!started() || !send(""))
            return read;
        std::uint64_t count = 0;
        if (!receive(&count, sizeof count))
            return read;
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint64_t size = 0;
            if (!receive(&size, sizeof size))
                break;
            std::string bytes(size, '\0');
            if (!receive(bytes.data(), size))
                break;
            read.push_back(std::move(bytes));
        }
        finish();
        return read;
    }

private:
    void serve() {
        std::vector<int> kept;
        // One descriptor a file is enough, and keeps the reader under its limit of them.
        std::set<std::pair<dev_t, ino_t>> files;
        for (std::string path; receivePath(path);) {
            if (path.empty())
                break;
            const int handle = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            struct stat status {};
            if (handle >= 0 && ::fstat(handle, &status) == 0 &&
                files.insert({status.st_dev, status.st_ino}).second)
                kept.push_back(handle);
            else if (handle >= 0)
                ::close(handle);
            const char opened = handle >= 0 ? 1 : 0;
            if (::write(answers_[1], &opened, 1) != 1)
                return;
        }
        const std::uint64_t count = kept.size();
        put(&count, sizeof count);
        for (const int handle : kept) {
            std::string bytes;
            char buffer[65536];
            ::lseek(handle, 0, SEEK_SET);
            for (ssize_t got; (got = ::read(handle, buffer, sizeof buffer)) > 0;)
                bytes.append(buffer, static_cast<std::size_t>(got));
            const std::uint64_t size = bytes.size();
            put(&size, sizeof size);
            put(bytes.data(), bytes.size());
        }
    }
    bool receivePath(std::string& path) {
        std::uint64_t size = 0;
        if (!readAll(asks_[0], &size, sizeof size))
            return false;
        path.assign(size, '\0');
        return readAll(asks_[0], path.data(), size);
    }
    bool send(const std::string& path) {
        const std::uint64_t size = path.size();
        return writeAll(asks_[1], &size, sizeof size) && writeAll(asks_[1], path.data(), size);
    }
    bool receive(void* bytes, std::size_t size) { return readAll(answers_[0], bytes, size); }
    void put(const void* bytes, std::size_t size) { writeAll(answers_[1], bytes, size); }
    static bool readAll(int handle, void* bytes, std::size_t size) {
        for (std::size_t done = 0; done < size;) {
            const ssize_t got = ::read(handle, static_cast<char*>(bytes) + done, size - done);
            if (got <= 0)
                return false;
            done += static_cast<std::size_t>(got);
        }
        return true;
    }
    static bool writeAll(int handle, const void* bytes, std::size_t size) {
        for (std::size_t done = 0; done < size;) {
            const ssize_t wrote =
                ::write(handle, static_cast<const char*>(bytes) + done, size - done);
            if (wrote <= 0)
                return false;
            done += static_cast<std::size_t>(wrote);
        }
        return true;
    }
    void finish() {
        if (child_ <= 0)
            return;
        if (asks_[1] >= 0) {
            ::close(asks_[1]);
            asks_[1] = -1;
        }
        int status = 0;
        ::waitpid(child_, &status, 0);
        child_ = -1;
    }

    int asks_[2] = {-1, -1};
    int answers_[2] = {-1, -1};
    pid_t child_ = -1;
};
