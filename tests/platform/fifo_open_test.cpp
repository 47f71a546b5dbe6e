// Every reader that opens a file by name, given a fifo nobody writes to: each refuses it at
// once with its own "can't open" answer instead of waiting for a writer.
#include "content/ContentLog.h"
#include "content/LedReading.h"
#include "content/MwcFile.h"
#include "model/ModelFileReader.h"
#include "model/rkodObjReader.h"
#include "motion/CTarvikDoc.h"
#include "motion/DataImport.h"
#include "motion/EditedFlags.h"
#include "motion/PoseSource.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"
#include "support/FakeJoints.h"
#include "support/KoruJointNames.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/ScratchFolder.h"
#include "support/ToldText.h"
#include "support/UnblockingFifo.h"
#include "view/DisplayValues.h"
#include "view/GroundTexture.h"
#include "view/PathMotion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The joint name list that both import readers are given, built once when the test program starts.
const std::vector<std::string> Joints = koruJointNames();

// What a reader told the user, or its own refusal as text where it tells its caller.
using Reader = std::function<std::string(const std::string& fifo, const std::string& folder,
                                         RecordingPrompter& prompter)>;

// Open Pse or Open Kfm with the fifo chosen in its dialog; what the user was told, then the
// file name kept.
std::string openedByTheDocument(const std::string& fifo, RecordingPrompter& prompter,
                                bool keyframeFile) {
    // Each call builds a fresh document from in-memory settings, fake joints and the real pose
    // file source, so no document state carries over from one case to the next.
    MemorySettings settings;
    FakeJoints joints;
    FilePoseSource files;
    CTarvikDoc doc(prompter, settings, joints, files);
    // These edited flags are globals, so they are reset here to keep whatever an earlier case left
    // in them out of this one.
    PoseEdited = 0;
    MotionEdited = 0;
    // The prompter hands this path to the document's next file dialog, as if the user had chosen
    // the fifo there.
    prompter.files = {fifo};
    if (keyframeFile)
        doc.OnFileOpenKfm();
    else
        doc.OnFileOpenPse();
    // On refusal the kept name stays the default, so the answer reads, for example, "Can't open
    // file: <fifo> tarvik.pse".
    return told(prompter) + " " + (keyframeFile ? doc.KfmFileName : doc.PseFileName);
}

// One reader under test: `fileName` gives the fifo the name or extension that reader expects, and
// `answer` is compared after its %s is replaced by the fifo's path.
struct FifoCase {
    const char* name;
    const char* fileName;
    // Given the fifo's path, a target folder that exists and is empty, and the prompter that
    // records what the user was told.
    Reader read;
    // The answer, with %s standing for the fifo's path.
    const char* answer;
};

