#include "motion/MotionCsv.h"

#include "motion/JointAccess.h"
#include "motion/WriteProbe.h"
#include "platform/AtomicFile.h"
#include "platform/Prompter.h"
#include "platform/TextFormat.h"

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
    FileDialogOptions options;
    options.save = true;
    options.filter = CsvFilter;
    options.defaultExtension = "csv";
    options.initialName = "motiondata.csv";
    options.askOverwrite = true;
    const auto path = prompter.chooseFile(options);
    if (!path)
        return false;
    if (!canOpenForWriting(*path)) {
        prompter.message("Can't open file: " + *path, MessageIcon::Warning);
        return false;
    }
    if (!writeFileWhole(*path, motionCsv(lastFrame, setFrame, joints))) {
        prompter.message("Can't open file: " + *path, MessageIcon::Warning);
        return false;
    }
    return true;
}
