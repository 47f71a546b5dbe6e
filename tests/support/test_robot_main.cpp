// The test robot run by hand: its service manager on 127.0.0.1 (port 50000 unless given), for a
// bounded time, then it says what it saw. Point the program's robot address at 127.0.0.1.
#include "support/TestRobot.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Loopback stand-in for the robot's link services.");
    parser.addHelpOption();
    const QCommandLineOption portOption("port", "Service manager port.", "port", "50000");
    const QCommandLineOption secondsOption("seconds", "Stop after this long.", "seconds", "120");
    const QCommandLineOption resultOption("result", "Login result count to answer.", "count");
    parser.addOptions({portOption, secondsOption, resultOption});
    parser.process(app);

    RobotScript script;
    // Run by hand for hours, the robot keeps only the sizes of what it receives.
    script.files.keepBytes = false;
    bool ok = false;
    const int seconds = parser.value(secondsOption).toInt(&ok);
    script.lifetimeMs = ok && seconds > 0 && seconds <= 3600 ? seconds * 1000 : 120000;
    if (parser.isSet(resultOption))
        script.loginResult = parser.value(resultOption).toUInt();
    script.connectBack = {VersionServiceID, FileTransferServiceID, CommandServiceID};
    const unsigned port = parser.value(portOption).toUInt(&ok);
    TestRobot robot(script);
    if (!ok || port > 65535 || !robot.listen(static_cast<std::uint16_t>(port))) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%s\n",
                     qPrintable(parser.value(portOption)));
        return 1;
    }
    std::printf("robot on 127.0.0.1:%u for %d s\n", robot.port(), script.lifetimeMs / 1000);
    std::fflush(stdout);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (robot.stopped())
            app.quit();
    });
    poll.start(200);
    app.exec();
    const RobotRecord& r = robot.record;
    std::printf("digest %s, address %s, ports connected %d, commands %zu, versions %s\n",
                r.digestMatched ? "matched" : "not matched", r.addressIsPc ? "PC's" : "other",
                r.portsConnected, r.commands.size(), r.versionReplied ? "answered" : "unanswered");
    for (const FileTransferRecord::File& file : r.files.files)
        std::printf("received %s, %llu bytes\n", file.name.c_str(),
                    static_cast<unsigned long long>(file.size));
    return 0;
}
