// The link's sockets against the test robot over loopback: a whole login, lookup and open with
// the robot connecting back, the login results, the robot closing at each step, intruders and
// second sessions refused, and the version session's graceful close.
#include "link/CKavCmdSocket.h"
#include "link/CKavVerSocket.h"
#include "link/CQslSocket.h"
#include "link/LinkMessages.h"
#include "link/LinkSecrets.h"
#include "link/LinkSockets.h"
#include "support/ClientCallbacks.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/TestRobot.h"

#include <QtTest>

#include <memory>
#include <string>
#include <vector>

namespace {

using Call = ClientCall;

// Declared ahead because both listener classes hold a PcLink reference.
class PcLink;

// Listener and session for the command port. Its callbacks record into the owning link's
// portEvents, so the PcLink must outlive it.
class PcCommand : public CKavCmdSocket {
public:
    explicit PcCommand(PcLink& link) : link_(link) {}
    CKavCmdSocket* OnAcceptConnection(int error) override;
    void OnOpenConnection(int error) override;
    void OnReceiveReady(int error, std::uint32_t value) override;
    void OnClose(int error) override;

private:
    PcLink& link_;
};

// Listener and session for the version port, recording into the same portEvents as PcCommand.
class PcVersion : public CKavVerSocket {
public:
    explicit PcVersion(PcLink& link) : link_(link) {}
    CKavVerSocket* OnAcceptConnection(int error) override;
    void OnOpenConnection(int error) override;
    bool OnReceiveReady(int error, const VersionEntry* entries, int count) override;

private:
    PcLink& link_;
};

// The PC's side as the robot session drives it: each step started from the last callback.
class PcLink : public CQslSocket {
public:
    // Index 0 looks up the version service and index 1 the command service. requests uses the same
    // order, and aMissingServiceIsReported reads the command result at lookups[1].
    explicit PcLink(const SettingsStore& settings) : CQslSocket(settings) {
        lookups[0].id = VersionServiceID;
        lookups[1].id = CommandServiceID;
    }

    bool OnOpenConnection(int error) override { return log("OnOpenConnection", error); }
    bool OnRequestOwnerID(int error) override { return log("OnRequestOwnerID", error); }
    // Logs every result, but only code 0 moves on to the service lookup. Any other code leaves the
    // login at this step.
    bool OnAuthCompletion(int code) override {
        log("OnAuthCompletion", code);
        if (code == 0)
            LookupServiceID(lookups);
        return true;
    }
    // Stops on a lookup error or on any record with a non-zero status. Otherwise it opens both
    // listeners on the local address with port 0, so each port is filled in by OpenConnection. It
    // then asks the robot to open both services at those ports.
    bool OnLookupNetService(int error) override {
        log("OnLookupNetService", error);
        if (error != 0)
            return true;
        // With the command service missing, lookups[1].status is 1 and the fourth logged call is
        // "could not find all services" with code 1.
        for (const ServiceLookupRecord& record : lookups)
            if (record.status != 0)
                return log("could not find all services", 1);
        std::uint16_t versionPort = 0, commandPort = 0;
        // Both listeners are given the peer as their robot address before they start listening.
        versionListener.SetRobotAddress(PeerAddress());
        commandListener.SetRobotAddress(PeerAddress());
        if (versionListener.OpenConnection(LocalAddress(), versionPort) != 0 ||
            commandListener.OpenConnection(LocalAddress(), commandPort) != 0)
            return log("listen failed", 1);
        requests[0] = {VersionServiceID, LocalIPv4(), versionPort, 0, 1};
        requests[1] = {CommandServiceID, LocalIPv4(), commandPort, 0, 1};
        RequestNetService(QslClient::Open, requests);
        return true;
    }
    // The keep-alive is sent only after the open succeeds. The robot records its value, and
    // fullLoginLookupAndOpen expects exactly {0xFFFFFFFF}.
    bool OnRequestNetService(int error) override {
        log("OnRequestNetService", error);
        if (error == 0)
            KeepAlive(0xFFFFFFFF);
        return true;
    }
    // When the flag is set, the services are closed as soon as the keep-alive answer arrives. This
    // lets the closing test reach the robot's CloseRequest step.
    bool OnKeepAlive(int error, std::uint32_t value) override {
        log("OnKeepAlive", error, value);
        if (closeServicesAfterKeepAlive)
            RequestNetService(QslClient::Close, requests);
        return true;
    }
    void OnClose(int error) override { log("OnClose", error); }

