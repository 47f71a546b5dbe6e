#pragma once
// The offers to save edited work before the main window closes: the pose first, then the
// motion. Each flag is cleared before its question; Yes saves; closing goes on either way.

#include <functional>

class Prompter;

void offerSavesBeforeClose(Prompter& prompter, const std::function<void()>& savePse,
                           const std::function<void()>& saveKfm);
