// The motion root as the user sets it in Motion Control's "Motion Root" box: a root as long as
// a keyframe file's paths is kept whole, from "Set" and from the settings at the next start, and
// a longer one is refused at "Set" with a message. Save Kfm writes a pose path relative to the
// root only when the root is a whole leading run of the pose's folders. While no root is set,
// "Set" opens its browser where the user last chose a file or folder, else in the home folder.
#include "motion/CTarvikDoc.h"
#include "motion/KfmFile.h"
#include "platform/Paths.h"
#include "platform/QtPrompter.h"
#include "support/DrivenProgram.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const char* const RootSection = "4000MOTION_ROOT";

// A folder below `base` whose path is `length` characters long, made through folders of at
// most 200 characters.
std::string folderOfLength(std::string folder, std::size_t length) {
    while (folder.size() < length) {
        const std::size_t room = length - folder.size() - 1;
        folder += "/" + std::string(std::min<std::size_t>(room, 200), 'r');
        fs::create_directory(folder);
    }
    return folder;
}

// A keyframe file of one keyframe, the pose named by its stored path.
std::string putMotion(const std::string& path, const std::string& storedPose) {
    writeFileWhole(path, writeKfm({{storedPose, 0, {}}}));
    return path;
}

std::string savedPosePath(const std::string& kfm) {
    const KfmFile saved = readKfm(DrivenProgram::contents(kfm));
    return saved.keyframes.empty() ? std::string("(none)") : saved.keyframes.front().path;
}

// The user at the next file or folder dialog: notes the folder it shows and what its name
// field holds, then types `name` there and presses Enter, or with no name presses Escape.
class DialogLook {
public:
    explicit DialogLook(QString name = {}) : name_(std::move(name)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || seen)
                return;
            seen = true;
            folder = dialog->directory().absolutePath();
            auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
            typed = field ? field->text() : "(no name field)";
            if (name_.isEmpty() || !field) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, name_);
            QTest::keyClick(field, Qt::Key_Return);
        });
        timer_.start(20);
    }

    bool seen = false;
    QString folder;
    QString typed;

private:
    QString name_;
    QTimer timer_;
};

} // namespace

class MotionRootTest : public QObject {
    Q_OBJECT
private slots:
    void aLongRootIsKeptWholeAndSavesThePathsBelowIt();
    void setKeepsARootAsLongAsAKeyframePathAndRefusesALongerOne();
    void aPoseIsBelowTheRootOnlyThroughWholeFolders();
    void setOpensWhereTheUserLastWasWhileNoRootIsSet();
};

// A root of more than 259 characters, kept in the settings from an earlier run: the label shows
// it whole, Open Kfm finds the poses below it, and Save Kfm writes their paths relative to it.
void MotionRootTest::aLongRootIsKeptWholeAndSavesThePathsBelowIt() {
    QTemporaryDir base;
    const std::string root = folderOfLength(base.path().toStdString(), 330);
    DrivenProgram::putPose(root + "/p0.pse");
    DrivenProgram program(root);
    QVERIFY(program.frame);
    QCOMPARE(program.motion()->rootLabel()->text().toStdString(), root);
    const std::string kfm = putMotion(program.file("walk.kfm"), "\\p0.pse");

    program.openKfm(kfm);
    QCOMPARE(program.prompter.texts(), std::vector<std::string>());
    QCOMPARE(program.motion()->GetPosePath(0), root + "/p0.pse");

    const std::string saved = program.file("saved.kfm");
    program.prompter.files = {saved};
    program.click("Save");
    QCOMPARE(program.prompter.texts(), std::vector<std::string>());
    QCOMPARE(savedPosePath(saved), std::string("\\p0.pse"));

    // A longer root chosen with "Set" is kept whole too, and written back whole.
    const std::string longer = folderOfLength(root, 700);
    program.prompter.folders = {longer};
    program.click("Set");
    QCOMPARE(program.motion()->rootLabel()->text().toStdString(), longer);
    QCOMPARE(program.settings.getString(RootSection, "Folder", ""), longer);
}

void MotionRootTest::setKeepsARootAsLongAsAKeyframePathAndRefusesALongerOne() {
    const std::string before = "/home/koru/poses";
    struct Case {
        std::size_t length;
        bool kept;
    };
    // 4095: the longest path a keyframe file holds.
    for (const Case c : {Case{4095, true}, Case{4096, false}}) {
        DrivenProgram program(before);
        QVERIFY(program.frame);
        const std::string chosen = "/" + std::string(c.length - 1, 'r');
        program.prompter.folders = {chosen};
        program.click("Set");
        const std::string root = c.kept ? chosen : before;
        QCOMPARE(program.motion()->rootLabel()->text().toStdString(), root);
        QCOMPARE(program.settings.getString(RootSection, "Folder", ""), root);
        QCOMPARE(program.motion()->GetMotionRoot(), root);
        const std::vector<std::string> told =
            c.kept ? std::vector<std::string>()
                   : std::vector<std::string>{"The folder " + chosen +
                                              " is longer than the 4095 characters a keyframe "
                                              "file can store. The motion root stays " +
                                              before + "."};
        QCOMPARE(program.prompter.texts(), told);
        if (!c.kept)
            QCOMPARE(program.prompter.entries.back().icon, MessageIcon::Warning);
    }
}

