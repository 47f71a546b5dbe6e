/*
 * Exits with 1 if setup fails; otherwise returns the event loop's code.
 */
#include "app/CTarvikApp.h"

int main(int argc, char** argv) {
    CTarvikApp app(argc, argv);
    if (!app.InitInstance())
        return 1;
    const int code = app.exec();
    app.ExitInstance();
    return code;
}
