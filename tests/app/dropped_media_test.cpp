// Sound and LED files dropped on the main window reach the Contents Control panel through the
// drop routing, and Play then lights the lamps from LedTimeline and plays the sound. A dropped
// file is taken by its name's bytes, UTF-8 or not.
#include "app/CMainFrame.h"
#include "model/Timelines.h"
#include "model/rkCoordinate.h"
#include "motion/CTarvikDoc.h"
#include "motion/EditedFlags.h"
#include "motion/KfmFile.h"
#include "panels/rkContentsDialog.h"
#include "panels/rkMotionDialog.h"
#include "platform/Paths.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/RecordingSoundDevice.h"
#include "view/CTarvikView.h"
#include "view/DisplayValues.h"

#include "content/LedMidi.h"

#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// At tempo 500,000 and 480 ticks a quarter a quarter note is 31 frames and 2 tenths: note 75
// (the live lamp, channel 31) is on for frames 0-30 and off for 31-61.
std::string liveLampPattern() {
    return LedMidi().tempo(0, 500000).noteOn(0, 75, 90).noteOff(480, 75).end(480).file();
}

std::uint8_t lamp(int frame, int channel) {
    return LedTimeline[std::size_t(frame) * LedChannels + std::size_t(channel)];
}

} // namespace

class DroppedMediaTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        PoseEdited = 0;
        MotionEdited = 0;
        LedTimeline.fill(0);
        settings = std::make_unique<MemorySettings>();
        // Keyframe files here name their poses in full.
        settings->setInt("4000MOTION_ROOT", "UseMOTION_ROOT", 0);
        prompter = std::make_unique<RecordingPrompter>();
        device = std::make_unique<RecordingSoundDevice>();
        frame = std::make_unique<CMainFrame>(*settings, *prompter, TARVIK_DATA_DIR);
        // Before the window shows: the panels are made then.
        frame->view()->setSoundDevice(device.get());
        frame->move(20, 20);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        QTRY_VERIFY(frame->view()->contentsPanel());
        panel = dynamic_cast<rkContentsDialog*>(frame->view()->contentsPanel());
        QVERIFY(panel);
    }
    void cleanup() {
        frame.reset();
        MidDropIsLed = 0;
        LedTimeline.fill(0);
        // Qt's removal of the folder can't name what it can't decode.
        std::error_code ignored;
        for (const auto& entry :
             std::filesystem::directory_iterator(folder.path().toStdString(), ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }

    void aDroppedLedFileLightsTheLampsWhenPlayStarts() {
        const QString path = write("lamps.led", liveLampPattern());
        frame->OnDropFiles({path.toStdString()});
        QCOMPARE(panel->control().ledSlots().size(), std::size_t(5));
        QCOMPARE(panel->logBox()->toPlainText(), QString("LED   : lamps.led\n"));
        QCOMPARE(lamp(0, 31), std::uint8_t(0)); // nothing read before Play

        frame->view()->OnPlay();
        QTRY_VERIFY(!frame->view()->isPlaying());
        // Five slots of one file, each repeated once: the live lamp's 62 frames, then dark.
        QCOMPARE(lamp(0, 31), std::uint8_t(90));
        QCOMPARE(lamp(30, 31), std::uint8_t(90));
        QCOMPARE(lamp(31, 31), std::uint8_t(0));
        QCOMPARE(lamp(62, 31), std::uint8_t(0));
        // The file has no notes for the other lamps.
        QCOMPARE(lamp(0, 0), std::uint8_t(0));
        QVERIFY(prompter->entries.empty());
        // No sound was dropped: nothing went to the device.
        QVERIFY(device->commands.empty());
    }

    void aDroppedMidiFileIsLedDataWhileTheSwitchIsOn() {
        const QString path = write("lamps.mid", liveLampPattern());
        MidDropIsLed = 1;
        frame->OnDropFiles({path.toStdString()});
        const std::vector<LedSlot>& ledSlots = panel->control().ledSlots();
        QCOMPARE(ledSlots.size(), std::size_t(5));
        for (const LedSlot& slot : ledSlots) {
            QCOMPARE(slot.path, path.toStdString());
            QCOMPARE(slot.repeat, 1);
        }
        QVERIFY(!panel->control().soundLoaded());
        frame->view()->OnPlay();
        QTRY_VERIFY(!frame->view()->isPlaying());
        QCOMPARE(lamp(15, 31), std::uint8_t(90));
    }

    void aDroppedSoundPlaysWithTheMotionAndStopsAtItsEnd() {
        const QString path = write("bark.wav", "RIFF");
        frame->OnDropFiles({path.toStdString()});
        QCOMPARE(panel->logBox()->toPlainText(), QString("Sound : bark.wav\n"));
        frame->view()->OnPlay();
        QTRY_VERIFY(!frame->view()->isPlaying());
        QCOMPARE(device->commands,
                 (std::vector<std::string>{"open \"" + path.toStdString() +
                                               "\" type waveaudio alias wav",
                                           "play wav from 0", "stop wav", "close wav"}));
        QVERIFY(prompter->entries.empty());
    }

    void aDroppedLedFileNamedInLatin1LightsTheLamps() {
        const std::string path = folder.path().toStdString() + "/lamps\xe9.led";
        std::ofstream(path, std::ios::binary) << liveLampPattern();
        dropFileManagerUrls(fileUrl(path));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(panel->control().ledSlots().size(), std::size_t(5));
        QCOMPARE(panel->control().ledSlots().front().path, path);
        frame->view()->OnPlay();
        QTRY_VERIFY(!frame->view()->isPlaying());
        QCOMPARE(lamp(0, 31), std::uint8_t(90));
        QCOMPARE(lamp(31, 31), std::uint8_t(0));
        QVERIFY(prompter->entries.empty());
    }

    void aDroppedKeyframeFileNamedInLatin1Opens() {
        const std::string pose = folder.path().toStdString() + "/stand\xe9.pse";
        std::ofstream(pose, std::ios::binary)
            << "#VELDKPF V1.2\n0 0 0 0 0 0\n1\n/r2/c1-Joint2:21 ,\n40.000000\n";
        const std::string kfm = folder.path().toStdString() + "/caf\xe9.kfm";
        std::ofstream(kfm, std::ios::binary)
            << writeKfm({{nativeToStored(pose), 10, {}}, {nativeToStored(pose), 0, {}}});
        dropFileManagerUrls(fileUrl(kfm));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(prompter->entries.empty());
        QCOMPARE(frame->document()->KfmFileName, std::string("caf\xe9.kfm"));
        QCOMPARE(frame->view()->motionDialog()->GetLastFrameIndex(), 11);
        QCOMPARE(rkCoordinate::getMotor("/r2/c1-Joint2:21"), 40.0f);
    }

private:
    // The URL a file manager gives a local file: its name's bytes percent-encoded.
    static QByteArray fileUrl(const std::string& path) {
        return "file://" + QByteArray::fromStdString(path).toPercentEncoding("/");
    }

    // A drop from another program, as its list of URLs comes, over the view: the drag enters,
    // and the window that took it gets the drop.
    void dropFileManagerUrls(const QByteArray& urls) {
        QMimeData data;
        data.setData("text/uri-list", urls + "\r\n");
        const QPointF at(frame->view()->rect().center());
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame->view(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame->view(), &drop);
        QVERIFY(drop.isAccepted());
    }

    QString write(const QString& name, const std::string& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes.data(), qint64(bytes.size()));
        return path;
    }

    QTemporaryDir folder;
    std::unique_ptr<MemorySettings> settings;
    std::unique_ptr<RecordingPrompter> prompter;
    std::unique_ptr<RecordingSoundDevice> device;
    std::unique_ptr<CMainFrame> frame;
    rkContentsDialog* panel = nullptr;
};

QTEST_MAIN(DroppedMediaTest)
#include "dropped_media_test.moc"
