#pragma once
// The content tests' fixture: a scratch folder of the test's own, and the files put into it.

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

class ContentTempFolder : public ::testing::Test {
protected:
    // Writes a file below the folder, making its folders.
    std::string put(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path path = folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::string read(const std::string& relative) const {
        std::ifstream in(folder / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string at(const std::string& relative) const { return scratch.file(relative); }

    const ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.path();
};
