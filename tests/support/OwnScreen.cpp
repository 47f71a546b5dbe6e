/*
 * Builds a private desktop for window tests in steps that each rest on the last: an Xvfb server
 * that reports its display number through a pipe, then XRandR monitors cut from its one screen, an
 * openbox window manager shown to be ready by framing a probe window, and a dock panel whose strut
 * must appear in the published work area. Each step sets a failure text and stops the construction
 * there. stop() closes the connections, then ends the window manager and then the server; helper
 * processes are started silent and receive SIGTERM when the test's thread that forked them dies.
 */
#include "support/OwnScreen.h"

#include "platform/XcbAtom.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// However loaded the machine, a server, a window manager and a panel are up well within this.
constexpr std::chrono::seconds StartLimit{30};

// Debian's own settings, not the user's: the tests see the desktop a new user sees.
const char* const WindowManagerSettings = "/etc/xdg/openbox/rc.xml";

// Starts `program` with `arguments` quietly; it ends when the test does.
pid_t startQuietly(const std::vector<const char*>& arguments) {
    // Taken before the fork so the child can tell whether its parent already died before the death
    // signal was set.
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child != 0)
        return child;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent ended between fork and prctl, the death signal would never arrive, so the
    // child quits instead of outliving the test.
    if (getppid() != parent)
        _exit(127);
    // Output goes to /dev/null; if that can't be opened the child keeps the test's outputs.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        close(quiet);
    }
    // execvp wants a null-terminated array of non-const pointers; the strings themselves stay
    // owned by the caller.
    std::vector<char*> argv;
    for (const char* each : arguments)
        argv.push_back(const_cast<char*>(each));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails; _exit skips the forked copy's atexit handlers and stream
    // flushes.
    _exit(127);
}

bool hasEnded(pid_t pid) {
    int status = 0;
    // A pid of zero or less counts as ended; WNOHANG makes this return at once while the program
    // still runs.
    return pid <= 0 || waitpid(pid, &status, WNOHANG) == pid;
}

void endProgram(pid_t& pid) {
    if (pid > 0) {
        // A blocking wait after SIGTERM reaps the process before its pid is dropped.
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    // Set to -1 either way, so stop() run a second time, as after a failed startServer and then
    // the destructor, ends nothing twice.
    pid = -1;
}

// Reads events until `done` says so; false when the time runs out or `alive` says no first.
bool waitForEvents(xcb_connection_t* connection,
                   const std::function<bool(const xcb_generic_event_t&)>& done,
                   const std::function<bool()>& alive) {
    // One deadline for the whole wait, not one per event.
    const auto end = std::chrono::steady_clock::now() + StartLimit;
    const int fd = xcb_get_file_descriptor(connection);
    while (std::chrono::steady_clock::now() < end && alive()) {
        // Drains all queued events before sleeping; each is allocated by xcb and freed here
        // whether or not it was the one wanted.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool finished = done(*event);
            std::free(event);
            if (finished)
                return true;
        }
        // A broken connection delivers no more events, so waiting on would only use up the
        // deadline.
        if (xcb_connection_has_error(connection))
            return false;
        pollfd wait{fd, POLLIN, 0};
        // Wakes within 100 ms even without events, so the deadline and `alive` are rechecked.
        poll(&wait, 1, 100);
    }
    return false;
}

xcb_screen_t* firstScreen(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

// The top of the usable area as the window manager publishes it, -1 when it does not.
int workAreaTop(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t workArea) {
    // The reply is allocated by xcb, so free releases it on every return; four longs cover x, y,
    // width and height of the first desktop.
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, workArea, XCB_ATOM_CARDINAL, 0, 4),
            nullptr),
        &std::free);
    // _NET_WORKAREA holds 32-bit values; fewer than 16 bytes is not even one whole rectangle.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16)
        return -1;
    // Element 1 is the first rectangle's y: with a 30-pixel panel at the top it reads 30.
    return static_cast<int>(
        static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()))[1]);
}

} // namespace

