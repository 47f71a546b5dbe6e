// The program started over a settings file it can't use as a user starts it: one larger than
// any settings file, a fifo, or one the user may not read, is left unread and as it was, the
// program starts with its defaults at once and says so; one the user may read but not write is
// read, left as it was, and said so at start; in a settings folder the user may not write, or
// on a disk too full to take the new file, the first choice that can't be kept is told, once,
// whether it is kept as it is made or as the program ends, and a run without a choice tells
// nothing. A file the user had keeps every value, its bytes and its mode. Two programs open at
// once and closed in turn keep the choices of both.
//
// Each start runs in a child process: this test program's own file, placed in a folder of its
// own beside a data folder, with a settings folder of its own. Run as root, the child becomes a
// user who is not, as a folder's mode does not stop root; where it can't, the test says why and
// is skipped.
#include "app/CMainFrame.h"
#include "app/CTarvikApp.h"
#include "support/EverySetting.h"
#include "support/PlacedProgram.h"
#include "support/ProgramUser.h"
#include "view/CTarvikView.h"

#include <QAction>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* AsProgram = "--start-as-program";

// What the user does once the windows are up: hides and shows the Contents Control panel
// (each kept at once), or picks the Silver robot (kept as the program ends).
constexpr const char* TogglePanel = "toggle-panel";
constexpr const char* PickSilver = "pick-silver";
// Or draws the robot as a wireframe, or picks the Orange robot, and closes the program only once
// the test has made the file named after the choice.
constexpr const char* PickWireframe = "pick-wireframe";
constexpr const char* PickOrange = "pick-orange";

const passwd* anotherUser() {
    return ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
}

// The X server's cookie, which only root may read, copied for the user into the folder.
bool becomeAnotherUser(const fs::path& place) {
    const passwd* user = anotherUser();
    if (!user)
        return true;
    if (const char* cookie = std::getenv("XAUTHORITY")) {
        const fs::path copy = place / "Xauthority";
        std::error_code error;
        fs::copy_file(cookie, copy, fs::copy_options::overwrite_existing, error);
        if (error || ::chown(copy.c_str(), user->pw_uid, user->pw_gid) != 0)
            return false;
        ::setenv("XAUTHORITY", copy.c_str(), 1);
    }
    return ::setgroups(0, nullptr) == 0 && ::setgid(user->pw_gid) == 0 &&
           ::setuid(user->pw_uid) == 0;
}

int startAsTheProgram(int argc, char** argv) {
    if (argc < 4 || !becomeAnotherUser(argv[3]))
        return 5;
    const std::string choice = argv[2];
    const fs::path place = argv[3];
    return runAsTheProgramsUser(argc, argv, false, [choice, place](CTarvikApp& app) {
        std::printf("contents shown: %d\n", app.mainFrame()->view()->contentsControlShown());
        if (choice == TogglePanel) {
            app.mainFrame()->command(Command::ContentsControl)->trigger();
            app.mainFrame()->command(Command::ContentsControl)->trigger();
        } else if (choice == PickSilver) {
            app.mainFrame()->command(Command::ColorSilver)->trigger();
        } else if (choice == PickWireframe || choice == PickOrange) {
            app.mainFrame()
                ->command(choice == PickWireframe ? Command::Wireframe : Command::ColorOrange)
                ->trigger();
            std::printf("chosen\n");
            std::fflush(stdout);
            while (!fs::exists(place / choice))
                QTest::qWait(20);
        }
    });
}

enum class Settings {
    TooLarge,
    Fifo,
    ReadOnlyFolder,
    WritableFolder,
    // The user's own file, every setting in it: one the user may not read (mode 0000), one the
    // user may only read (0400), and one on a disk with no byte or one page free.
    Unreadable,
    ReadOnly,
    FullDisk,
    OnePageFree,
};

bool holdsTheUsersFile(Settings settings) {
    return settings == Settings::Unreadable || settings == Settings::ReadOnly ||
           settings == Settings::FullDisk || settings == Settings::OnePageFree;
}

bool onAFullDisk(Settings settings) {
    return settings == Settings::FullDisk || settings == Settings::OnePageFree;
}

