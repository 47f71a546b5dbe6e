#pragma once
// The kernel told not to guard links in sticky folders (fs.protected_symlinks at 0) while the
// object lives, as many systems run: what a save does there is then the program's alone. Put
// back as it was when the object goes.

#include <fstream>
#include <string>

class UnguardedLinks {
public:
    UnguardedLinks() {
        std::ifstream(Setting) >> was_;
        std::ofstream(Setting) << "0\n";
    }
    ~UnguardedLinks() {
        if (!was_.empty())
            std::ofstream(Setting) << was_ << "\n";
    }
    UnguardedLinks(const UnguardedLinks&) = delete;
    UnguardedLinks& operator=(const UnguardedLinks&) = delete;

    // Whether the kernel follows such links now.
    static bool unguarded() {
        std::string now;
        std::ifstream(Setting) >> now;
        return now == "0";
    }

private:
    static constexpr const char* Setting = "/proc/sys/fs/protected_symlinks";
    std::string was_;
};
