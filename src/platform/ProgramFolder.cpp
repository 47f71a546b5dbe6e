#include "platform/ProgramFolder.h"

#include "platform/Paths.h"
#include "platform/QtText.h"

#include <QCoreApplication>

std::string programFolder() { return toStdString(QCoreApplication::applicationDirPath()); }

std::string programDataFolder() { return dataFolderOf(programFolder()); }
