#pragma once
// The main window as a window test drives it: the settings it starts with, a recording
// prompter that answers its boxes and dialogs, a folder of the test's own for the files, and
// the menu commands and Motion Control's controls reached as the user reaches them.

#include "app/CMainFrame.h"
#include "app/Command.h"
#include "model/RegistryJoints.h"
#include "motion/KfmFile.h"
#include "motion/EditedFlags.h"
#include "motion/PoseFile.h"
#include "panels/rkMotionDialog.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"
#include "support/MainFrameWindows.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "view/CTarvikView.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct DrivenProgram {
    MemorySettings settings;
    RecordingPrompter prompter;
    QTemporaryDir folder;
    std::unique_ptr<CMainFrame> frame; // null when the window never showed

    // With "Use Motion Root" ticked and the root set, or, with an empty root, unticked.
    explicit DrivenProgram(const std::string& root = {}) {
        if (root.empty()) {
            settings.setInt("4000MOTION_ROOT", "UseMOTION_ROOT", 0);
        } else {
            settings.setInt("4000MOTION_ROOT", "UseMOTION_ROOT", 1);
            settings.setString("4000MOTION_ROOT", "Folder", root);
        }
        PoseEdited = MotionEdited = 0;
        frame = openMainFrame(settings, prompter);
    }

    std::string file(const std::string& name) const {
        return folder.filePath(QString::fromStdString(name)).toStdString();
    }
    // A pose of every joint at 0 and the body at rest, written at the path.
    static std::string putPose(const std::string& path) {
        writeFileWhole(path, writePose({}, RegistryJoints().jointValues()));
        return path;
    }
    // Below the motion root `root`: robot/Kfm/walk.kfm, three poses in robot/Pse with the
    // intervals 10 and 10, named from the root. The keyframe file's text.
    static std::string putWalkBelowRoot(const std::string& root) {
        const std::string robot = root + "/robot";
        for (const std::string& folder : {robot, robot + "/Kfm", robot + "/Pse"})
            std::filesystem::create_directory(folder);
        std::vector<KfmWriteKeyframe> keyframes;
        for (const char* name : {"walk_00.pse", "walk_01.pse", "walk_02.pse"}) {
            putPose(robot + "/Pse/" + name);
            keyframes.push_back({std::string("\\robot\\Pse\\") + name, 10, {}});
        }
        const std::string text = writeKfm(keyframes);
        writeFileWhole(robot + "/Kfm/walk.kfm", text);
        return text;
    }
    static std::string contents(const std::string& path) {
        std::string bytes;
        readFileWhole(path, bytes);
        return bytes;
    }

    rkMotionDialog* motion() const { return frame->view()->motionDialog(); }
    void click(const char* caption) const {
        QTest::mouseClick(motion()->button(caption), Qt::LeftButton);
    }
    void trigger(Command command) const { frame->command(command)->trigger(); }
    // File > Open Kfm, choosing the file in its dialog.
    void openKfm(const std::string& path) {
        prompter.files = {path};
        trigger(Command::OpenKfm);
    }
    // A click on the keyframe's row; with Shift, it adds the rows up to it.
    void clickRow(int row, Qt::KeyboardModifiers with = {}) const {
        QTableWidget* list = motion()->keyframeList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, with,
                          list->visualItemRect(list->item(row, 0)).center());
    }
    // A click on the keyframe's row, the number typed into the interval field, then Enter.
    void typeInterval(int row, const QString& typed) const {
        clickRow(row);
        QLineEdit* edit = motion()->intervalEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void setUseMotionRoot(bool ticked) const {
        if (motion()->useMotionRootBox()->isChecked() != ticked)
            QTest::mouseClick(motion()->useMotionRootBox(), Qt::LeftButton);
    }
};