// The user's settings as an older run wrote them, through Qt's own settings; the folders long
// enough that the file takes more than a page.
std::vector<UserSetting> usersSettings() {
    return everySetting(300);
}

void writeUsersSettings(const fs::path& file) {
    QSettings older(QString::fromStdString(file.string()), QSettings::IniFormat);
    for (const UserSetting& setting : usersSettings())
        older.setValue(QString::fromStdString(setting.section + "/" + setting.key),
                       QString::fromStdString(setting.value));
}

// A file system of the test's own over `folder`, small enough to fill, for the test's time.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const fs::path& folder) : folder_(folder) {
        mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
    }
    ~SmallFileSystem() {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return mounted_; }

    // Fills it to the byte, then frees `pages` pages again; false when it could not.
    bool fill(int pages) const {
        const int file =
            ::open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (file < 0)
            return false;
        const std::string page(4096, 'x');
        off_t size = 0;
        for (std::size_t chunk = page.size(); chunk > 0;) {
            const ssize_t written = ::write(file, page.data(), chunk);
            if (written > 0)
                size += written;
            else if (errno == ENOSPC)
                chunk /= 2;
            else
                break;
        }
        const bool freed = ::ftruncate(file, size - off_t(pages) * 4096) == 0;
        ::close(file);
        struct statvfs space {};
        return freed && ::statvfs(folder_.c_str(), &space) == 0 &&
               space.f_bavail * space.f_frsize == std::uint64_t(pages) * 4096;
    }

private:
    fs::path folder_;
    bool mounted_ = false;
};

// Read only where it is a plain file: a fifo would hold the reading.
std::string bytesOf(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(file, error)))
        return {};
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The settings the test put there, before the run and after.
std::string describe(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(file, error);
    if (!fs::exists(status))
        return "none";
    if (fs::is_fifo(status))
        return "a fifo";
    std::ifstream in(file, std::ios::binary);
    std::string head(64, '\0');
    in.read(head.data(), 64);
    head.resize(static_cast<std::size_t>(in.gcount()));
    struct stat mode {};
    ::stat(file.c_str(), &mode);
    return "mode " + QString::number(mode.st_mode & 07777, 8).toStdString() + ", " +
           std::to_string(fs::file_size(file)) + " bytes from " + head.substr(0, head.find('\0'));
}

// A run's folder, the program placed in it, with a home and a settings folder.
class RunFolder {
public:
    explicit RunFolder(const QString& name) : place_(programPlace(name)) {}
    fs::path root() const { return place_.path().toStdString(); }
    QString path() const { return place_.path(); }
    fs::path settingsFolder() const { return root() / "config" / "Tolq Corporation"; }
    // False when the program could not be placed.
    bool prepared(const QString& program) {
        if (!place_.isValid() || !placeProgram(root(), program))
            return false;
        std::error_code error;
        fs::create_directories(root() / "home", error);
        fs::create_directories(settingsFolder(), error);
        return !error;
    }

private:
    QTemporaryDir place_;
};

} // namespace

Q_DECLARE_METATYPE(Settings)

class SettingsFileTest : public QObject {
    Q_OBJECT
public:
    explicit SettingsFileTest(QString program) : program_(std::move(program)) {}

private:
    QString program_;

private slots:
    void startOver_data() {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QString>("choice");
        // %1 stands for the settings file.
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("kept");
        const QString notRead =
            "message: Tarvik's settings file %1 was not read (%2). Tarvik starts with its default "
            "settings, and the choices made now will not be kept.\n";
        const auto notWritten = [](int error) {
            return "message: Tarvik's settings file %1 can't be written (" +
                   QString(std::strerror(error)) + "): the choices made now will not be kept.\n";
        };
        const QString defaults = "contents shown: 1\n";
        const QString usersOwn = "contents shown: 0\n";
        QTest::newRow("larger than settings can be")
            << Settings::TooLarge << TogglePanel << notRead.arg("%1", "File too large") + defaults
            << true;
        QTest::newRow("a fifo") << Settings::Fifo << TogglePanel
                                << notRead.arg("%1", "Not a regular file") + defaults << true;
        QTest::newRow("a folder the user may not write, choices kept at once")
            << Settings::ReadOnlyFolder << TogglePanel << defaults + notWritten(EACCES) << true;
        QTest::newRow("a folder the user may not write, a choice kept at the end")
            << Settings::ReadOnlyFolder << PickSilver << defaults + notWritten(EACCES) << true;
        QTest::newRow("a folder the user may not write, no choice")
            << Settings::ReadOnlyFolder << "" << defaults << true;
        QTest::newRow("a folder the user may write")
            << Settings::WritableFolder << PickSilver << defaults << false;
        QTest::newRow("a file the user may not read")
            << Settings::Unreadable << PickSilver
            << notRead.arg("%1", std::strerror(EACCES)) + defaults << true;
        QTest::newRow("a file the user may only read")
            << Settings::ReadOnly << PickSilver << notWritten(EACCES) + usersOwn << true;
        QTest::newRow("a full disk, a choice kept at the end")
            << Settings::FullDisk << PickSilver << usersOwn + notWritten(ENOSPC) << true;
        QTest::newRow("a full disk, choices kept at once")
            << Settings::FullDisk << TogglePanel << usersOwn + notWritten(ENOSPC) << true;
        QTest::newRow("a page free, less than the file takes")
            << Settings::OnePageFree << PickSilver << usersOwn + notWritten(ENOSPC) << true;
    }