// A motion of one pose opened with the root unticked; then "Use Motion Root" is ticked, the
// root set with "Set", and the motion saved with Motion Control's "Save".
void MotionRootTest::aPoseIsBelowTheRootOnlyThroughWholeFolders() {
    DrivenProgram program;
    QVERIFY(program.frame);
    const std::string base = program.folder.path().toStdString();
    for (const char* folder : {"poses", "poses/inner", "poses2"})
        fs::create_directory(base + "/" + folder);
    struct Case {
        const char* name;
        std::string root; // below the test's folder
        std::string pose;
        std::string stored; // empty: the save is refused
    };
    const Case cases[] = {
        {"a pose in the root's own folder", "/poses", "/poses/a.pse", "\\a.pse"},
        {"a pose in a folder below the root", "/poses", "/poses/inner/b.pse", "\\inner\\b.pse"},
        {"a root that ends in its separator", "/poses/", "/poses/a.pse", "a.pse"},
        {"the folder above a sibling", "", "/poses2/sib.pse", "\\poses2\\sib.pse"},
        {"a sibling whose name begins with the root's", "/poses", "/poses2/sib.pse", ""},
        {"a root that ends inside a folder's name", "/pos", "/poses/a.pse", ""},
    };
    for (const Case& c : cases) {
        const QByteArray name(c.name);
        const std::string pose = DrivenProgram::putPose(base + c.pose);
        program.setUseMotionRoot(false);
        program.openKfm(putMotion(program.file("motion.kfm"), nativeToStored(pose)));
        program.setUseMotionRoot(true);
        program.prompter.folders = {base + c.root};
        program.click("Set");
        const std::string saved = program.file("saved.kfm");
        fs::remove(saved);
        program.prompter.clear();
        program.prompter.files = {saved};
        program.click("Save");
        if (c.stored.empty()) {
            QVERIFY2(program.prompter.texts() == std::vector<std::string>{"Invalid MOTION_ROOT"},
                     name);
            QVERIFY2(!fs::exists(saved), name);
        } else {
            QVERIFY2(program.prompter.texts().empty(), name);
            QVERIFY2(savedPosePath(saved) == c.stored,
                     name + ": " + QByteArray::fromStdString(savedPosePath(saved)));
        }
    }
}

// With the real dialogs: "Set" before any dialog was used, then File > Open Pse with a pose
// chosen in a folder of its own, then "Set" again. Each "Set" is cancelled, and the root stays
// unset.
void MotionRootTest::setOpensWhereTheUserLastWasWhileNoRootIsSet() {
    QTemporaryDir poses;
    DrivenProgram::putPose(poses.filePath("stand.pse").toStdString());
    MemorySettings settings;
    settings.setString("4000FILE", "PseFilePath", poses.path().toStdString() + "/");
    PoseEdited = MotionEdited = 0;
    QtPrompter prompter;
    const std::unique_ptr<CMainFrame> frame = openMainFrame(settings, prompter);
    QVERIFY(frame);
    prompter.setParent(frame.get());
    rkMotionDialog* motion = frame->view()->motionDialog();
    const QString unset = "Please Set Your Motion Root";
    QCOMPARE(motion->rootLabel()->text(), unset);

    struct Step {
        const char* name;
        std::function<void()> run;
        QString dialogName; // typed into the dialog; empty: Escape
        QString opensIn;
    };
    const Step steps[] = {
        {"Set before any dialog",
         [&] { QTest::mouseClick(motion->button("Set"), Qt::LeftButton); },
         {},
         QDir::homePath()},
        {"Open Pse", [&] { frame->command(Command::OpenPse)->trigger(); }, "stand.pse",
         poses.path()},
        {"Set after Open Pse",
         [&] { QTest::mouseClick(motion->button("Set"), Qt::LeftButton); },
         {},
         poses.path()},
    };
    for (const Step& step : steps) {
        const QByteArray name(step.name);
        DialogLook look(step.dialogName);
        step.run();
        QVERIFY2(look.seen, name);
        QVERIFY2(look.folder == step.opensIn, name + ": " + look.folder.toUtf8());
        QVERIFY2(look.typed.isEmpty(), name + ": " + look.typed.toUtf8());
    }
    QCOMPARE(motion->rootLabel()->text(), unset);
    QCOMPARE(frame->document()->PseFileName, std::string("stand.pse"));
}

QTEST_MAIN(MotionRootTest)
#include "motion_root_test.moc"
