// A pose or keyframe motion named on the command line opens at start.
#include "app/CMainFrame.h"
#include "model/rkCoordinate.h"
#include "motion/CTarvikDoc.h"
#include "motion/EditedFlags.h"
#include "platform/WholeFileWriting.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"

#include <QTemporaryDir>
#include <QtTest>

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void namedPoseOpensAsOpenPseDoes() {
        QTemporaryDir folder;
        const std::string pose = (folder.path() + "/stand.pse").toStdString();
        QVERIFY(
            writeFileWhole(pose, "#VELDKPF V1.2\n0 0 0 0 0 0\n1\n/r2/c1-Joint2:21 ,\n40.000000\n"));
        MemorySettings settings;
        RecordingPrompter prompter;
        PoseEdited = 0;
        CMainFrame frame(settings, prompter, TARVIK_DATA_DIR);
        QVERIFY(frame.OpenNamedFile(pose));
        QCOMPARE(rkCoordinate::getMotor("/r2/c1-Joint2:21"), 40.0f);
        QCOMPARE(QString::fromStdString(frame.document()->PseFileName), QString("stand.pse"));
        QCOMPARE(frame.windowTitle(), QString("stand - Tarvik"));
        QVERIFY(prompter.texts().empty());
        QVERIFY(!frame.OpenNamedFile((folder.path() + "/notes.txt").toStdString()));
    }
};

QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
