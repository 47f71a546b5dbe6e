#pragma once
// File dialog filters: "Pose Files (*.pse)|*.pse|All Files (*.*)|*.*||" becomes the
// list of name filters a Qt dialog takes, "Pose Files (*.pse *.PSE)" and "All Files (*)".
// The upper-case pattern lets files made on case-blind systems show.

#include <string>
#include <vector>

std::vector<std::string> dialogNameFilters(const std::string& filter);