OwnScreen::OwnScreen(const std::string& size, const Desktop& desktop) {
    // On each early return failure_ is already set; the destructor ends whatever did start.
    if (!startServer(size))
        return;
    // Set so that anything the test opens afterwards, Qt windows included, lands on this server.
    setenv("DISPLAY", display_.c_str(), 1);
    if (desktop.monitors > 1 && !splitIntoMonitors(desktop.monitors))
        return;
    if (desktop.windowManager && !startWindowManager())
        return;
    if (desktop.panelHeight > 0)
        showPanel(desktop.panelHeight);
}

OwnScreen::~OwnScreen() {
    stop();
}

bool OwnScreen::startServer(const std::string& size) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        failure_ = "no pipe";
        return false;
    }
    // -displayfd makes Xvfb choose a free display number and write it, ending in a newline, to
    // this descriptor.
    const std::string fd = std::to_string(pipeEnds[1]);
    // Depth 24 is appended: "1024x768" becomes "1024x768x24".
    const std::string screen = size + "x24";
    server_ = startQuietly(
        {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp"});
    // The parent's copy of the write end must close, or the read below would never see end of file
    // if Xvfb died without writing.
    close(pipeEnds[1]);
    std::string number;
    char c = 0;
    // A failed fork (server_ of -1) or end of file before any digit leaves the number empty.
    while (server_ > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeEnds[0]);
    if (number.empty()) {
        failure_ = "no X server for a screen of " + size;
        stop();
        return false;
    }
    // A display name has the form ":N", so number 5 gives ":5".
    display_ = ":" + number;
    return true;
}

bool OwnScreen::splitIntoMonitors(int count) {
    monitorsDisplay_ = XOpenDisplay(display_.c_str());
    if (!monitorsDisplay_) {
        failure_ = "no connection to " + display_;
        return false;
    }
    Display* display = monitorsDisplay_;
    const Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResources(display, root);
    if (!resources || resources->noutput < 1) {
        if (resources)
            XRRFreeScreenResources(resources);
        failure_ = "no output to split on " + display_;
        return false;
    }
    // Integer division: a 1920-wide screen split into 3 gives monitors 640 wide at x 0, 640 and
    // 1280; any remainder at the right belongs to none.
    const int width = DisplayWidth(display, DefaultScreen(display)) / count;
    const int height = DisplayHeight(display, DefaultScreen(display));
    for (int i = 0; i < count; ++i) {
        // The first takes the screen's one output, which then has no monitor of its own.
        XRRMonitorInfo* monitor = XRRAllocateMonitor(display, i == 0 ? 1 : 0);
        const std::string name = "monitor" + std::to_string(i);
        monitor->name = XInternAtom(display, name.c_str(), False);
        monitor->primary = i == 0;
        monitor->x = i * width;
        monitor->y = 0;
        monitor->width = width;
        monitor->height = height;
        // About 96 dots to the inch.
        monitor->mwidth = width * 254 / 960;
        // One 96-dpi pixel is 254/960 mm, so 768 rows give 195072 / 960 = 203 mm.
        monitor->mheight = height * 254 / 960;
        if (i == 0)
            monitor->outputs[0] = resources->outputs[0];
        XRRSetMonitor(display, root, monitor);
        XFree(monitor);
    }
    XRRFreeScreenResources(resources);
    int made = 0;
    // Read back only to count what the server holds; the list itself is freed unused.
    XRRMonitorInfo* monitors = XRRGetMonitors(display, root, False, &made);
    if (monitors)
        XRRFreeMonitors(monitors);
    // A wrong count is a failure even though the monitors that were set stay in place.
    if (made != count)
        failure_ = "the screen of " + display_ + " has " + std::to_string(made) + " monitors";
    return made == count;
}

bool OwnScreen::startWindowManager() {
    // xcb_connect returns a connection object even on failure, so the error is found with
    // xcb_connection_has_error rather than a null check.
    connection_ = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(connection_)) {
        failure_ = "no connection to " + display_;
        return false;
    }
    // A window shown before the window manager starts is framed once it manages windows.
    const xcb_screen_t* screen = firstScreen(connection_);
    const xcb_window_t probe = xcb_generate_id(connection_);
    // STRUCTURE_NOTIFY on the probe is what delivers its ReparentNotify to this connection.
    const std::uint32_t events[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK,
                      events);
    xcb_map_window(connection_, probe);
    xcb_flush(connection_);
    // Started only after the probe is mapped and flushed, so openbox finds it among the existing
    // windows.
    windowManager_ = startQuietly({"openbox", "--config-file", WindowManagerSettings});
    const bool framed = waitForEvents(
        connection_,
        [probe](const xcb_generic_event_t& event) {
            const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(&event);
            // The high bit of response_type marks events sent by another client, so it is masked
            // off before comparing the type.
            return (event.response_type & 0x7f) == XCB_REPARENT_NOTIFY &&
                   reparent->window == probe && reparent->parent != reparent->event;
        },
        [this] { return !hasEnded(windowManager_); });
    // Destroyed whether or not it was framed, so the probe never appears among the test's windows.
    xcb_destroy_window(connection_, probe);
    xcb_flush(connection_);
    if (!framed)
        failure_ = "openbox did not frame a window on " + display_;
    return framed;
}

