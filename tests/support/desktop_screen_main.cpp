// Runs a window test on an X server of its own, as a desktop shows windows:
//   desktop_screen [--screen 1024x768] [--window-manager] [--panel 30] [--monitors 2] -- test
//                  [arguments]
// The screen is 1280 by 1024 unless --screen says otherwise; --window-manager starts openbox,
// which frames every window; --panel keeps that many pixels at the top for a desktop panel;
// --monitors splits the screen into that many monitors side by side.
// The test's own status is the program's; the server and the rest end with it.
#include "support/OwnScreen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int usage() {
    std::fprintf(stderr, "usage: desktop_screen [--screen WxH] [--window-manager] [--panel N] "
                         "[--monitors N] -- test [arguments]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string size = "1280x1024";
    Desktop desktop;
    int test = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            test = i + 1;
            break;
        }
        if (std::strcmp(argv[i], "--screen") == 0 && i + 1 < argc)
            size = argv[++i];
        else if (std::strcmp(argv[i], "--window-manager") == 0)
            desktop.windowManager = true;
        else if (std::strcmp(argv[i], "--panel") == 0 && i + 1 < argc)
            desktop.panelHeight = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--monitors") == 0 && i + 1 < argc)
            desktop.monitors = std::atoi(argv[++i]);
        else
            return usage();
    }
    if (test == 0 || test >= argc)
        return usage();

    OwnScreen screen(size, desktop);
    if (!screen.started()) {
        std::fprintf(stderr, "desktop_screen: %s\n", screen.failure().c_str());
        return 1;
    }
    std::fflush(nullptr);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
        execvp(argv[test], argv + test);
        std::fprintf(stderr, "desktop_screen: can't run %s\n", argv[test]);
        _exit(127);
    }
    // A time limit that ends this program ends the test first: the signal breaks the wait.
    struct sigaction passOn {};
    passOn.sa_handler = [](int) {};
    for (int each : {SIGTERM, SIGINT, SIGHUP})
        sigaction(each, &passOn, nullptr);
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        kill(child, SIGTERM);
    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "desktop_screen: the test ended by signal %d\n", WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
