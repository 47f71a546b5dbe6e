// The batch commands that load keyframe files as the current motion (Make Mtns from Kfms, and
// the view's F8 that installs a folder of motions) first offer to save an edited motion, as Open
// Kfm does: Yes saves it and the batch goes on with the saved file, No goes on with the files as
// they are, and a cancelled folder browser runs nothing and leaves the edited motion open; once
// the batch loaded motions, nothing edited is left to offer.
#include "motion/KfmFile.h"
#include "support/DrivenProgram.h"

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

const char* const SaveKfmOffer = "Motion seems edited. Save Kfm?";
const char* const MtnFolderQuestion =
    "Do you Save Mtn Files in Mtn Folder?\n[Yes]: in Mtn Folder\n[No ]: in Kfm/TmpMtn Folder";

int intervalAfterFirst(const std::string& kfm) {
    const KfmFile file = readKfm(DrivenProgram::contents(kfm));
    return file.keyframes.size() > 1 ? file.keyframes[1].intervalBefore : -1;
}

} // namespace

class BatchOffersTest : public QObject {
    Q_OBJECT
private slots:
    void aBatchThatLoadsMotionsOffersToSaveTheEditedOneFirst();
};

// The motion root is the test's folder; the motion robot/Kfm/walk.kfm has three poses in
// robot/Pse with intervals 10 and 10. The user types 25 into the first interval, then runs the
// command.
void BatchOffersTest::aBatchThatLoadsMotionsOffersToSaveTheEditedOneFirst() {
    QTemporaryDir root;
    const std::string base = root.path().toStdString();
    const std::string robot = base + "/robot";
    const std::string kfmFolder = robot + "/Kfm";
    const std::string installed = base + "/installed";
    const std::string kfm = kfmFolder + "/walk.kfm";
    const std::string original = DrivenProgram::putWalkBelowRoot(base);

    enum class Answer { Yes, No, CancelBrowser };
    struct Case {
        const char* name;
        bool install; // F8; else Make Mtns from Kfms
        Answer answer;
        std::vector<std::string> told;
        int onDisk;    // the first interval of walk.kfm afterwards
        int inEditor;  // and of the motion Motion Control holds
        int outputted; // of the installed copy; 0: the command wrote no motion
    };
    const std::vector<std::string> madeMtns = {
        SaveKfmOffer, MtnFolderQuestion,
        "Mtn files are generated in Mtn folder\n1 motion was converted."};
    const Case cases[] = {
        {"Make Mtns, Yes", false, Answer::Yes, madeMtns, 25, 25, 25},
        {"Make Mtns, No", false, Answer::No, madeMtns, 10, 10, 10},
        {"Make Mtns, browser cancelled", false, Answer::CancelBrowser, {SaveKfmOffer}, 10, 25, 0},
        {"F8, Yes", true, Answer::Yes, {SaveKfmOffer}, 25, 25, 25},
        {"F8, No", true, Answer::No, {SaveKfmOffer}, 10, 10, 10},
        {"F8, browser cancelled", true, Answer::CancelBrowser, {SaveKfmOffer}, 10, 25, 0},
    };
    for (const Case& c : cases) {
        const QByteArray name(c.name);
        writeFileWhole(kfm, original);
        fs::remove_all(robot + "/Mtn");
        fs::remove_all(installed);
        fs::create_directory(installed);
        DrivenProgram program(base);
        QVERIFY2(program.frame, name);
        program.openKfm(kfm);
        program.typeInterval(0, "25");
        QVERIFY2(program.motion()->GetInterval(0) == 25 && MotionEdited == 1, name);

        program.prompter.clear();
        program.prompter.answers = {c.answer == Answer::Yes, true};
        if (c.answer == Answer::Yes)
            program.prompter.files = {kfm};
        if (c.answer != Answer::CancelBrowser)
            program.prompter.folders =
                c.install ? std::deque<std::optional<std::string>>{kfmFolder, installed}
                          : std::deque<std::optional<std::string>>{kfmFolder};
        if (c.install)
            QTest::keyClick(program.frame->view(), Qt::Key_F8);
        else
            program.trigger(Command::MakeMtnsFromKfms);

        QVERIFY2(program.prompter.texts() == c.told, name);
        QVERIFY2(intervalAfterFirst(kfm) == c.onDisk, name);
        QVERIFY2(program.motion()->GetInterval(0) == c.inEditor, name);
        const std::string output =
            c.install ? installed + "/Kfm/walk.kfm" : robot + "/Mtn/a_walk.mtn";
        QVERIFY2(fs::exists(output) == (c.outputted != 0), name);
        if (c.install && c.outputted)
            QVERIFY2(intervalAfterFirst(output) == c.outputted, name);

        // A batch that loaded motions replaced the edited one: Exit has nothing to offer. One
        // that ran nothing left the edit open, and Exit still offers it.
        program.prompter.clear();
        program.prompter.answers = {false};
        program.trigger(Command::Exit);
        QVERIFY2(!program.frame->isVisible(), name);
        QVERIFY2(program.prompter.texts() == (c.answer == Answer::CancelBrowser
                                                  ? std::vector<std::string>{SaveKfmOffer}
                                                  : std::vector<std::string>{}),
                 name);
    }
}

QTEST_MAIN(BatchOffersTest)
#include "batch_offers_test.moc"
