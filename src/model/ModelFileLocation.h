#pragma once
// Which model description file the program reads: the one in the working folder, as the
// robot's owners keep their own beside their motions; where there is none, the one shipped
// in the program's data folder, so the program shows a robot wherever it is started.

#include <string>

// The file to read. When neither folder holds one, the working folder's path, so that the
// reader reports the file it looked for first.
std::string modelFilePath(const std::string& workingFolder, const std::string& shippedDataFolder);
