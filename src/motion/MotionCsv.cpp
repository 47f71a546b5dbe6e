#include "motion/MotionCsv.h"

#include "model/JointAccess.h"
#include "motion/CannotOpen.h"
#include "platform/Prompter.h"
#include "platform/SaveReport.h"
#include "platform/TextFormat.h"
#include "platform/WholeFileWriting.h"

namespace {

// The filter has no description of its own; the dialog shows the "All Files" choice.
constexpr const char* CsvFilter = "All Files (*.*)|*.*||";

} // namespace

std::string motionCsv(int lastFrame, const std::function<void(int)>& setFrame,
                      const JointAccess& joints) {
    std::string text;
    for (int frame = 0; frame <= lastFrame; ++frame) {
        setFrame(frame);
        for (const JointValue& joint : joints.jointValues()) {
            text += formatReal(joint.degrees);
            text += ',';
        }
        text += '\n';
    }
    return text;
}

bool exportMotionCsv(Prompter& prompter, int lastFrame, const std::function<void(int)>& setFrame,
                     const JointAccess& joints) {
    const auto path =
        prompter.chooseFile(saveFileDialog(CsvFilter, "csv", "motiondata.csv", std::string()));
    if (!path)
        return false;
    // Asked first, so that a file that cannot be created leaves the current frame as it was.
    if (tellSaveRefusal(prompter, *path, cannotOpen(*path), MessageIcon::Warning))
        return false;
    return tellWrite(prompter, *path, writeFileWhole(*path, motionCsv(lastFrame, setFrame, joints)),
                     cannotOpen(*path), MessageIcon::Warning);
}
