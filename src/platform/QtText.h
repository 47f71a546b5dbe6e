#pragma once
// The edge between the core's std::string and the windows' QString.

#include <QString>
#include <string>

inline QString toQString(const std::string& text) { return QString::fromStdString(text); }
inline std::string toStdString(const QString& text) { return text.toStdString(); }