    // Always returns true, so callbacks can end with return log(...).
    bool log(const char* name, int code, std::uint32_t value = 0) {
        calls.push_back({name, code, value});
        return true;
    }

    std::array<ServiceLookupRecord, 2> lookups{};
    std::array<ServiceRequestRecord, 2> requests{};
    PcVersion versionListener{*this};
    PcCommand commandListener{*this};
    std::unique_ptr<PcVersion> versionSession;
    std::unique_ptr<PcCommand> commandSession;
    std::vector<Call> calls;
    // Kept apart from calls so the login sequence compares exactly, however port events interleave
    // with it.
    std::vector<Call> portEvents;
    // Counts every accept on either port, failed ones included.
    int accepts = 0;
    bool versionGood = false;
    bool closeServicesAfterKeepAlive = false;
};

// The owner's side of an accept: a new session object unless the accept failed.
template <class Session>
Session* acceptInto(PcLink& link, std::unique_ptr<Session>& session, int error) {
    ++link.accepts;
    if (error != 0)
        return nullptr;
    session = std::make_unique<Session>(link);
    return session.get();
}

CKavCmdSocket* PcCommand::OnAcceptConnection(int error) {
    return acceptInto(link_, link_.commandSession, error);
}

void PcCommand::OnOpenConnection(int error) {
    link_.portEvents.push_back({"cmd open", error});
}

// Only the first ready event sends the single semantics record, and only if that event had error
// 0. The count includes the event just pushed and also failed ones, so a successful ready after a
// failed one sends nothing. Later readies are only recorded.
void PcCommand::OnReceiveReady(int error, std::uint32_t value) {
    link_.portEvents.push_back({"cmd ready", error, value});
    const std::size_t readies = std::count_if(link_.portEvents.begin(), link_.portEvents.end(),
                                              [](const Call& c) { return c.name == "cmd ready"; });
    if (error == 0 && readies == 1) {
        const SemanticsRecord record{0, 0xFFF10000};
        SendSemantics(&record, 1);
    }
}

void PcCommand::OnClose(int error) {
    link_.portEvents.push_back({"cmd close", error});
}

CKavVerSocket* PcVersion::OnAcceptConnection(int error) {
    return acceptInto(link_, link_.versionSession, error);
}

void PcVersion::OnOpenConnection(int error) {
    link_.portEvents.push_back({"ver open", error});
}

// On error, records the count and sends no reply. For example,
// seventeenVersionEntriesGiveMinusThreeAndNoReply sees error -3 with count 0. Otherwise it answers
// each entry through kavver::answerVersions, sends back count entries and stores whether the
// answer was good.
bool PcVersion::OnReceiveReady(int error, const VersionEntry* entries, int count) {
    link_.portEvents.push_back({"ver entries", error, static_cast<std::uint32_t>(count)});
    if (error != 0)
        return true;
    const kavver::VersionAnswer answer = kavver::answerVersions(
        std::span<const VersionEntry>(entries, static_cast<std::size_t>(count)));
    link_.versionGood = answer.good;
    SendVersion(answer.reply.data(), count);
    return true;
}

// Returns a copy of the link's login callbacks.
std::vector<Call> loginCalls(const PcLink& link) {
    return link.calls;
}

const Call LoggedIn{"OnAuthCompletion", 0};

// A robot on a free loopback port and the PC's link to it.
struct Loopback {
    // settings is declared before link, so it is constructed before the link's constructor reads
    // it. The declaration order is also the order the tests unpack with auto& [robot, settings,
    // link].
    explicit Loopback(RobotScript script = {}) : robot(std::move(script)), link(settings) {}
    // A result of 0 means only that connecting began. A refusal arrives later through
    // OnOpenConnection, as aConnectionThatFailsComesThroughOnOpenConnection shows.
    bool start() { return robot.listen() && link.OpenConnection("127.0.0.1", robot.port()) == 0; }
    TestRobot robot;
    MemorySettings settings;
    PcLink link;
};

} // namespace

