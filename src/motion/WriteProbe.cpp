/*
 * Checks whether the resolved write target could be opened for writing without changing it.
 */
#include "motion/WriteProbe.h"

#include "platform/WholeFileWriting.h"

#include <cstdio>
#include <filesystem>

bool canOpenForWriting(const std::string& requested) {
    const std::string path = writeTargetOf(requested);
    std::error_code error;
    // An existing file is opened for update, which neither truncates nor creates it. A missing one
    // is created exclusively and then removed.
    if (std::filesystem::exists(path, error)) {
        std::FILE* file = std::fopen(path.c_str(), "r+b");
        if (!file)
            return false;
        std::fclose(file);
        return true;
    }
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file)
        return false;
    std::fclose(file);
    std::filesystem::remove(path, error);
    return true;
}
