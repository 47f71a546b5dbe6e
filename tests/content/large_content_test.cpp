// Large content on its way to the robot: "Make Files" packing a motion of 1 GiB and "MS Copy"
// taking an archive of 1 GiB to the card each run in a child process, whose peak memory beyond
// what it held before stays small whatever the file's size; content that no archive can hold is
// refused before a byte of it is read. The files are sparse and the folder in memory, so that
// the test writes little to disk.
#include "content/ContentLog.h"
#include "content/ContentSettings.h"
#include "content/MsCopy.h"
#include "content/VdaArchive.h"
#include "content/VdaBuilder.h"
#include "support/ChildProcess.h"
#include "support/RecordingPrompter.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t KiB = 1024;
constexpr std::uint64_t GiB = 1024 * 1024 * KiB;
// Far below any file of the table: a copy's buffers, not the file.
constexpr std::uint64_t SmallMemory = 32 * 1024 * KiB;

// `size` bytes that take no room: zeros, then `tail` as the file's last bytes.
void sparseFile(const fs::path& path, std::uint64_t size, const std::string& tail) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).close();
    fs::resize_file(path, size - tail.size());
    std::ofstream(path, std::ios::binary | std::ios::app) << tail;
}

std::string lastBytes(const fs::path& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(-static_cast<std::streamoff>(count), std::ios::end);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    return bytes;
}

std::uint32_t u32At(std::ifstream& in, std::size_t at) {
    unsigned char bytes[4] = {};
    in.seekg(static_cast<std::streamoff>(at));
    in.read(reinterpret_cast<char*>(bytes), 4);
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// An archive as the robot reads it: the count, then each entry's name, offset and size, and its
// last bytes; a file too short for the header, whole.
std::string archiveShape(const fs::path& path) {
    const std::uint64_t size = fs::file_size(path);
    if (size < 64)
        return "not an archive: " + lastBytes(path, static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    const std::uint32_t count = u32At(in, 8);
    std::string shape = std::to_string(size) + " bytes, " + std::to_string(count) + " entries:";
    for (std::uint32_t i = 0; i < count && i < 16; ++i) {
        char name[129] = {};
        in.seekg(64 + 144 * i + 4);
        in.read(name, 128);
        shape += std::string(" ") + name + " at " + std::to_string(u32At(in, 64 + 144 * i + 132)) +
                 " of " + std::to_string(u32At(in, 64 + 144 * i + 136));
    }
    return shape + ", ending " + lastBytes(path, 5);
}

std::string told(const RecordingPrompter& prompter) {
    std::string text;
    for (const std::string& message : prompter.texts())
        text += message + "\n";
    return text;
}

struct LargeContent {
    std::string name;
    // Makes the files in the folder.
    std::function<void(const fs::path&)> prepare;
    // Does what the user asked; then what the user has: the messages, the log, the files.
    std::function<std::string(const fs::path&)> run;
    std::function<std::string(const fs::path&)> expected;
};

void PrintTo(const LargeContent& content, std::ostream* out) {
    *out << content.name;
}

std::string packMotions(const fs::path& folder) {
    RecordingPrompter prompter;
    VdaBuilder(prompter).MakeVda(VdaMotion, folder.string());
    return told(prompter) + archiveShape(folder / "NETMTN.VDA");
}

const LargeContent Cases[] = {
    {"PackingAMotionOf1GiB",
     [](const fs::path& folder) {
         sparseFile(folder / "big.mtn", GiB, "big!");
         sparseFile(folder / "small.mtn", 5, "tail!");
     },
     packMotions,
     // Data from 64 + 2 x 144 = 352; the small one after 2^30 bytes, at 1,073,742,176.
     [](const fs::path&) {
         return std::string("1073742181 bytes, 2 entries: big at 352 of 1073741824 small at "
                            "1073742176 of 5, ending tail!");
     }},
    {"PackingMoreThanAnArchiveHolds",
     [](const fs::path& folder) {
         // 2 x 2.1 GiB pass the 4 GiB that 32-bit offsets reach; each alone would fit.
         sparseFile(folder / "a.mtn", 2 * GiB + GiB / 10, "a");
         sparseFile(folder / "b.mtn", 2 * GiB + GiB / 10, "b");
         std::ofstream(folder / "NETMTN.VDA") << "old archive";
     },
     packMotions,
     [](const fs::path& folder) {
         return "VDA:Too much data for one archive, not written " +
                (folder / "NETMTN.VDA").string() + "\nnot an archive: old archive";
     }},
    {"CopyingAnArchiveOf1GiBToTheCard",
     [](const fs::path& folder) {
         sparseFile(folder / "mtn/NETMTN.VDA", GiB, "end");
         fs::create_directories(folder / "card/VELD-K/MW/DATA/E");
     },
     [](const fs::path& folder) {
         ContentSettings settings;
         settings.mtnFolder = (folder / "mtn").string();
         settings.memoryCardDrive = (folder / "card").string() + "/";
         settings.copy[MtnContent] = 1;
         settings.archiveKind[0] = SystemArchive;
         ContentLog log;
         RecordingPrompter prompter;
         runMsCopy(settings, log, prompter);
         const fs::path onCard = folder / "card/VELD-K/MW/DATA/E/SYSMTN.VDA";
         return told(prompter) + log.text() + "\n" + std::to_string(fs::file_size(onCard)) +
                " bytes, ending " + lastBytes(onCard, 3);
     },
     [](const fs::path&) {
         return std::string("Copying... \r\nSYSMTN.VDA... \r\ndone.\n1073741824 bytes, ending end");
     }},
};

// The peak resident memory of this process since `resetPeak`, and what it holds now, in KiB.
std::uint64_t statusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ":"))
            return std::stoull(line.substr(field.size() + 1));
    return 0;
}

void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

class LargeContentTest : public ::testing::TestWithParam<LargeContent> {
protected:
    const ScratchFolder scratch{memoryBackedFolder()};
};

} // namespace

TEST_P(LargeContentTest, TakesLittleMemoryWhateverTheFilesSize) {
    const LargeContent& content = GetParam();
    content.prepare(scratch.path());
    // The child's first line is how far its peak memory rose above what it held at the start.
    const std::string result = inChild([&] {
        resetPeak();
        const std::uint64_t before = statusKiB("VmRSS");
        const std::string has = content.run(scratch.path());
        return std::to_string(statusKiB("VmHWM") - before) + "\n" + has;
    });
    const std::size_t firstLine = result.find('\n');
    ASSERT_NE(firstLine, std::string::npos) << result;
    EXPECT_EQ(result.substr(firstLine + 1), content.expected(scratch.path()));
    EXPECT_LT(std::stoull(result.substr(0, firstLine)) * KiB, SmallMemory);
}

INSTANTIATE_TEST_SUITE_P(LargeContent, LargeContentTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<LargeContent>& content) {
                             return content.param.name;
                         });