class LinkLoopbackTest : public QObject {
    Q_OBJECT
private slots:
    // Waits for the robot's version reply and its one command, then for at least five port events,
    // before checking the whole sequence.
    void fullLoginLookupAndOpen() {
        Loopback loop;
        QVERIFY(loop.start());
        auto& [robot, settings, link] = loop;
        QTRY_VERIFY_WITH_TIMEOUT(robot.record.versionReplied && robot.record.commands.size() == 1,
                                 5000);
        QTRY_VERIFY_WITH_TIMEOUT(link.portEvents.size() >= 5, 5000);

        const std::vector<Call> expected = {{"OnOpenConnection", 0},
                                            LoggedIn,
                                            {"OnLookupNetService", 0},
                                            {"OnRequestNetService", 0},
                                            {"OnKeepAlive", 0, 0xFFFFFFFF}};
        QVERIFY(loginCalls(link) == expected);
        QCOMPARE(link.lookups[0].status, 0u);
        QCOMPARE(link.lookups[1].status, 0u);
        QCOMPARE(link.requests[0].status, 0u);

        const RobotRecord& seen = robot.record;
        QVERIFY(seen.responseEchoedId);
        QVERIFY(seen.digestMatched);
        QVERIFY(seen.addressIsPc);
        QCOMPARE(seen.portsConnected, 2);
        QVERIFY(seen.keepAlives == std::vector<std::uint32_t>{0xFFFFFFFF});
        // The robot saw exactly these four requests, in this order.
        QVERIFY(seen.tags ==
                (std::vector<std::uint32_t>{qsl::ATRP, qsl::LUSV, qsl::OPSV, qsl::KPAL}));

        // One record: 124 bytes, serial 0 at 8, FILE_UPDATE at 8 + 16.
        const Bytes& command = seen.commands[0];
        QCOMPARE(command.size(), std::size_t{124});
        QVERIFY(Bytes(command.begin(), command.begin() + 8) ==
                (Bytes{'C', 'M', 'D', 'P', 1, 0, 0, 0}));
        QVERIFY(Bytes(command.begin() + 8, command.begin() + 10) == (Bytes{0, 0}));
        // These four bytes are 0xFFF10000 in little-endian order, the value
        // PcCommand::OnReceiveReady sends.
        QVERIFY(Bytes(command.begin() + 24, command.begin() + 28) ==
                (Bytes{0x00, 0x00, 0xF1, 0xFF}));

        QVERIFY(seen.versionReply ==
                (std::vector<VersionEntry>{{0, 256, 4, 2, 0}, {1, 256, 3, 1, 0}}));
        QVERIFY(link.versionGood);
        // Waits for a second successful "cmd ready" with value 1. Only the first of these sent the
        // semantics record.
        QTRY_COMPARE_WITH_TIMEOUT(
            std::count(link.portEvents.begin(), link.portEvents.end(), Call{"cmd ready", 0, 1}),
            std::ptrdiff_t{2}, 5000);
        // One accept per listener, the command one and the version one.
        QCOMPARE(link.accepts, 2);
    }

    // Maps each login result the robot sends to the code OnAuthCompletion reports. A value of 7
    // gives -3, the same as 1.
    void loginResultCodes_data() {
        QTest::addColumn<int>("atrs");
        QTest::addColumn<int>("code");
        QTest::newRow("failed") << 1 << -3;
        QTest::newRow("notInSubnet") << 2 << -4;
        QTest::newRow("badOwner") << 3 << -5;
        QTest::newRow("unknownMethod") << 4 << -6;
        QTest::newRow("beyondTheTable") << 7 << -3;
    }

    void loginResultCodes() {
        QFETCH(int, atrs);
        QFETCH(int, code);
        RobotScript script;
        script.loginResult = static_cast<std::uint32_t>(atrs);
        Loopback loop(script);
        QVERIFY(loop.start());
        auto& [robot, settings, link] = loop;
        // Two callbacks, OnOpenConnection and OnAuthCompletion; no lookup follows a non-zero code.
        QTRY_COMPARE_WITH_TIMEOUT(link.calls.size(), std::size_t{2}, 5000);
        QVERIFY(link.calls[1] == (Call{"OnAuthCompletion", code}));
        QVERIFY(robot.record.digestMatched);
    }

