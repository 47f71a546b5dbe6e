#pragma once
// This test program started as the program in a child process: its own file linked into a
// folder of its own beside a data folder of links to the shipped data, so that the program
// finds that data folder where it finds its own, and its settings in a folder of the run's own.
// The layout below the run's folder: "bin" (the program and "data"), "config" (the settings).

#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>

struct ProgramEnd {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString output; // what it wrote to its standard output
};

// False when the program could not be placed. The data file named `without` is left out.
inline bool placeProgram(const std::filesystem::path& root, const QString& program,
                         const std::string& without = {}) {
    namespace fs = std::filesystem;
    fs::create_directories(root / "bin" / "data");
    fs::create_directories(root / "config");
    for (const fs::directory_entry& entry : fs::directory_iterator(TARVIK_DATA_DIR))
        if (entry.path().filename() != without)
            fs::create_symlink(entry.path(), root / "bin" / "data" / entry.path().filename());
    const fs::path copy = root / "bin" / "Tarvik";
    std::error_code error;
    fs::create_hard_link(program.toStdString(), copy, error);
    if (error)
        fs::copy_file(program.toStdString(), copy, error);
    return !error;
}

// Runs the placed program in the run's folder with `arguments`, and `environment` over the
// test's own; one that has not ended after a minute is ended.
inline ProgramEnd runPlacedProgram(const std::filesystem::path& root, const QStringList& arguments,
                                   const QProcessEnvironment& environment = {}) {
    QProcess process;
    QProcessEnvironment settings = QProcessEnvironment::systemEnvironment();
    settings.insert("XDG_CONFIG_HOME", QString::fromStdString((root / "config").string()));
    settings.insert(environment);
    process.setProcessEnvironment(settings);
    process.setWorkingDirectory(QString::fromStdString(root.string()));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QString::fromStdString((root / "bin" / "Tarvik").string()), arguments);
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
