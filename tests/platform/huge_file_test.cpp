// Every reader that opens a file by name, given a file of gigabytes (sparse, so it costs no
// disk): each refuses it before reading, naming the file and saying it is too large, and goes
// on as after a file it cannot open. Each runs in a child process with less memory than the
// file would take, as a user's machine has, so that a reader that reads it anyway ends that
// child rather than the machine's memory. A read that memory cannot hold is told, never ends
// the program.
#include "content/ContentLog.h"
#include "content/ContentSettings.h"
#include "content/LedReading.h"
#include "content/MsCopy.h"
#include "content/MwcFile.h"
#include "content/VdaArchive.h"
#include "content/VdaBuilder.h"
#include "model/rkRobot.h"
#include "model/rkodObjReader.h"
#include "motion/CTarvikDoc.h"
#include "motion/DataImport.h"
#include "motion/EditedFlags.h"
#include "motion/MtnFile.h"
#include "platform/WholeFileWriting.h"
#include "support/ChildProcess.h"
#include "support/FakeDocument.h"
#include "support/KoruJointNames.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/ScratchFolder.h"
#include "support/ToldText.h"
#include "view/DisplayValues.h"
#include "view/GroundTexture.h"
#include "view/PathMotion.h"
#ifdef TARVIK_WITH_SOUND
#include "platform/FluidSynthSound.h"
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t GiB = std::uint64_t{1} << 30;

const std::vector<std::string> Joints = koruJointNames();

// A file of `size` bytes whose blocks are never written.
bool makeSparse(const std::string& path, std::uint64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool sized = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    ::close(fd);
    return sized;
}

// The address space the test program takes now, from the kernel's own count.
std::uint64_t addressSpaceNow() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmSize:") {
            std::uint64_t kB = 0;
            status >> kB;
            return kB * 1024;
        }
    return 0;
}

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer reserves far more address space than any limit would leave it.
constexpr bool MemoryCanBeLimited = false;
#else
constexpr bool MemoryCanBeLimited = true;
#endif

// Runs `work` in a child process whose memory is `room` more than the program takes now; what
// it told the user, or how it ended when it did not end by itself.
std::string inChildWithLittleMemory(const std::function<std::string()>& work, std::uint64_t room) {
    return inChild(work, [room] {
        if (!MemoryCanBeLimited)
            return true;
        const rlim_t limit = addressSpaceNow() + room;
        const rlimit memory{limit, limit};
        return ::setrlimit(RLIMIT_AS, &memory) == 0;
    });
}

// Open Pse or Open Kfm with the file chosen in its dialog; what the user was told, then the
// file name kept.
std::string openedByTheDocument(const std::string& path, bool keyframeFile) {
    FakeDocument document;
    PoseEdited = 0;
    MotionEdited = 0;
    document.prompter.files = {path};
    if (keyframeFile)
        document.doc.OnFileOpenKfm();
    else
        document.doc.OnFileOpenPse();
    return told(document.prompter) + " " +
           (keyframeFile ? document.doc.KfmFileName : document.doc.PseFileName);
}

// A motion of a small pose and the large one, as the keyframe list holds it.
void motionWith(FakeDocument& document, const std::string& large) {
    const std::string small = fs::path(large).parent_path() / "small.pse";
    writeFileWhole(small, "#VELDKPF V1.2\n0 0 0 0 0 0\n0\n");
    document.doc.KfmFileName = "walk.kfm";
    document.doc.MotionLoaded = true;
    document.windows.appendPose(small);
    document.windows.appendPose(large);
}

struct HugeCase {
    const char* name;
    const char* fileName;
    std::uint64_t size;
    // What the reader told, given the large file and a folder for what it writes.
    std::function<std::string(const std::string& path, const std::string& folder)> read;
    // The answer, with %s standing for the file's path.
    const char* answer;
};