    void aWrongOwnerPasswordIsRefusedByTheRobot() {
        Loopback loop;
        auto& [robot, settings, link] = loop;
        // The password is changed before start, so the login uses it. The robot rejects the
        // digest, and the link reports -5.
        settings.setString(linksecrets::Section, linksecrets::OwnerPasswordKey, "plumvexd");
        QVERIFY(loop.start());
        QTRY_COMPARE_WITH_TIMEOUT(link.calls.size(), std::size_t{2}, 5000);
        QVERIFY(link.calls[1] == (Call{"OnAuthCompletion", -5}));
        QVERIFY(!robot.record.digestMatched);
    }

    // Each row closes the robot at one step and names the callback expected to report it. Both the
    // open step and the close-request step report through OnRequestNetService.
    void theRobotClosingReportsThroughThatStepsCallback_data() {
        QTest::addColumn<int>("closeAt");
        QTest::addColumn<QString>("callback");
        QTest::newRow("idle") << int(RobotScript::CloseAt::Accepted) << "OnRequestOwnerID";
        QTest::newRow("authenticating")
            << int(RobotScript::CloseAt::Response) << "OnAuthCompletion";
        QTest::newRow("lookingUp") << int(RobotScript::CloseAt::Lookup) << "OnLookupNetService";
        QTest::newRow("opening") << int(RobotScript::CloseAt::Open) << "OnRequestNetService";
        QTest::newRow("closing") << int(RobotScript::CloseAt::CloseRequest)
                                 << "OnRequestNetService";
    }

    void theRobotClosingReportsThroughThatStepsCallback() {
        QFETCH(int, closeAt);
        QFETCH(QString, callback);
        RobotScript script;
        script.closeAt = static_cast<RobotScript::CloseAt>(closeAt);
        Loopback loop(script);
        QVERIFY(loop.start());
        auto& [robot, settings, link] = loop;
        // Needed for the CloseRequest row, because the services are closed only after the
        // keep-alive answer.
        link.closeServicesAfterKeepAlive = true;
        QTRY_VERIFY_WITH_TIMEOUT(!link.calls.empty() && link.calls.back().name == "OnClose", 5000);
        QCOMPARE(link.calls.size() >= 3, true);
        // The step's own callback, reporting -1, comes just before the final OnClose.
        const Call& report = link.calls[link.calls.size() - 2];
        QCOMPARE(QString::fromStdString(report.name), callback);
        QCOMPARE(report.code, -1);
    }

    // A wrong tag on the command port gives one "cmd ready" with -1 and value 0. Because the
    // semantics record is sent only for error 0, the short wait confirms that no command reaches
    // the robot.
    void aWrongTagOnTheCommandPortEndsReading() {
        RobotScript script;
        script.readyTag = "RDX ";
        Loopback loop(script);
        QVERIFY(loop.start());
        auto& [robot, settings, link] = loop;
        QTRY_VERIFY_WITH_TIMEOUT(std::count(link.portEvents.begin(), link.portEvents.end(),
                                            Call{"cmd ready", -1, 0}) == 1,
                                 5000);
        QTest::qWait(50);
        QVERIFY(robot.record.commands.empty());
    }

    void anIntruderIsClosedAndTheRobotStillCompletes() {
        RobotScript script;
        script.intruderFirst = true;
        Loopback loop(script);
        QVERIFY(loop.start());
        auto& [robot, settings, link] = loop;
        QTRY_VERIFY_WITH_TIMEOUT(robot.record.versionReplied && robot.record.commands.size() == 1,
                                 8000);
        // Both intruding connections were closed, and the robot still got its version reply and
        // command.
        QCOMPARE(robot.record.intrudersClosed, 2);
        // The intruders never reached the owner.
        QCOMPARE(link.accepts, 2);
    }

