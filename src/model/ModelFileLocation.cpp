/*
 * Picks the model file path: the working folder's copy first, then the shipped copy, and otherwise
 * the working path.
 */
#include "model/ModelFileLocation.h"

#include "model/ModelFileReader.h"
#include "platform/Paths.h"

#include <filesystem>
#include <system_error>

namespace {

bool isFile(const std::string& path) {
    std::error_code ignored;
    // The non-throwing overload turns a filesystem error into "no file".
    return std::filesystem::is_regular_file(path, ignored);
}

} // namespace

std::string modelFilePath(const std::string& workingFolder, const std::string& shippedDataFolder) {
    const std::string working = joinPath(workingFolder, ModelFileName);
    if (isFile(working))
        return working;
    const std::string shipped = joinPath(shippedDataFolder, ModelFileName);
    // An empty shipped folder is skipped whatever its joined path holds.
    if (!shippedDataFolder.empty() && isFile(shipped))
        return shipped;
    return working;
}
