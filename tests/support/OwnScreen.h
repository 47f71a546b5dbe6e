#pragma once
// An X server of the test's own with one screen of the size asked for, so that a window test
// measures the windows on that screen whatever display it was started from; with a window
// manager that frames the windows as a desktop does (openbox), and a desktop panel along the
// top that takes its height from the usable area; the screen may be split into monitors side
// by side. The server picks a free display number itself; it, the window manager and the panel
// end with the object, or with the test.

#include <string>
#include <sys/types.h>

struct _XDisplay;
struct xcb_connection_t;

struct Desktop {
    bool windowManager = false;
    // Pixels the panel takes at the top of the screen; none at 0.
    int panelHeight = 0;
    // Monitors of equal width side by side that the screen is split into, the left one first.
    int monitors = 1;
};

class OwnScreen {
public:
    // `size` as "1024x768". DISPLAY names the new server from the moment it runs.
    explicit OwnScreen(const std::string& size, const Desktop& desktop = {});
    ~OwnScreen();
    OwnScreen(const OwnScreen&) = delete;
    OwnScreen& operator=(const OwnScreen&) = delete;

    // The server runs, the window manager frames new windows and the panel's room is taken.
    bool started() const { return failure_.empty(); }
    const std::string& failure() const { return failure_; }
    const std::string& display() const { return display_; }

private:
    bool startServer(const std::string& size);
    bool splitIntoMonitors(int count);
    bool startWindowManager();
    bool showPanel(int height);
    void stop();

    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    // Holds the panel's window while it lives.
    xcb_connection_t* connection_ = nullptr;
    // Holds the monitors: the server forgets them when its last client goes.
    _XDisplay* monitorsDisplay_ = nullptr;
    std::string display_;
    std::string failure_;
};