const HugeCase Cases[] = {
    {"Pose", "big.pse", 3 * GiB,
     [](const std::string& path, const std::string&) { return openedByTheDocument(path, false); },
     "The file %s is too large to be a pose file. tarvik.pse"},
    {"KeyframeFile", "big.kfm", 3 * GiB,
     [](const std::string& path, const std::string&) { return openedByTheDocument(path, true); },
     "The file %s is too large to be a keyframe motion file. tarvik.kfm"},
    {"PoseOfAKeyframeSavedInAKeyframeFile", "big.pse", 3 * GiB,
     [](const std::string& path, const std::string& folder) {
         FakeDocument document;
         motionWith(document, path);
         document.prompter.files = {folder + "/walk.kfm"};
         document.doc.OnFileSaveKfm();
         return told(document.prompter) + (fs::exists(folder + "/walk.kfm") ? " saved" : "");
     },
     "The file %s is too large to be a pose file."},
    {"PoseOfAKeyframeExportedToAMotionFile", "big.pse", 3 * GiB,
     [](const std::string& path, const std::string& folder) {
         FakeDocument document;
         motionWith(document, path);
         document.prompter.files = {folder + "/walk.mtn"};
         document.doc.OnExportMtn(MtnParts[0]);
         return told(document.prompter) + (fs::exists(folder + "/walk.mtn") ? " saved" : "");
     },
     "The file %s is too large to be a pose file."},
    {"BallPath", "ball.txt", 3 * GiB,
     [](const std::string& path, const std::string&) {
         RecordingPrompter prompter;
         MemorySettings settings;
         prompter.files = {path};
         openBallMotion(prompter, settings, [](const BallLook&) {});
         return told(prompter);
     },
     "The file %s is too large to be a ball path file."},
    {"CameraPath", "camera.txt", 3 * GiB,
     [](const std::string& path, const std::string&) {
         RecordingPrompter prompter;
         MemorySettings settings;
         prompter.files = {path};
         CameraMotionLoaded = 0;
         openCameraMotion(prompter, settings, [] {});
         return told(prompter) + (CameraMotionLoaded ? " loaded" : "");
     },
     "The file %s is too large to be a camera path file."},
    {"JointDataTable", "sit.txt", 3 * GiB,
     [](const std::string& path, const std::string& folder) {
         RecordingPrompter prompter;
         MemorySettings settings;
         prompter.files = {path};
         prompter.folders = {folder};
         const ImportOutcome outcome = makeMotionFromJointData(prompter, settings, Joints);
         return told(prompter) + (outcome.started ? " started" : " not started");
     },
     "The file %s is too large to be a joint data file. not started"},
    {"LegsTable", "trot.txt", 3 * GiB,
     [](const std::string& path, const std::string& folder) {
         RecordingPrompter prompter;
         MemorySettings settings;
         prompter.files = {path, std::nullopt};
         prompter.folders = {folder};
         const ImportOutcome outcome = makeWalkMotion(prompter, settings, Joints);
         return told(prompter) + (outcome.started ? " started" : " not started");
     },
     "The file %s is too large to be a walk data file. not started"},
    {"BodyTable", "body.txt", 3 * GiB,
     [](const std::string& path, const std::string& folder) {
         RecordingPrompter prompter;
         MemorySettings settings;
         const std::string legs = folder + "/trot.txt";
         writeFileWhole(legs, "0 0 0 0 0 0 0 0 0 0 0 0\n");
         prompter.files = {legs, path};
         prompter.folders = {folder};
         const ImportOutcome outcome = makeWalkMotion(prompter, settings, Joints);
         return told(prompter) + (outcome.started ? " started" : " not started");
     },
     "The file %s is too large to be a walk data file. not started"},
    {"GroundTexture", "ground.ppm", 3 * GiB,
     [](const std::string& path, const std::string&) {
         return groundTextureMessage(readGroundTextureFile(path).error, path);
     },
     "The file %s is too large to be a ground texture."},
    {"Mesh", "x.obj", 3 * GiB,
     [](const std::string& path, const std::string&) {
         RecordingPrompter prompter;
         const fs::path file = path;
         rkodLoadObjFile(file.parent_path().string(), file.filename().string(), prompter);
         return told(prompter);
     },
     "The file %s is too large to be a mesh file."},
    {"ModelFile", "TAMBRELLO.dat", 3 * GiB,
     [](const std::string& path, const std::string&) {
         RecordingPrompter prompter;
         rkRobot robot(prompter, path);
         return told(prompter) + (robot.hasTree() ? " built" : "");
     },
     "The file %s is too large to be a model description file."},
    {"LedFile", "x.led", 3 * GiB,
     [](const std::string& path, const std::string&) {
         RecordingPrompter prompter;
         auto table = std::make_unique<LedTable>();
         ContentLog log;
         ReadLedFiles({LedSlot{path, 0, 0}}, *table, prompter, log);
         return told(prompter);
     },
     "The file %s is too large to be an LED file."},
    {"ContentConfiguration", "mwc.cfg", 3 * GiB,
     [](const std::string& path, const std::string&) {
         std::string text;
         for (const std::string& message : compileMwcFile(path).messages)
             text += message;
         return text;
     },
     "The file %s is too large to be a content configuration file."},
    // An archive's offsets and sizes are 32-bit: no file of 4 GB goes into one.
    {"FilePackedIntoAnArchive", "src/a.wav", 4 * GiB,
     [](const std::string& path, const std::string&) {
         RecordingPrompter prompter;
         VdaBuilder(prompter).MakeVda(VdaSound, fs::path(path).parent_path().string());
         return told(prompter).substr(0, told(prompter).find('|'));
     },
     "The file %s is too large to go into an archive."},
    {"ArchiveCopiedToTheCard", "mtn/NETMTN.VDA", 4 * GiB,
     [](const std::string& path, const std::string& folder) {
         RecordingPrompter prompter;
         ContentSettings settings;
         settings.mtnFolder = fs::path(path).parent_path().string();
         settings.memoryCardDrive = folder + "/";
         settings.copy = {0, 1, 0, 0};
         ContentLog log;
         runMsCopy(settings, log, prompter);
         return told(prompter) + (fs::exists(folder + "/VELD-K") ? " copied" : "");
     },
     "The file %s is too large to be an archive."},
#ifdef TARVIK_WITH_SOUND
    {"MidiSound", "x.mid", 3 * GiB,
     [](const std::string& path, const std::string& folder) {
         FluidSynthSound sound({"file", folder + "/out.raw"});
         return sound.open(path).error;
     },
     "The file %s is too large to be a MIDI file."},
#endif
};

