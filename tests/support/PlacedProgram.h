#pragma once
// This test program started as the program in a child process: its own file placed in a folder
// of its own beside a copy of the shipped data, so that the program finds that data folder where
// it finds its own, and its settings in a folder of the run's own. The run's folder lies in the
// system's temporary folder, so that a user the child becomes reaches all of it whatever the
// folders above the build are. The layout below the run's folder: "bin" (the program and
// "data"), "config" (the settings).

#include "support/ChildProcess.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

struct ProgramEnd {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString output; // what it wrote to its standard output
};

// A name for a run's folder, for QTemporaryDir: in the system's temporary folder.
inline QString programPlace(const QString& name) {
    return QDir::tempPath() + "/tarvik-" + name + "-XXXXXX";
}

// False when the program could not be placed. The data file named `without` is left out. Every
// user may enter the folders, read the data and run the program, whatever the umask and the
// checkout's modes are: the program is the build's own file where that is open to all, else a
// copy.
inline bool placeProgram(const std::filesystem::path& root, const QString& program,
                         const std::string& without = {}) {
    namespace fs = std::filesystem;
    constexpr fs::perms Readable = fs::perms::owner_read | fs::perms::owner_write |
                                   fs::perms::group_read | fs::perms::others_read;
    constexpr fs::perms Enterable =
        Readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const fs::path bin = root / "bin";
    std::error_code error;
    fs::create_directories(bin / "data", error);
    fs::create_directories(root / "config", error);
    for (const fs::directory_entry& entry : fs::directory_iterator(TARVIK_DATA_DIR, error))
        if (!error && entry.path().filename() != without)
            fs::copy(entry.path(), bin / "data" / entry.path().filename(),
                     fs::copy_options::recursive, error);
    if (error)
        return false;
    for (auto it = fs::recursive_directory_iterator(bin, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        fs::permissions(it->path(), it->is_directory() ? Enterable : Readable, error);
    if (!error)
        fs::permissions(bin, Enterable, error);
    if (error)
        return false;
    const fs::path copy = bin / "Tarvik";
    const bool runnableByAll = (fs::status(program.toStdString(), error).permissions() &
                                fs::perms::others_exec) != fs::perms::none;
    if (runnableByAll)
        fs::create_hard_link(program.toStdString(), copy, error);
    if (!runnableByAll || error) {
        error.clear();
        fs::copy_file(program.toStdString(), copy, error);
        fs::permissions(copy, Enterable, error);
    }
    return !error;
}

// Whether the program placed at `root` may be run, and its data read, by the user that
// `become` makes a process: not where the temporary folder is closed to that user.
inline bool runnableAs(const std::filesystem::path& root, const std::function<bool()>& become) {
    const std::string program = (root / "bin" / "Tarvik").string();
    const std::string model = (root / "bin" / "data" / "TAMBRELLO.dat").string();
    return inChild(
               [&] {
                   return std::string(::access(program.c_str(), X_OK) == 0 &&
                                              ::access(model.c_str(), R_OK) == 0
                                          ? "yes"
                                          : "no");
               },
               become) == "yes";
}

// Starts the placed program in the run's folder with `arguments`, and `environment` over the
// test's own.
inline void startPlacedProgram(QProcess& process, const std::filesystem::path& root,
                               const QStringList& arguments,
                               const QProcessEnvironment& environment = {}) {
    QProcessEnvironment settings = QProcessEnvironment::systemEnvironment();
    settings.insert("XDG_CONFIG_HOME", QString::fromStdString((root / "config").string()));
    settings.insert(environment);
    process.setProcessEnvironment(settings);
    process.setWorkingDirectory(QString::fromStdString(root.string()));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QString::fromStdString((root / "bin" / "Tarvik").string()), arguments);
}

// How a started program ended; one that has not ended after a minute is ended.
inline ProgramEnd endOf(QProcess& process) {
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    ProgramEnd end;
    end.status = process.exitStatus();
    end.code = process.exitCode();
    end.output = QString::fromUtf8(process.readAllStandardOutput());
    return end;
}

// Runs the placed program to its end, as startPlacedProgram starts it.
inline ProgramEnd runPlacedProgram(const std::filesystem::path& root, const QStringList& arguments,
                                   const QProcessEnvironment& environment = {}) {
    QProcess process;
    startPlacedProgram(process, root, arguments, environment);
    return endOf(process);
}
