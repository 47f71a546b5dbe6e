// A save refuses a file larger than its own reader takes, and only such a file: a keyframe file
// may be 16 MiB and a pose 1 MiB, as their readers read them.
#include "platform/SaveReport.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

namespace {

constexpr std::size_t MiB = 1024 * 1024;

struct SizeCase {
    FileKind kind;
    std::size_t size;
    std::string refusal; // empty: the save goes on
};

class SaveSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SaveSize, IsRefusedOnlyBeyondWhatItsReaderTakes) {
    RecordingPrompter prompter;
    const SizeCase& c = GetParam();
    EXPECT_EQ(tellTooLarge(prompter, "/m/walk", c.size, c.kind, MessageIcon::Warning),
              !c.refusal.empty());
    if (c.refusal.empty()) {
        EXPECT_TRUE(prompter.entries.empty());
    } else {
        EXPECT_EQ(prompter.entries,
                  (std::vector<RecordingPrompter::Entry>{
                      {RecordingPrompter::Entry::Message, c.refusal, MessageIcon::Warning}}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveSize,
    ::testing::Values(SizeCase{FileKind::KeyframeMotion, 16 * MiB, ""},
                      SizeCase{FileKind::KeyframeMotion, 16 * MiB + 1,
                               "The file /m/walk would be too large to be a keyframe motion "
                               "file, so it could not be read again. Nothing was saved."},
                      SizeCase{FileKind::Pose, MiB, ""},
                      SizeCase{FileKind::Pose, MiB + 1,
                               "The file /m/walk would be too large to be a pose file, so it "
                               "could not be read again. Nothing was saved."}));

} // namespace
