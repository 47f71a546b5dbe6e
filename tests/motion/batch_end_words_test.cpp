// Make Mtns from Kfms (Alt+C) over a tree of keyframe files, some of whose poses are missing:
// the run ends with one box that counts the motions converted and names each that was not
// with the pose that stopped it, and its words hold for the motion files left on disk. A
// motion that can't be converted gives no box of its own.
#include "platform/Paths.h"
#include "support/DrivenProgram.h"

#include <QApplication>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

const char* const MtnFolderQuestion =
    "Do you Save Mtn Files in Mtn Folder?\n[Yes]: in Mtn Folder\n[No ]: in Kfm/TmpMtn Folder";

// Every file below the folder, relative to it.
std::set<std::string> filesBelow(const std::string& folder) {
    std::set<std::string> found;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
        if (entry.is_regular_file())
            found.insert(fs::relative(entry.path(), folder).string());
    return found;
}

std::set<std::string> sixFiles(const std::string& folder, const std::string& base) {
    std::set<std::string> names;
    for (const char* prefix : {"a_", "h_", "l_", "t_", "m_", "e_"})
        names.insert(folder + prefix + base + ".mtn");
    return names;
}

} // namespace

class BatchEndWordsTest : public QObject {
    Q_OBJECT
private slots:
    void theEndSaysWhatWasConvertedAndWhatWasNot();
};

// P/Kfm holds hop.kfm, walk.kfm and sub/trot.kfm over the poses P/Pse/p0.pse and p1.pse; the
// user presses Alt+C, chooses P/Kfm and answers Yes (the Mtn folder beside each).
void BatchEndWordsTest::theEndSaysWhatWasConvertedAndWhatWasNot() {
    struct Case {
        const char* name;
        bool poseMissing; // hop and trot name P/Pse/gone.pse as their last pose
        std::vector<std::string> toldAfterQuestion;
        std::set<std::string> written; // below P
    };
    DrivenProgram program;
    QVERIFY(program.frame);
    const std::string p = program.file("P");
    const std::string kfmFolder = p + "/Kfm";
    QVERIFY(fs::create_directories(kfmFolder + "/sub") && fs::create_directories(p + "/Pse"));
    const std::string p0 = DrivenProgram::putPose(p + "/Pse/p0.pse");
    const std::string p1 = DrivenProgram::putPose(p + "/Pse/p1.pse");
    const std::string gone = p + "/Pse/gone.pse";
    const auto putMotion = [](const std::string& path, const std::vector<std::string>& poses) {
        std::vector<KfmWriteKeyframe> keyframes;
        for (const std::string& pose : poses)
            keyframes.push_back({nativeToStored(pose), 5, {}});
        return writeFileWhole(path, writeKfm(keyframes));
    };

    std::set<std::string> all = sixFiles("Mtn/", "hop");
    all.merge(sixFiles("Mtn/", "walk"));
    all.merge(sixFiles("Kfm/Mtn/", "trot"));
    const Case cases[] = {
        {"a pose missing",
         true,
         {"1 of 3 motions were converted; their Mtn files are generated in Mtn folder.\nNot "
          "converted:\n" +
          kfmFolder + "/hop.kfm: Can't open pse file: " + gone + "\n" + kfmFolder +
          "/sub/trot.kfm: Can't open pse file: " + gone},
         sixFiles("Mtn/", "walk")},
        {"every pose there",
         false,
         {"Mtn files are generated in Mtn folder\n3 motions were converted."},
         all},
    };
    for (const Case& c : cases) {
        const QByteArray name(c.name);
        fs::remove_all(p + "/Mtn");
        fs::remove_all(kfmFolder + "/Mtn");
        const std::string last = c.poseMissing ? gone : p1;
        QVERIFY2(putMotion(kfmFolder + "/hop.kfm", {p0, last}), name);
        QVERIFY2(putMotion(kfmFolder + "/walk.kfm", {p0, p1}), name);
        QVERIFY2(putMotion(kfmFolder + "/sub/trot.kfm", {p1, last}), name);

        program.prompter.clear();
        program.prompter.folders = {kfmFolder};
        program.prompter.answers = {true};
        QApplication::setActiveWindow(program.frame.get());
        QTest::keyClick(program.frame.get(), Qt::Key_C, Qt::AltModifier);

        std::vector<std::string> told = {MtnFolderQuestion};
        told.insert(told.end(), c.toldAfterQuestion.begin(), c.toldAfterQuestion.end());
        QVERIFY2(program.prompter.texts() == told,
                 name + ": " + QByteArray::number(qsizetype(program.prompter.texts().size())) +
                     " told, the last: " + program.prompter.texts().back().c_str());
        QVERIFY2(program.prompter.entries.back().icon ==
                     (c.poseMissing ? MessageIcon::Warning : MessageIcon::Information),
                 name);
        std::set<std::string> written = filesBelow(p);
        for (const char* kept :
             {"Kfm/hop.kfm", "Kfm/walk.kfm", "Kfm/sub/trot.kfm", "Pse/p0.pse", "Pse/p1.pse"})
            written.erase(kept);
        QVERIFY2(written == c.written, name);
        // The last motion converted (walk.kfm, after sub) stays loaded.
        QVERIFY2(program.frame->windowTitle().startsWith("walk"),
                 name + ": " + program.frame->windowTitle().toUtf8());
    }
}

QTEST_MAIN(BatchEndWordsTest)
#include "batch_end_words_test.moc"