    void aSecondSessionIsRefusedWhileOneIsOpen() {
        RobotScript script;
        script.secondSession = true;
        Loopback loop(script);
        QVERIFY(loop.start());
        auto& [robot, settings, link] = loop;
        // Second sessions on both ports are closed while the first ones stay connected, and
        // neither second session counts as an accept.
        QTRY_COMPARE_WITH_TIMEOUT(robot.record.secondSessionsClosed, 2, 8000);
        QCOMPARE(link.accepts, 2);
        QVERIFY(link.commandSession && link.commandSession->IsConnected());
        QVERIFY(link.versionSession && link.versionSession->IsConnected());
    }

    // The robot splits its frames every 3 bytes, asks for the owner ID, and answers out of order
    // and twice. The first six callbacks must still match the ordinary sequence, with
    // OnRequestOwnerID after the login. Only a prefix is compared, since more callbacks may
    // follow.
    void framesSplitAndMergedByTheRobotAreTakenWhole() {
        RobotScript script;
        script.splitEvery = 3;
        script.askOwnerID = true;
        script.answerOutOfOrder = true;
        script.answerTwice = true;
        Loopback loop(script);
        QVERIFY(loop.start());
        auto& [robot, settings, link] = loop;
        QTRY_VERIFY_WITH_TIMEOUT(robot.record.commands.size() == 1, 8000);
        const std::vector<Call> expected = {
            {"OnOpenConnection", 0},    LoggedIn,
            {"OnRequestOwnerID", 0},    {"OnLookupNetService", 0},
            {"OnRequestNetService", 0}, {"OnKeepAlive", 0, 0xFFFFFFFF}};
        QTRY_VERIFY_WITH_TIMEOUT(link.calls.size() >= 6, 8000);
        QVERIFY(std::vector<Call>(link.calls.begin(), link.calls.begin() + 6) == expected);
    }

    void aMissingServiceIsReported() {
        RobotScript script;
        script.missing = {CommandServiceID};
        Loopback loop(script);
        QVERIFY(loop.start());
        auto& [robot, settings, link] = loop;
        QTRY_COMPARE_WITH_TIMEOUT(link.calls.size(), std::size_t{4}, 5000);
        QCOMPARE(link.calls[3].name, std::string("could not find all services"));
        QCOMPARE(link.lookups[0].status, 0u);
        QCOMPARE(link.lookups[1].status, 1u);
    }