    void startOver() {
        QFETCH(Settings, settings);
        QFETCH(QString, choice);
        QFETCH(QString, told);
        QFETCH(bool, kept);
        if (::geteuid() == 0 && !anotherUser())
            QSKIP("run as root, the program runs as user nobody, and there is no such user");
        RunFolder place("settings-file");
        QVERIFY(place.prepared(program_));
        const fs::path root = place.root();
        const fs::path folder = place.settingsFolder();
        const fs::path file = folder / "Tarvik.conf";
        if (holdsTheUsersFile(settings) && !anotherUser())
            QSKIP("Only root can be another user or mount a file system.");
        std::optional<SmallFileSystem> disk;
        if (onAFullDisk(settings)) {
            disk.emplace(folder);
            if (!disk->mounted())
                QSKIP("No file system can be mounted here.");
        }

        // A panel the file hides, for a start that read it to show.
        const std::string hidden = "[Dialog]\nViewContentsDialog=0\n";
        if (settings == Settings::TooLarge) {
            std::ofstream(file, std::ios::binary) << hidden;
            fs::resize_file(file, 4 * 1024 * 1024 + 1); // the rest a hole
        } else if (settings == Settings::Fifo) {
            QCOMPARE(::mkfifo(file.c_str(), 0600), 0);
        } else if (holdsTheUsersFile(settings)) {
            writeUsersSettings(file);
        }
        if (disk)
            QVERIFY(disk->fill(settings == Settings::OnePageFree ? 1 : 0));
        std::vector<fs::path> theUsers{root, root / "home", root / "config", folder};
        if (holdsTheUsersFile(settings))
            theUsers.push_back(file);
        if (const passwd* user = anotherUser())
            for (const fs::path& mine : theUsers)
                QCOMPARE(::chown(mine.c_str(), user->pw_uid, user->pw_gid), 0);
        if (anotherUser() && !runnableAs(root, [&] { return becomeAnotherUser(root); }))
            QSKIP(qPrintable("user nobody can't reach the program placed in " + place.path() +
                             ": a folder above it is closed to that user"));
        if (settings == Settings::ReadOnlyFolder)
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        else if (settings == Settings::Unreadable)
            fs::permissions(file, fs::perms::none);
        else if (settings == Settings::ReadOnly)
            fs::permissions(file, fs::perms::owner_read);
        else if (onAFullDisk(settings))
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        const std::string before = describe(file);
        const std::string bytesBefore = bytesOf(file);

        QProcessEnvironment environment;
        environment.insert("HOME", QString::fromStdString((root / "home").string()));
        const ProgramEnd end = runPlacedProgram(
            root, {AsProgram, choice, QString::fromStdString(root.string())}, environment);
        QVERIFY2(end.status == QProcess::NormalExit && end.code == 0,
                 qPrintable("the program ended with " + QString::number(end.code) + " after:\n" +
                            end.output));
        if (kept) {
            QCOMPARE(QString::fromStdString(describe(file)), QString::fromStdString(before));
            QVERIFY(bytesOf(file) == bytesBefore);
        } else {
            QVERIFY2(bytesOf(file).find("ColorType=2\n") != std::string::npos,
                     bytesOf(file).c_str());
        }
        if (holdsTheUsersFile(settings)) {
            const QSettings read(QString::fromStdString(file.string()), QSettings::IniFormat);
            for (const UserSetting& setting : usersSettings())
                QCOMPARE(read.value(QString::fromStdString(setting.section + "/" + setting.key))
                             .toString(),
                         QString::fromStdString(setting.value));
        }
        // A box breaks its lines to fit; the text is the same without the breaks.
        QCOMPARE(QString(end.output).remove('\n'),
                 told.replace("%1", QString::fromStdString(file.string())).remove('\n'));
        fs::permissions(folder, fs::perms::owner_all);
    }

