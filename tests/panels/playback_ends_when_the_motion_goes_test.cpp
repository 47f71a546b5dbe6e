// A looped playback ends as soon as the motion it plays is emptied or replaced, and the main
// window closes while it plays: nothing is left playing a motion that is gone, or holding a
// window the user closed.
#include "support/DrivenProgram.h"

#include <QTimer>

#include <functional>

namespace {

// How long after the command the playback is looked at.
constexpr int SettleMilliseconds = 300;

} // namespace

class PlaybackEndsWhenTheMotionGoesTest : public QObject {
    Q_OBJECT
private slots:
    void aCommandThatEmptiesReplacesOrClosesEndsTheLoopedPlayback();
};

// The motion root is the test's folder; robot/Kfm/walk.kfm has three poses. "loop" is ticked
// and PLAY clicked; while the motion plays the user runs the command.
void PlaybackEndsWhenTheMotionGoesTest::aCommandThatEmptiesReplacesOrClosesEndsTheLoopedPlayback() {
    QTemporaryDir root;
    const std::string base = root.path().toStdString();
    DrivenProgram::putWalkBelowRoot(base);
    const std::string kfm = base + "/robot/Kfm/walk.kfm";

    struct Case {
        const char* name;
        std::function<void(DrivenProgram&)> run;
        int keyframesLeft;
        bool closes;
    };
    const Case cases[] = {
        {"Delete All", [](DrivenProgram& program) { program.click("Delete All"); }, 0, false},
        {"Delete Pose of the keyframes after the first",
         [](DrivenProgram& program) {
             program.clickRow(1);
             program.clickRow(2, Qt::ShiftModifier);
             program.click("Delete Pose");
         },
         1, false},
        {"Open Kfm", [&](DrivenProgram& program) { program.openKfm(kfm); }, 3, false},
        {"a dropped keyframe file",
         [&](DrivenProgram& program) { program.frame->OnDropFiles({kfm}); }, 3, false},
        {"the close box", [](DrivenProgram& program) { program.frame->close(); }, 3, true},
        {"File > Exit", [](DrivenProgram& program) { program.trigger(Command::Exit); }, 3, true},
    };
    for (const Case& c : cases) {
        const QByteArray name(c.name);
        DrivenProgram program(base);
        QVERIFY2(program.frame, name);
        program.openKfm(kfm);
        QVERIFY2(program.motion()->GetKeyframeCount() == 3, name);
        if (!program.motion()->loopBox()->isChecked())
            QTest::mouseClick(program.motion()->loopBox(), Qt::LeftButton);
        program.prompter.clear();

        bool ran = false;
        bool looked = false;
        bool playingAfter = false;
        QTimer::singleShot(SettleMilliseconds, [&] {
            QVERIFY(program.frame->view()->isPlaying());
            c.run(program);
            ran = true;
            QTimer::singleShot(SettleMilliseconds, [&] {
                playingAfter = program.frame->view()->isPlaying();
                looked = true;
                // Unticking the loop is the one way out of a playback nothing else ends.
                if (playingAfter)
                    program.motion()->loopBox()->setChecked(false);
            });
        });
        // Returns when the playback ends.
        program.click("PLAY");
        QTRY_VERIFY2_WITH_TIMEOUT(looked, name, 10000);
        QVERIFY2(ran, name);
        QVERIFY2(!playingAfter, name);
        QVERIFY2(program.prompter.texts().empty(), name);
        QVERIFY2(program.frame->isVisible() == !c.closes, name);
        if (c.closes)
            continue;
        rkMotionDialog* motion = program.motion();
        QVERIFY2(motion->GetKeyframeCount() == c.keyframesLeft, name);
        // Play is offered only where there is a motion to play.
        QVERIFY2(motion->button("PLAY")->isEnabled() == (c.keyframesLeft > 0), name);
        QVERIFY2(program.frame->command(Command::Exit)->isEnabled(), name);
        program.trigger(Command::Exit);
        QVERIFY2(!program.frame->isVisible(), name);
    }
}

QTEST_MAIN(PlaybackEndsWhenTheMotionGoesTest)
#include "playback_ends_when_the_motion_goes_test.moc"
