#pragma once
// What the recording drawing surfaces share: one line of text a call, with the numbers
// written shortly ("0.25", "-3", "0"), and counts over the lines.

#include "platform/TextFormat.h"

#include <algorithm>
#include <string>
#include <vector>

class CallRecorder {
public:
    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    int countPrefix(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(),
                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }

    // Six decimals at the most, trailing zeros dropped, and no negative zero.
    static std::string text(double v) {
        std::string s = formatReal(v, 6);
        while (s.size() > 1 && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s == "-0" ? "0" : s;
    }

    std::vector<std::string> calls;

protected:
    void recordTranslate(double x, double y, double z) {
        calls.push_back("translate " + text(x) + " " + text(y) + " " + text(z));
    }
    void recordRotate(double degrees, double x, double y, double z) {
        calls.push_back("rotate " + text(degrees) + " " + text(x) + " " + text(y) + " " + text(z));
    }
};