    // Two programs open at once over the user's settings: Wireframe chosen in one, the Orange
    // robot in the other, the first closed, then the second: the file keeps both choices, and
    // every setting the user had.
    void twoProgramsClosedInTurnKeepBothChoices() {
        if (::geteuid() == 0 && !anotherUser())
            QSKIP("run as root, the program runs as user nobody, and there is no such user");
        RunFolder place("two-programs");
        QVERIFY(place.prepared(program_));
        const fs::path root = place.root();
        const fs::path folder = place.settingsFolder();
        const fs::path file = folder / "Tarvik.conf";
        writeUsersSettings(file);
        QSettings(QString::fromStdString(file.string()), QSettings::IniFormat)
            .setValue("PREVIEW/RenderMode", "1");
        if (const passwd* user = anotherUser())
            for (const fs::path& mine : {root, root / "home", root / "config", folder, file})
                QCOMPARE(::chown(mine.c_str(), user->pw_uid, user->pw_gid), 0);
        if (anotherUser() && !runnableAs(root, [&] { return becomeAnotherUser(root); }))
            QSKIP(qPrintable("user nobody can't reach the program placed in " + place.path() +
                             ": a folder above it is closed to that user"));
        QProcessEnvironment environment;
        environment.insert("HOME", QString::fromStdString((root / "home").string()));
        QProcess programs[2];
        const char* choices[2] = {PickWireframe, PickOrange};
        QString outputs[2];
        for (int i = 0; i < 2; ++i) {
            startPlacedProgram(programs[i], root,
                               {AsProgram, choices[i], QString::fromStdString(root.string())},
                               environment);
            QVERIFY(programs[i].waitForStarted());
        }
        // Both have read the settings and made their choice before either closes.
        for (int i = 0; i < 2; ++i) {
            QElapsedTimer waited;
            waited.start();
            while (!outputs[i].contains("chosen\n") && waited.elapsed() < 60000 &&
                   programs[i].state() == QProcess::Running) {
                programs[i].waitForReadyRead(100);
                outputs[i] += QString::fromUtf8(programs[i].readAllStandardOutput());
            }
            QVERIFY2(outputs[i].contains("chosen\n"), qPrintable(outputs[i]));
        }
        for (int i = 0; i < 2; ++i) {
            std::ofstream(root / choices[i]) << "go";
            const ProgramEnd end = endOf(programs[i]);
            QVERIFY2(end.status == QProcess::NormalExit && end.code == 0,
                     qPrintable(outputs[i] + end.output));
        }
        const QSettings read(QString::fromStdString(file.string()), QSettings::IniFormat);
        QCOMPARE(read.value("PREVIEW/RenderMode").toString(), QString("0"));
        QCOMPARE(read.value("4000View/ColorType").toString(), QString("6"));
        for (const UserSetting& setting : usersSettings())
            if (setting.section + "/" + setting.key != "4000View/ColorType" &&
                setting.section + "/" + setting.key != "PREVIEW/RenderMode")
                QCOMPARE(read.value(QString::fromStdString(setting.section + "/" + setting.key))
                             .toString(),
                         QString::fromStdString(setting.value));
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], AsProgram) == 0)
        return startAsTheProgram(argc, argv);
    QApplication app(argc, argv);
    SettingsFileTest test(QCoreApplication::applicationFilePath());
    return QTest::qExec(&test, argc, argv);
}

#include "settings_file_test.moc"
