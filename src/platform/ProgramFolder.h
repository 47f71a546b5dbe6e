#pragma once
// Where the running program and its shipped data are, and the folder it works in: each as
// the folder name's bytes.

#include <string>

std::string programFolder();
std::string programDataFolder();
std::string workingFolder();