// The list runs from a bare whole-file read, through the document's open commands and the imports,
// to the content readers; each case's answer is whatever text that reader gives back on refusal.
const FifoCase Cases[] = {
    {"ReadWhole", "x.bin",
     [](const std::string& fifo, const std::string&, RecordingPrompter&) {
         // Seeded so that the answer shows whether a refused read left the caller's string
         // untouched, giving "refused kept".
         std::string bytes = "kept";
         const std::error_code error = readFileWholeWithReason(fifo, bytes);
         return std::string(error ? "refused" : "read") + " " + bytes;
     },
     "refused kept"},
    {"Pose", "x.pse",
     [](const std::string& fifo, const std::string&, RecordingPrompter& prompter) {
         return openedByTheDocument(fifo, prompter, false);
     },
     "Can't open file: %s tarvik.pse"},
    {"KeyframeFile", "x.kfm",
     [](const std::string& fifo, const std::string&, RecordingPrompter& prompter) {
         return openedByTheDocument(fifo, prompter, true);
     },
     "Can't open file: %s tarvik.kfm"},
    {"BallPath", "ball.txt",
     [](const std::string& fifo, const std::string&, RecordingPrompter& prompter) {
         MemorySettings settings;
         prompter.files = {fifo};
         // The callback for the ball's look does nothing; only what the user was told matters
         // here.
         openBallMotion(prompter, settings, [](const BallLook&) {});
         return told(prompter);
     },
     "Ball file open error"},
    {"CameraPath", "camera.txt",
     [](const std::string& fifo, const std::string&, RecordingPrompter& prompter) {
         MemorySettings settings;
         prompter.files = {fifo};
         openCameraMotion(prompter, settings, [] {});
         // Adds " loaded" if the global camera-path flag was set, so a refusal that still marks
         // the path loaded fails the comparison.
         return told(prompter) + (CameraMotionLoaded ? " loaded" : "");
     },
     "Camera file open error"},
    {"JointDataTable", "sit.txt",
     [](const std::string& fifo, const std::string& folder, RecordingPrompter& prompter) {
         MemorySettings settings;
         prompter.files = {fifo};
         // The joint data table comes from the files queue and the import's target folder from the
         // folders queue.
         prompter.folders = {folder};
         const ImportOutcome outcome = makeMotionFromJointData(prompter, settings, Joints);
         return told(prompter) + (outcome.started ? " started" : " not started");
     },
     "Can't open file: %s not started"},
    {"LegsTable", "trot.txt",
     [](const std::string& fifo, const std::string& folder, RecordingPrompter& prompter) {
         MemorySettings settings;
         // The fifo is offered as the legs table; if the import still went on to ask for the body
         // table, that dialog would be cancelled.
         prompter.files = {fifo, std::nullopt};
         prompter.folders = {folder};
         const ImportOutcome outcome = makeWalkMotion(prompter, settings, Joints);
         return told(prompter) + (outcome.started ? " started" : " not started");
     },
     "Can't open file: %s not started"},
    {"BodyTable", "body.txt",
     [](const std::string& fifo, const std::string& folder, RecordingPrompter& prompter) {
         MemorySettings settings;
         const std::string legs = folder + "/trot.txt";
         // A real legs table of one row of twelve zeros gets the import past its first dialog, so
         // the fifo is met as the second file, the body table.
         writeFileWhole(legs, "0 0 0 0 0 0 0 0 0 0 0 0\n");
         prompter.files = {legs, fifo};
         prompter.folders = {folder};
         const ImportOutcome outcome = makeWalkMotion(prompter, settings, Joints);
         return told(prompter) + (outcome.started ? " started" : " not started");
     },
     "Can't open file: %s not started"},
    {"GroundTexture", "ground.ppm",
     [](const std::string& fifo, const std::string&, RecordingPrompter&) {
         // Called here with the error alone, so this answer holds no path and needs no %s.
         return std::string(groundTextureMessage(readGroundTextureFile(fifo).error));
     },
     "Can't read texture file"},
    {"Mesh", "x.obj",
     [](const std::string& fifo, const std::string&, RecordingPrompter& prompter) {
         const fs::path path = fifo;
         // The mesh reader takes the folder and the file name apart, so the fifo's path is split
         // into the two.
         rkodLoadObjFile(path.parent_path().string(), path.filename().string(), prompter);
         return told(prompter);
     },
     "Can't open data file \"%s\""},
    {"ModelFile", "TAMBRELLO.dat",
     [](const std::string& fifo, const std::string&, RecordingPrompter&) {
         // Only the message made from the read's error is compared, not the description it would
         // have held.
         return modelFileMessage(readModelDescriptionFile(fifo).error);
     },
     "Can't open TAMBRELLO file"},
    {"LedFile", "x.led",
     [](const std::string& fifo, const std::string&, RecordingPrompter& prompter) {
         auto table = std::make_unique<LedTable>();
         ContentLog log;
         // One LED slot that names the fifo; the log collects whatever the reader writes to it.
         ReadLedFiles({LedSlot{fifo, 0, 0}}, *table, prompter, log);
         return told(prompter);
     },
     "Can't open the LED file"},
    {"ContentConfiguration", "x.mwc",
     [](const std::string& fifo, const std::string&, RecordingPrompter&) {
         // Only whether compiling stopped at CannotOpenConfiguration matters; every other outcome
         // reads "compiled".
         return std::string(compileMwcFile(fifo).stop == MwcStop::CannotOpenConfiguration
                                ? "cannot open"
                                : "compiled");
     },
     "cannot open"},
};

class ReadingAFifo : public testing::TestWithParam<FifoCase> {};

// gtest uses this to print a failing case by its name alone, instead of dumping the struct with
// its function object.
void PrintTo(const FifoCase& c, std::ostream* out) {
    *out << c.name;
}

} // namespace

TEST_P(ReadingAFifo, IsRefusedAtOnceWithTheReadersCannotOpen) {
    // Each case gets its own scratch folder, holding both the fifo and the "target" folder the
    // imports write into.
    ScratchFolder scratch;
    const std::string folder = scratch.file("target");
    fs::create_directories(folder);
    UnblockingFifo fifo(scratch.file(GetParam().fileName));
    // A fifo that could not be made would make the timing check below meaningless, so the case
    // stops here.
    ASSERT_TRUE(fifo.made());
    RecordingPrompter prompter;
    std::string answer;
    // If the reader blocks waiting for a writer, returnsAtOnce reports it as false and the message
    // says so.
    EXPECT_TRUE(fifo.returnsAtOnce([&] {
        answer = GetParam().read(fifo.path(), folder, prompter);
    })) << "the reader waited for a writer";
    // withPath puts the fifo's path in place of %s, so "Can't open file: %s not started" becomes
    // that text with the real path.
    EXPECT_EQ(answer, withPath(GetParam().answer, fifo.path()));
    // Nothing was written in the import's target either.
    EXPECT_FALSE(fs::exists(folder + "/Pse") && !fs::is_empty(folder + "/Pse"));
}

// The name generator gives each instance its case name, for example Readers/ReadingAFifo.Mesh.
INSTANTIATE_TEST_SUITE_P(Readers, ReadingAFifo, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<FifoCase>& info) {
                             return std::string(info.param.name);
                         });
