// While a private file is saved, a user it is closed to opens nothing of it: a reader as nobody
// tries every file in the folder after each call of the save, as the kernel left it, and keeps
// what it opened until the end. Where the file system has no unnamed files, the temporary is
// named, and still closed from its creation on.
#include "platform/FileCalls.h"
#include "platform/WholeFileWriting.h"
#include "support/KeepingReader.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct PrivateCase {
    const char* name;
    bool streamed;
    bool unnamedFiles; // whether the file system gives unnamed files
};

const PrivateCase Cases[] = {
    {"Whole", false, true},
    {"Streamed", true, true},
    {"WholeWithoutUnnamedFiles", false, false},
    {"StreamedWithoutUnnamedFiles", true, false},
};

class PrivateSave : public ::testing::TestWithParam<PrivateCase> {
protected:
    void TearDown() override {
        fileCalls::watch({});
        fileCalls::clearFailures();
    }
};

} // namespace

TEST_P(PrivateSave, NoOneTheFileIsClosedToOpensAnythingOfIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the reader becomes nobody";
    ScratchFolder scratch;
    KeepingReader reader;
    ASSERT_TRUE(reader.started());
    const std::string target = scratch.file("secret.pse");
    const std::string open = "a pose for everyone";
    ASSERT_TRUE(writeFileWhole(scratch.file("public.pse"), open));
    ASSERT_TRUE(writeFileWhole(target, "old secret"));
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    if (!GetParam().unnamedFiles)
        fileCalls::withoutUnnamedFiles();
    int tried = 0;
    fileCalls::watch([&](FileCall) {
        for (const auto& entry : fs::directory_iterator(scratch.path()))
            if (entry.path().filename() != "public.pse") {
                reader.open(entry.path().string());
                ++tried;
            }
    });
    const std::string secret(200000, 's');
    WriteResult written;
    if (GetParam().streamed) {
        TemporaryBeside file;
        written = file.create(target);
        for (std::size_t at = 0; written && at < secret.size(); at += 5000)
            std::fwrite(secret.data() + at, 1, 5000, file.file());
        if (written)
            written = file.commit();
    } else {
        written = writeFileWhole(target, secret);
    }
    fileCalls::watch({});
    ASSERT_TRUE(written) << written.error;
    EXPECT_GT(tried, 0);
    EXPECT_TRUE(reader.open(scratch.file("public.pse")));
    std::vector<std::string> read;
    for (const std::string& bytes : reader.contents())
        read.push_back(bytes == secret ? "the new secret bytes" : bytes.substr(0, 40));
    EXPECT_EQ(read, std::vector<std::string>{open});
}

INSTANTIATE_TEST_SUITE_P(Writings, PrivateSave, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<PrivateCase>& info) {
                             return std::string(info.param.name);
                         });