bool OwnScreen::showPanel(int height) {
    // The panel's window lives on the window manager's connection, which exists only after
    // startWindowManager succeeded.
    if (!connection_) {
        failure_ = "a desktop panel needs a window manager";
        return false;
    }
    const xcb_screen_t* screen = firstScreen(connection_);
    const xcb_window_t root = screen->root;
    const std::uint32_t watchRoot[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
    // Watching the root's property changes makes each _NET_WORKAREA update arrive as an event,
    // which triggers a recheck below.
    xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, watchRoot);

    const xcb_window_t panel = xcb_generate_id(connection_);
    const std::uint32_t grey[] = {0x404448};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, panel, root, 0, 0, screen->width_in_pixels,
                      static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, grey);
    const xcb_atom_t type = xcbAtom(connection_, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dock = xcbAtom(connection_, "_NET_WM_WINDOW_TYPE_DOCK");
    // The EWMH dock type tells the window manager to leave the window unframed and honour its
    // struts.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, panel, type, XCB_ATOM_ATOM, 32, 1,
                        &dock);
    // Left, right, top, bottom; then the start and end of each side's span.
    const std::uint32_t top = static_cast<std::uint32_t>(height);
    const std::uint32_t strut[] = {0, 0, top, 0};
    // The top span runs from column 0 to the last column, 0 to 1023 on a 1024-wide screen; the
    // other sides' spans stay 0.
    const std::uint32_t partial[] = {0, 0, top, 0, 0, 0, 0, 0, 0, screen->width_in_pixels - 1u,
                                     0, 0};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, panel,
                        xcbAtom(connection_, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4, strut);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, panel,
                        xcbAtom(connection_, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                        partial);
    // Its place is the user's: the window manager leaves it along the top.
    const std::uint32_t place[18] = {1u | 2u | 4u | 8u, 0, 0, screen->width_in_pixels, top};
    // Flags 1|2|4|8 mark position and size as given by user and program; x 0, y 0, width and
    // height follow, and the remaining fields stay zero.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, panel, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, place);
    xcb_map_window(connection_, panel);
    xcb_flush(connection_);

    const xcb_atom_t workArea = xcbAtom(connection_, "_NET_WORKAREA");
    // Checked once before waiting, since the work area may already show the panel; after that
    // every event received reruns the check, so a 30-pixel panel succeeds only once the top reads
    // exactly 30.
    const bool taken = workAreaTop(connection_, root, workArea) == height ||
                       waitForEvents(
                           connection_,
                           [&](const xcb_generic_event_t&) {
                               return workAreaTop(connection_, root, workArea) == height;
                           },
                           [this] { return !hasEnded(windowManager_); });
    if (!taken)
        failure_ = "the window manager kept no room for the panel on " + display_;
    return taken;
}

void OwnScreen::stop() {
    if (connection_)
        xcb_disconnect(connection_);
    connection_ = nullptr;
    if (monitorsDisplay_)
        XCloseDisplay(monitorsDisplay_);
    monitorsDisplay_ = nullptr;
    // The window manager ends before the server it draws on; both pids end at -1, so a later
    // stop() does nothing more.
    endProgram(windowManager_);
    endProgram(server_);
}
