#pragma once
// A document over the files of a scratch folder, with its windows, joints and settings in
// memory.

#include "motion/EditedFlags.h"
#include "motion/PoseFile.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"
#include "support/FakeDocument.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

class Document : public ::testing::Test, protected FakeDocument {
protected:
    void SetUp() override {
        PoseEdited = 0;
        MotionEdited = 0;
        CurrentFrame = 0;
    }

    std::string file(const std::string& name) const { return scratch.file(name); }
    std::string put(const std::string& name, const std::string& text) const {
        writeFileWhole(file(name), text);
        return file(name);
    }
    std::string contents(const std::string& path) const {
        std::string bytes;
        readFileWhole(path, bytes);
        return bytes;
    }
    // Two poses: a with head tilt 90 and pan -45, b with 0 and 180 (radians 1.5708, 3.1416).
    void twoKeyframes() {
        const std::string a =
            put("a.pse", writePose({90, -45, 0, 100, 1, 2},
                                   {{"/r1/c1-Joint2:11", 90}, {"/r1/c1/c2-Joint2:12", -45}}));
        const std::string b =
            put("b.pse", writePose({0, 0, -45, 100, 1, 2},
                                   {{"/r1/c1-Joint2:11", 0}, {"/r1/c1/c2-Joint2:12", 180}}));
        windows.appendPose(a);
        windows.setLastInterval(10);
        windows.appendPose(b);
    }

    ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.path();
};