    // Each row is an 8-byte frame the robot sends right after the challenge.
    void anUnknownTagOrOversizeCountStopsTheLogin_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("unknownTag") << QByteArray("ZZZZ\0\0\0\0", 8);
        QTest::newRow("oversizeCount") << QByteArray("SVST\xCD\xCC\xCC\x0C", 8);
    }

    // Either frame makes OnAuthCompletion report -2. The robot's first recorded request is still
    // ATRP, so the link had already sent its response.
    void anUnknownTagOrOversizeCountStopsTheLogin() {
        QFETCH(QByteArray, frame);
        RobotScript script;
        script.afterChallenge = Bytes(frame.begin(), frame.end());
        Loopback loop(script);
        QVERIFY(loop.start());
        auto& [robot, settings, link] = loop;
        QTRY_VERIFY_WITH_TIMEOUT(link.calls.size() >= 2, 5000);
        QVERIFY(link.calls[1] == (Call{"OnAuthCompletion", -2}));
        QTRY_VERIFY_WITH_TIMEOUT(!robot.record.tags.empty(), 5000);
        QVERIFY(robot.record.tags[0] == qsl::ATRP);
    }

    // The frame claims 17 entries while only 16 are supplied. The link reports -3 with a count of
    // 0 and sends no reply; the 100 ms wait gives a reply time to show up.
    void seventeenVersionEntriesGiveMinusThreeAndNoReply() {
        RobotScript script;
        script.versions.assign(16, VersionEntry{0, 0, 4, 2, 0});
        script.versionCount = 17;
        Loopback loop(script);
        QVERIFY(loop.start());
        auto& [robot, settings, link] = loop;
        QTRY_VERIFY_WITH_TIMEOUT(std::count(link.portEvents.begin(), link.portEvents.end(),
                                            Call{"ver entries", -3, 0}) == 1,
                                 5000);
        QTest::qWait(100);
        QVERIFY(!robot.record.versionReplied);
    }

    void theVersionSessionClosesGracefullyAfterItsAnswer() {
        Loopback loop;
        QVERIFY(loop.start());
        auto& [robot, settings, link] = loop;
        QTRY_VERIFY_WITH_TIMEOUT(link.versionSession && link.versionGood, 5000);
        // Destroyed at once, inside the same turn as its answer.
        link.versionSession.reset();
        // The robot sees the PC close the version session, and it had already received both reply
        // entries.
        QTRY_VERIFY_WITH_TIMEOUT(robot.record.versionClosedByPc, 5000);
        QCOMPARE(robot.record.versionReply.size(), std::size_t{2});
    }

    // After the command is delivered, stopping the robot shows up as one clean "cmd close" with
    // code 0. On the version port it shows as "ver entries" with -4 and count 0.
    void theRobotClosingTheCommandSessionIsItsCloseNotification() {
        Loopback loop;
        QVERIFY(loop.start());
        auto& [robot, settings, link] = loop;
        QTRY_VERIFY_WITH_TIMEOUT(robot.record.commands.size() == 1, 5000);
        robot.stop();
        QTRY_VERIFY_WITH_TIMEOUT(
            std::count(link.portEvents.begin(), link.portEvents.end(), Call{"cmd close", 0}) == 1,
            5000);
        QTRY_VERIFY_WITH_TIMEOUT(std::count(link.portEvents.begin(), link.portEvents.end(),
                                            Call{"ver entries", -4, 0}) == 1,
                                 5000);
    }

    void aConnectionThatFailsComesThroughOnOpenConnection() {
        MemorySettings settings;
        PcLink link(settings);
        // Nothing listens there: the refusal comes later, as the callback's error.
        TestRobot robot(RobotScript{});
        QVERIFY(robot.listen());
        const std::uint16_t port = robot.port();
        robot.stop();
        // Starting the connection still returns 0; the refusal arrives as a positive error in the
        // single OnOpenConnection call.
        QCOMPARE(link.OpenConnection("127.0.0.1", port), 0);
        QTRY_COMPARE_WITH_TIMEOUT(link.calls.size(), std::size_t{1}, 5000);
        QCOMPARE(link.calls[0].name, std::string("OnOpenConnection"));
        QVERIFY(link.calls[0].code > 0);
        // An address that cannot be parsed fails at once with a positive error and no callback.
        QVERIFY(link.OpenConnection("no address", port) > 0);
    }

    void theRobotsAddressIsComparedAsIPv4() {
        const QHostAddress robot(QStringLiteral("127.0.0.1"));
        QVERIFY(sameIPv4Host(QHostAddress(QStringLiteral("::ffff:127.0.0.1")), robot));
        QVERIFY(sameIPv4Host(robot, QHostAddress(QStringLiteral("127.0.0.1"))));
        QVERIFY(!sameIPv4Host(QHostAddress(QStringLiteral("127.0.0.2")), robot));
        QVERIFY(!sameIPv4Host(QHostAddress(QStringLiteral("::1")), robot));
        QVERIFY(!sameIPv4Host(QHostAddress(), QHostAddress()));
        QCOMPARE(ipv4Value(QHostAddress(QStringLiteral("192.168.1.20"))),
                 (192u << 24) | (168u << 16) | (1u << 8) | 20u);
    }

    // Posted messages are not shown during post; both wait until control returns to the event
    // loop. They are then shown in posting order, with the first one keeping its Stop icon.
    void messagesWaitUntilTheNotificationHasReturned() {
        RecordingPrompter prompter;
        LinkMessages messages(prompter);
        messages.post("QSL CloseByRemote", MessageIcon::Stop);
        messages.post("KAVTP Version exchange failed.");
        QVERIFY(prompter.entries.empty());
        QCOMPARE(messages.waiting(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(prompter.entries.size(), std::size_t{2}, 2000);
        QVERIFY(prompter.entries[0] ==
                (RecordingPrompter::Entry{RecordingPrompter::Entry::Message, "QSL CloseByRemote",
                                          MessageIcon::Stop}));
        QCOMPARE(prompter.entries[1].text, std::string("KAVTP Version exchange failed."));
    }
};

QTEST_GUILESS_MAIN(LinkLoopbackTest)
#include "link_loopback_test.moc"
