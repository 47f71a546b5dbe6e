#pragma once
// Pose files held in memory, for tests of the builds and writers.

#include "motion/PoseSource.h"

#include <map>
#include <string>

class MemoryPoses : public PoseSource {
public:
    PoseBytes read(const std::string& path) override {
        ++reads;
        auto found = files.find(path);
        if (found == files.end())
            return std::nullopt;
        return found->second;
    }
    std::map<std::string, std::string> files;
    int reads = 0;
};
