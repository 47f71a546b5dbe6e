#pragma once
// Where the running program and its shipped data are.

#include <string>

std::string programFolder();
std::string programDataFolder();
