// A pose or keyframe motion named on the command line opens at start, whatever bytes its name
// holds: a name is its bytes, as files copied from older systems name themselves in Latin-1.
//
// The start by a name that is not UTF-8 runs in a child process: this test program's own file,
// linked into a folder named in Latin-1 beside the shipped data, started from another such
// folder by the bytes of its command line (QProcess would pass Qt's text of them).
#include "app/CMainFrame.h"
#include "app/CTarvikApp.h"
#include "model/rkCoordinate.h"
#include "motion/CTarvikDoc.h"
#include "motion/EditedFlags.h"
#include "motion/KfmFile.h"
#include "platform/Paths.h"
#include "platform/WholeFileWriting.h"
#include "support/MemorySettings.h"
#include "support/ProgramUser.h"
#include "support/RecordingPrompter.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* AsProgram = "--start-as-program";
constexpr const char* Leg = "/r2/c1-Joint2:21";
// A pose that holds the leg at 40 degrees.
constexpr const char* PoseText = "#VELDKPF V1.2\n0 0 0 0 0 0\n1\n/r2/c1-Joint2:21 ,\n40.000000\n";

std::string percentEncoded(const std::string& bytes) {
    return QByteArray::fromStdString(bytes).toPercentEncoding().toStdString();
}

int startAsTheProgram(int argc, char** argv) {
    return runAsTheProgramsUser(argc, argv, false, [](CTarvikApp& app) {
        const CTarvikDoc& document = *app.mainFrame()->document();
        const rkCoordinate* leg = rkCoordinate::findJoint(Leg);
        std::printf("pose: %s\nmotion: %s\nleg: %g, upper limit %g\n",
                    percentEncoded(document.PseFileName).c_str(),
                    percentEncoded(document.KfmFileName).c_str(), rkCoordinate::getMotor(Leg),
                    leg ? leg->upperLimit() : 0.0f);
    });
}

struct ChildResult {
    bool ended = false;
    int code = -1;
    std::string output;
};

// Runs `program` with `arguments` in `folder`, the arguments and folder as bytes, with its
// settings in `configFolder`.
ChildResult runChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& folder, const std::string& configFolder) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::string_view(*entry).substr(0, 16) != "XDG_CONFIG_HOME=")
            environment.emplace_back(*entry);
    environment.push_back("XDG_CONFIG_HOME=" + configFolder);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    ChildResult result;
    int out[2];
    if (pipe(out) != 0)
        return result;
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (chdir(folder.c_str()) == 0)
            execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(out[1]);
    if (child < 0) {
        close(out[0]);
        return result;
    }
    // A start that hangs is ended after a minute.
    pollfd reading{out[0], POLLIN, 0};
    bool closed = false;
    int waited = 0;
    for (; !closed && waited < 60000; waited += 100) {
        if (poll(&reading, 1, 100) <= 0)
            continue;
        char block[4096];
        const ssize_t n = read(out[0], block, sizeof block);
        if (n > 0)
            result.output.append(block, std::size_t(n));
        closed = n <= 0;
    }
    close(out[0]);
    int status = 0;
    for (; waitpid(child, &status, WNOHANG) == 0; waited += 100) {
        if (waited >= 60000) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return result;
        }
        usleep(100000);
    }
    result.ended = WIFEXITED(status);
    result.code = result.ended ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
public:
    explicit CommandLineTest(std::string program) : program_(std::move(program)) {}

private:
    std::string program_;

