// The test robot run by hand: its service manager (port 50000 unless given) and its console
// (port 59000, as the robot's, unless given) on 127.0.0.1 or another loopback address, for a
// bounded time, then it says what it saw. Point the program's robot address at that address.
// Ctrl+C or a TERM signal stops it early, and it still says what it saw.
#include "link/CPoseCaptureDlg.h"
#include "link/RobotSessionTables.h"
#include "support/TestConsole.h"
#include "support/TestRobot.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The longest run one Qt timer takes: 2^31 - 1 milliseconds, about 24.8 days.
constexpr qlonglong LongestRunSeconds = std::numeric_limits<int>::max() / 1000;

// A signal only writes a byte here; the event loop reads it and stops the robot.
int signalPipe[2] = {-1, -1};

extern "C" void onStopSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

bool catchStopSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 &&
           ::sigaction(SIGTERM, &action, nullptr) == 0;
}

// A console line as it can be read on one line: the CR shows as "\r".
std::string shown(const std::string& line) {
    std::string text;
    for (char c : line)
        text += c == '\r' ? std::string("\\r") : std::string(1, c);
    return text;
}

void printRecord(const RobotRecord& r, const TestConsole& console) {
    std::printf("sessions %d, digest %s, address %s, ports connected %d, commands %zu, "
                "versions %s\n",
                r.sessions, r.digestMatched ? "matched" : "not matched",
                r.addressIsPc ? "PC's" : "other", r.portsConnected, r.commands.size(),
                r.versionReplied ? "answered" : "unanswered");
    for (const FileTransferRecord::File& file : r.files.files)
        std::printf("received %s, %llu bytes\n", file.name.c_str(),
                    static_cast<unsigned long long>(file.size));
    const std::vector<TestConsole::Line> lines = console.lines();
    std::printf("console connections %d, lines %zu\n", console.connections(), lines.size());
    for (const TestConsole::Line& line : lines)
        std::printf("console \"%s\": %s\n", shown(line.text).c_str(), line.meaning.c_str());
    std::fflush(stdout);
}

// The port `option` gives, or false once it has said that it is none.
bool portGiven(const QCommandLineParser& parser, const QCommandLineOption& option, unsigned& port) {
    bool ok = false;
    port = parser.value(option).toUInt(&ok);
    if (ok && port <= 65535)
        return true;
    std::fprintf(stderr, "not a port: %s\n", qPrintable(parser.value(option)));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Loopback stand-in for the robot's link services.");
    parser.addHelpOption();
    const QCommandLineOption addressOption("address", "Loopback address to serve on (127.0.0.0/8).",
                                           "address", "127.0.0.1");
    const QCommandLineOption portOption("port", "Service manager port (0: a free one).", "port",
                                        QString::number(session::ServiceManagerPort));
    // Pose Capture reaches the console on the robot's own port.
    const QCommandLineOption consolePortOption("console-port", "Console port (0: a free one).",
                                               "port",
                                               QString::number(CPoseCaptureDlg::ConsolePort));
    const QCommandLineOption secondsOption(
        "seconds", QString("Stop after this many seconds (1 to %1).").arg(LongestRunSeconds),
        "seconds", "120");
    const QCommandLineOption resultOption("result", "Login result count to answer.", "count");
    parser.addOptions({addressOption, portOption, consolePortOption, secondsOption, resultOption});
    parser.process(app);
    const std::string address = parser.value(addressOption).toStdString();
    bool ok = false;
    const qlonglong seconds = parser.value(secondsOption).toLongLong(&ok);
    if (!ok || seconds < 1 || seconds > LongestRunSeconds) {
        std::fprintf(stderr,
                     "--seconds takes a whole number of seconds from 1 to %lld, not \"%s\"\n",
                     LongestRunSeconds, qPrintable(parser.value(secondsOption)));
        return 2;
    }

    RobotScript script;
    // Run by hand for hours, the robot keeps only the sizes of what it receives.
    script.files.keepBytes = false;
    script.lifetimeMs = static_cast<int>(seconds * 1000);
    if (parser.isSet(resultOption))
        script.loginResult = parser.value(resultOption).toUInt();
    script.connectBack = {VersionServiceID, FileTransferServiceID, CommandServiceID};
    TestRobot robot(script);
    if (!catchStopSignals()) {
        std::perror("cannot catch the stop signals");
        return 1;
    }
    unsigned port = 0;
    unsigned consolePort = 0;
    if (!portGiven(parser, portOption, port) || !portGiven(parser, consolePortOption, consolePort))
        return 1;
    const QHostAddress host(QString::fromStdString(address));
    if (host.protocol() != QAbstractSocket::IPv4Protocol ||
        !robot.listen(static_cast<std::uint16_t>(port), host)) {
        std::fprintf(stderr, "cannot listen on %s:%u: %s\n", address.c_str(), port,
                     host.protocol() == QAbstractSocket::IPv4Protocol ? robot.listenError().c_str()
                                                                      : "not an IPv4 address");
        return 1;
    }
    std::unique_ptr<TestConsole> console;
    try {
        TestConsole::Options options;
        options.address = address;
        options.port = static_cast<std::uint16_t>(consolePort);
        options.lifetime = std::chrono::milliseconds(script.lifetimeMs);
        options.pose = TestConsole::StandInPose;
        options.robotReplies = true;
        console = std::make_unique<TestConsole>(options);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("robot on %s:%u for %d s\n", address.c_str(), robot.port(),
                script.lifetimeMs / 1000);
    std::printf("console on %s:%u\n", address.c_str(), console->port());
    std::fflush(stdout);
    QSocketNotifier stopRequest(signalPipe[1], QSocketNotifier::Read);
    QObject::connect(&stopRequest, &QSocketNotifier::activated, &app, [&] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[1], &byte, 1);
        robot.stop();
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (robot.stopped())
            app.quit();
    });
    poll.start(50);
    app.exec();
    printRecord(robot.record, *console);
    return 0;
}