class ReadingAHugeFile : public testing::TestWithParam<HugeCase> {};

void PrintTo(const HugeCase& c, std::ostream* out) {
    *out << c.name;
}

} // namespace

TEST_P(ReadingAHugeFile, IsRefusedUnreadWithAMessageThatNamesItAndSaysItIsTooLarge) {
    ScratchFolder scratch;
    const std::string folder = scratch.file("target");
    fs::create_directories(folder);
    const std::string path = scratch.file(GetParam().fileName);
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(makeSparse(path, GetParam().size));
    const std::string answer =
        inChildWithLittleMemory([&] { return GetParam().read(path, folder); }, GiB);
    EXPECT_EQ(answer, withPath(GetParam().answer, path));
    // Nothing was written in the import's target either.
    EXPECT_FALSE(fs::exists(folder + "/Pse") && !fs::is_empty(folder + "/Pse"));
}

INSTANTIATE_TEST_SUITE_P(Readers, ReadingAHugeFile, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<HugeCase>& info) {
                             return std::string(info.param.name);
                         });

// A file that may go into an archive, but that memory could not hold whole: it is copied into
// the archive block by block in the little memory there is, and the user is told nothing.
TEST(PackingAFileMemoryCannotHold, PutsItIntoTheArchiveAndTellsNothing) {
    if (!MemoryCanBeLimited)
        GTEST_SKIP() << "the address sanitizer's memory cannot be limited";
    // The archive is written out in full.
    const ScratchFolder scratch{memoryBackedFolder()};
    const std::string path = scratch.file("src/a.wav");
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(makeSparse(path, GiB + GiB / 2));
    const std::string answer = inChildWithLittleMemory(
        [&] {
            RecordingPrompter prompter;
            VdaBuilder(prompter).MakeVda(VdaSound, scratch.file("src"));
            return told(prompter) + "|" +
                   std::to_string(fs::file_size(scratch.file("src/NETAUDIO.VDA")));
        },
        GiB);
    // 64 + 144 bytes before the data.
    EXPECT_EQ(answer, "|1610612944");
}
