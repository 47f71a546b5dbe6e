#pragma once
// Work run in a child process, for what must not touch the test program itself (a memory limit,
// another user's rights), and programs whose numbers a test needs: one that has ended, one that
// runs until the test ends.

#include <cstdio>
#include <functional>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `work` in a child process once `prepare` (when given) has succeeded there; what `work`
// returned, or how the child ended when it did not end by itself.
inline std::string inChild(const std::function<std::string()>& work,
                           const std::function<bool()>& prepare = {}) {
    int ends[2];
    if (::pipe(ends) != 0)
        return "no pipe";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return "no child";
    if (child == 0) {
        ::close(ends[0]);
        if (prepare && !prepare())
            ::_exit(4);
        std::string told;
        try {
            told = work();
        } catch (...) {
            // As the program would end on it: nothing of the child's test run goes on.
            ::_exit(3);
        }
        for (std::size_t done = 0; done < told.size();) {
            const ssize_t wrote = ::write(ends[1], told.data() + done, told.size() - done);
            if (wrote <= 0)
                ::_exit(2);
            done += static_cast<std::size_t>(wrote);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string told;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, static_cast<std::size_t>(got));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return "ended by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        return "ended by an exception";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 4)
        return "not prepared";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "ended with status " + std::to_string(WEXITSTATUS(status));
    return told;
}

// The number of a program that has ended.
inline pid_t endedProgram() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A program that runs, doing nothing, while the object lives.
class RunningProgram {
public:
    RunningProgram() : pid_(::fork()) {
        if (pid_ == 0) {
            for (;;)
                ::pause();
        }
    }
    ~RunningProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t pid() const { return pid_; }

private:
    pid_t pid_;
};
