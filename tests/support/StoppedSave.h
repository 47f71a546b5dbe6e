#pragma once
// A save run in a child process that stops in its middle, where the save itself says, and stays
// there until the test kills it as a user's kill -9 or a power cut would.

#include "platform/FileCalls.h"
#include "platform/WholeFileWriting.h"
#include "support/ScratchFolder.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

class StoppedSave {
public:
    using Middle = std::function<void()>;

    // `save` calls the Middle it is given where it is to stop; `prepare`, when given, runs in
    // the child first, and the save does not start where it fails.
    explicit StoppedSave(const std::function<void(const Middle&)>& save,
                         const std::function<bool()>& prepare = {}) {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        std::fflush(nullptr);
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ends[0]);
            if (prepare && !prepare())
                ::_exit(4);
            const int told = ends[1];
            save([told] {
                const char reached = 1;
                if (::write(told, &reached, 1) == 1)
                    for (;;)
                        ::pause();
                ::_exit(2);
            });
            ::_exit(0);
        }
        ::close(ends[1]);
        reached_ = ends[0];
    }
    ~StoppedSave() {
        kill();
        if (reached_ >= 0)
            ::close(reached_);
    }
    StoppedSave(const StoppedSave&) = delete;
    StoppedSave& operator=(const StoppedSave&) = delete;

    // Waits until the save is in its middle; false when it ended without getting there.
    bool inTheMiddle() {
        char reached = 0;
        return reached_ >= 0 && ::read(reached_, &reached, 1) == 1;
    }
    pid_t pid() const { return child_; }
    // Kills the save at once and waits until it is gone.
    void kill() {
        if (child_ <= 0)
            return;
        ::kill(child_, SIGKILL);
        int status = 0;
        ::waitpid(child_, &status, 0);
        child_ = -1;
    }

private:
    pid_t child_ = -1;
    int reached_ = -1;
};

namespace stoppedSave {

// A save of `target` on a file system without unnamed files, stopped once it has written a
// little; by the user `prepare` makes the child, when given.
inline std::unique_ptr<StoppedSave> namedSaveOf(const std::string& target,
                                                const std::function<bool()>& prepare = {}) {
    auto save = std::make_unique<StoppedSave>(
        [target](const StoppedSave::Middle& middle) {
            TemporaryBeside file;
            if (!file.create(target))
                return;
            std::fputs("half a save", file.file());
            std::fflush(file.file());
            middle();
        },
        [prepare] {
            fileCalls::withoutUnnamedFiles();
            return !prepare || prepare();
        });
    if (!save->inTheMiddle())
        return nullptr;
    return save;
}

} // namespace stoppedSave

// The names of the temporaries that saves of `targets` in one folder, all killed in their
// middle, leave on a file system without unnamed files; each save runs while the others are
// running, so that none clears another's. Empty where they left none.
inline std::vector<std::string> leftByKilledSaves(const std::vector<std::string>& targets,
                                                  const std::function<bool()>& prepare = {}) {
    if (targets.empty())
        return {};
    const std::string folder = std::filesystem::path(targets[0]).parent_path().string();
    const std::set<std::string> before = namesIn(folder);
    std::vector<std::unique_ptr<StoppedSave>> saves;
    for (const std::string& target : targets)
        if (auto save = stoppedSave::namedSaveOf(target, prepare))
            saves.push_back(std::move(save));
    for (const auto& save : saves)
        save->kill();
    std::vector<std::string> left;
    for (const std::string& name : namesIn(folder))
        if (!before.count(name))
            left.push_back(name);
    return left;
}

// The one temporary that a save of `target` killed in its middle leaves.
inline std::string leftByAKilledSave(const std::string& target,
                                     const std::function<bool()>& prepare = {}) {
    const std::vector<std::string> left = leftByKilledSaves({target}, prepare);
    return left.size() == 1 ? left[0] : std::string();
}

// A save of `target` on a file system without unnamed files that runs, stopped in its middle,
// until the object goes; with the name of its temporary.
struct RunningSave {
    explicit RunningSave(const std::string& target) {
        const std::string folder = std::filesystem::path(target).parent_path().string();
        const std::set<std::string> before = namesIn(folder);
        save = stoppedSave::namedSaveOf(target);
        for (const std::string& found : namesIn(folder))
            if (!before.count(found))
                name = found;
    }
    std::unique_ptr<StoppedSave> save;
    std::string name;
};
