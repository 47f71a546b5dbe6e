#include "platform/ProgramFolder.h"

#include "platform/Paths.h"
#include "platform/QtText.h"

#include <QCoreApplication>
#include <QDir>

#include <filesystem>
#include <system_error>

std::string programFolder() {
    // The kernel's link names the program by its bytes, which Qt's text of it would not keep.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && std::filesystem::is_regular_file(program, error))
        return program.parent_path().string();
    return toStdString(QCoreApplication::applicationDirPath());
}

std::string programDataFolder() {
    return dataFolderOf(programFolder());
}

std::string workingFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (!error)
        return folder.string();
    return toStdString(QDir::currentPath());
}