private slots:
    void namedPoseOpensAsOpenPseDoes() {
        QTemporaryDir folder;
        const std::string pose = (folder.path() + "/stand.pse").toStdString();
        QVERIFY(writeFileWhole(pose, PoseText));
        MemorySettings settings;
        RecordingPrompter prompter;
        PoseEdited = 0;
        CMainFrame frame(settings, prompter, TARVIK_DATA_DIR);
        QVERIFY(frame.OpenNamedFile(pose));
        QCOMPARE(rkCoordinate::getMotor(Leg), 40.0f);
        QCOMPARE(QString::fromStdString(frame.document()->PseFileName), QString("stand.pse"));
        QCOMPARE(frame.windowTitle(), QString("stand - Tarvik"));
        QVERIFY(prompter.texts().empty());
        QVERIFY(!frame.OpenNamedFile((folder.path() + "/notes.txt").toStdString()));
    }

    void aFileNamedInLatin1OpensAtStart_data() {
        QTest::addColumn<QByteArray>("named");
        QTest::addColumn<QByteArray>("expected");
        // The working folder's model file limits the leg to 110 degrees, the shipped one to 120.
        QTest::newRow("pose") << QByteArray("caf\xe9.pse")
                              << QByteArray("pose: caf%E9.pse\nmotion: tarvik.kfm\n"
                                            "leg: 40, upper limit 110\n");
        // The motion shows its first keyframe's pose, under that pose's name.
        QTest::newRow("keyframe motion")
            << QByteArray("caf\xe9.kfm")
            << QByteArray("pose: caf%E9.pse\nmotion: caf%E9.kfm\nleg: 40, upper limit 110\n");
    }

    void aFileNamedInLatin1OpensAtStart() {
        QFETCH(QByteArray, named);
        QFETCH(QByteArray, expected);
        // Beside this program, so that the program's file can be linked there.
        QTemporaryDir place(QCoreApplication::applicationDirPath() + "/latin1-start-XXXXXX");
        QVERIFY(place.isValid());
        const fs::path root = fs::path(place.path().toStdString()) / "caf\xe9";
        const fs::path bin = root / "bin\xe9";
        const fs::path work = root / "work\xe9";
        // Qt keeps the settings by its text of their folder's name: a UTF-8 one.
        const fs::path config = fs::path(place.path().toStdString()) / "config";
        fs::create_directories(bin / "data");
        fs::create_directories(work);
        fs::create_directories(config / "Tolq Corporation");
        for (const fs::directory_entry& entry : fs::directory_iterator(TARVIK_DATA_DIR))
            fs::create_symlink(entry.path(), bin / "data" / entry.path().filename());
        const fs::path program = bin / "Tarvik";
        std::error_code error;
        fs::create_hard_link(program_, program, error);
        if (error)
            fs::copy_file(program_, program, error);
        QVERIFY(!error);

        std::ifstream shipped(fs::path(TARVIK_DATA_DIR) / "TAMBRELLO.dat", std::ios::binary);
        std::string model((std::istreambuf_iterator<char>(shipped)), {});
        const std::string legLimit = "/r2/c1-Joint2:21\n  [Rotation] 0 0 90\n"
                                     "  [Translation] -0.2 0.45 0.75\n"
                                     "  [Box] -0.12 0.12 -0.12 0.12 -0.12 0.12\n"
                                     "  [Color] 0.35 0.35 0.35\n  [Limit] -120 ";
        const std::size_t at = model.find(legLimit);
        QVERIFY(at != std::string::npos);
        model.replace(at + legLimit.size(), 3, "110");
        QVERIFY(writeFileWhole((work / "TAMBRELLO.dat").string(), model));
        QVERIFY(writeFileWhole((work / "caf\xe9.pse").string(), PoseText));
        // The keyframe file names its poses in full, without the motion root.
        QVERIFY(writeFileWhole((config / "Tolq Corporation" / "Tarvik.conf").string(),
                               "[4000MOTION_ROOT]\nUseMOTION_ROOT=0\n"));
        // Two keyframes of the pose, ten frames apart: the motion holds the leg at 40.
        const std::string stored = nativeToStored((work / "caf\xe9.pse").string());
        QVERIFY(writeFileWhole((work / "caf\xe9.kfm").string(),
                               writeKfm({{stored, 10, {}}, {stored, 0, {}}})));

        const ChildResult result =
            runChild(program.string(), {AsProgram, "-nologo", named.toStdString()}, work.string(),
                     config.string());
        QVERIFY2(
            result.ended && result.code == 0,
            ("the program ended with " + std::to_string(result.code) + " after:\n" + result.output)
                .c_str());
        // Qt's own removal can't name what it can't decode.
        fs::remove_all(root, error);
        QCOMPARE(QByteArray::fromStdString(result.output), expected);
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], AsProgram) == 0)
        return startAsTheProgram(argc, argv);
    QApplication app(argc, argv);
    CommandLineTest test(QCoreApplication::applicationFilePath().toStdString());
    return QTest::qExec(&test, argc, argv);
}

#include "command_line_test.moc"
