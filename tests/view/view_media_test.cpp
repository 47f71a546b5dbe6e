// The File menu's screen image, motion movie, ball and camera paths on the running view: the
// files read back as a viewer and a player would, the pixels against the view's own frames.
#include "app/CMainFrame.h"
#include "model/Timelines.h"
#include "motion/CTarvikDoc.h"
#include "panels/rkMotionDialog.h"
#include "platform/CompressorDialog.h"
#include "platform/DibRows.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"
#include "support/ByteText.h"
#include "support/MainFrameWindows.h"
#include "support/MemorySettings.h"
#include "support/MovieReadBack.h"
#include "support/RecordingPrompter.h"
#include "view/CTarvikView.h"
#include "view/DisplayValues.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The view's picture as the widget hands it out, turned into bottom-up rows of blue, green,
// red padded to four bytes: what a BMP and a full-frame movie frame hold.
std::vector<std::uint8_t> dibOfView(CTarvikView& view) {
    // grabFramebuffer gives the rows top first, and RGB888 lays each pixel out as red, green, blue
    // bytes. Copying only 3 * width bytes per line skips any padding QImage keeps at a line's end.
    const QImage image = view.grabFramebuffer().convertToFormat(QImage::Format_RGB888);
    std::vector<std::uint8_t> rgb;
    // Walking from the last row up yields the bottom-up order a BMP stores.
    for (int row = image.height() - 1; row >= 0; --row) {
        const uchar* line = image.constScanLine(row);
        rgb.insert(rgb.end(), line, line + 3 * image.width());
    }
    // Sized for padded rows; packDibRows fills it from the unpadded rows gathered above.
    std::vector<std::uint8_t> dib(dibRowBytes(image.width()) *
                                  static_cast<std::size_t>(image.height()));
    packDibRows(rgb, image.width(), image.height(), dib);
    return dib;
}

// Motion Control's Save Kfm is what tells the window a motion is loaded.
void saveMotion(CMainFrame& frame, RecordingPrompter& prompter, const QTemporaryDir& folder) {
    // The Save dialog is answered with motion.kfm in the test folder. The prompter is cleared
    // afterwards so this path is not offered to a later prompt.
    prompter.files = {folder.filePath("motion.kfm").toStdString()};
    QTest::mouseClick(frame.view()->motionDialog()->button("Save"), Qt::LeftButton);
    prompter.clear();
}

// Two keyframes, the left front leg's first joint from 10 to 70 degrees and the body's yaw
// from 0 to 40, with `inBetween` frames between them: the last frame is inBetween + 1.
void buildMotion(CTarvikView& view, const QTemporaryDir& folder, int inBetween) {
    rkMotionDialog* motion = view.motionDialog();
    // Starts from no keyframes, so whatever the window opened with adds no frames.
    motion->OnDeleteAll();
    const char* const values[] = {"10.000000", "70.000000"};
    const char* const yaws[] = {"0", "40"};
    for (int k = 0; k < 2; ++k) {
        const std::string path = folder.filePath(QString("p%1.pse").arg(k)).toStdString();
        // The two pose files differ only in the yaw field and in the joint's value.
        QVERIFY(writeFileWhole(path, std::string("#VELDKPF V1.2\n0 0 ") + yaws[k] +
                                         " 0 0 0\n1\n/r2/c1-Joint2:21 ,\n" + values[k] + "\n"));
        // Only the second pose gets an interval, the count of frames between it and the first:
        // inBetween 11 puts the second keyframe on frame 12.
        if (k > 0)
            motion->SetLastInterval(inBetween);
        motion->AppendPose(path);
    }
    // Frames are rebuilt once both poses are in, so lastFrameIndex is inBetween + 1 afterwards.
    motion->RebuildFrames();
}

void chooseRow(CTarvikView& view, const QString& label, bool accept = true) {
    // Runs when the window shows its compressor dialog. The row with exactly this label is
    // selected if present, and the return value decides between going on (true) and cancelling
    // (false).
    view.compressorChooser().answer = [label, accept](CompressorDialog& dialog) {
        const auto found = dialog.encoderList()->findItems(label, Qt::MatchExactly);
        if (!found.isEmpty())
            dialog.encoderList()->setCurrentItem(found.front());
        return accept;
    };
}

} // namespace

// Every test gets a new main window and a new temporary folder, built in init and dropped in
// cleanup.
class ViewMediaTest : public QObject {
    Q_OBJECT
private:
    MemorySettings settings_;
    RecordingPrompter prompter_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<QTemporaryDir> folder_;

    CTarvikView& view() { return *frame_->view(); }
    QAction* command(Command c) { return frame_->command(c); }

private slots:
    void init() {
        settings_.values.clear();
        // The settings are emptied, then UseMOTION_ROOT is set to 0, all before the window is
        // opened and reads them.
        settings_.setInt("4000MOTION_ROOT", "UseMOTION_ROOT", 0);
        prompter_.clear();
        frame_ = openMainFrame(settings_, prompter_);
        QVERIFY(frame_);
        // Waits up to 5 seconds for the first scene, so no test starts before the view has drawn.
        QTRY_VERIFY_WITH_TIMEOUT(view().scenesDrawn() > 0, 5000);
        folder_ = std::make_unique<QTemporaryDir>();
    }

    void cleanup() {
        // The window goes before the folder; destroying the folder removes the files the test
        // wrote.
        frame_.reset();
        folder_.reset();
    }

    void screenImageIsTheViewsLastFrame() {
        // The first scene after start-up differs from the next in a few pixels; the picture is
        // compared with a later one, so both are drawn from settled state.
        view().RenderScene();
        view().RenderScene();
        const int drawn = view().scenesDrawn();
        const std::string path = folder_->filePath("shot.bmp").toStdString();
        prompter_.files = {path};
        command(Command::SaveScreenImage)->trigger();
        // Saving the image draws no new scene, so the file holds the frame drawn last.
        QCOMPARE(view().scenesDrawn(), drawn);
        QVERIFY(prompter_.texts().empty());

        std::string bmp;
        QVERIFY(readFileWhole(path, bmp));
        const QSize size = view().framePixelSize();
        QCOMPARE(size, view().size()); // one pixel a point under Xvfb
        // Rows are padded to four bytes: a width of 101 gives 303 bytes, rounded up to 304. The
        // file is a 54-byte header plus the rows; the header holds the file size at offset 2, the
        // width at 18 and the height at 22.
        const std::size_t rowBytes = (3 * static_cast<std::size_t>(size.width()) + 3) / 4 * 4;
        QCOMPARE(std::size_t{readLe32(bmp, 2)},
                 54 + rowBytes * static_cast<std::size_t>(size.height()));
        QCOMPARE(bmp.size(), std::size_t{readLe32(bmp, 2)});
        QCOMPARE(int(readLe32(bmp, 18)), size.width());
        QCOMPARE(int(readLe32(bmp, 22)), size.height());
        const std::vector<std::uint8_t> expected = dibOfView(view());
        // The pixels after the header match the view's own frame byte for byte.
        QVERIFY(std::equal(expected.begin(), expected.end(),
                           reinterpret_cast<const std::uint8_t*>(bmp.data()) + 54));
        // The chosen folder is stored under ImageFilePath with a trailing slash.
        QCOMPARE(settings_.getString("4000FILE", "ImageFilePath", ""),
                 folder_->path().toStdString() + "/");
    }

    void movieCommandFollowsTheLoadedMotion() {
        // The command stays disabled until saving a motion marks one as loaded.
        QVERIFY(!command(Command::SaveMotionMovie)->isEnabled());
        saveMotion(*frame_, prompter_, *folder_);
        QVERIFY(command(Command::SaveMotionMovie)->isEnabled());
    }

    // Last frames 12 and 13 both give three movie frames, 0, 6 and 12, so a last frame that is not
    // a multiple of six is left out.
    void fullFrameMovieHoldsEverySixthFrameAsDrawn_data() {
        QTest::addColumn<int>("inBetween");
        QTest::newRow("last frame 12") << 11;
        QTest::newRow("last frame 13") << 12;
    }
    void fullFrameMovieHoldsEverySixthFrameAsDrawn() {
        QFETCH(int, inBetween);
        buildMotion(view(), *folder_, inBetween);
        QCOMPARE(view().lastFrameIndex(), inBetween + 1);
        saveMotion(*frame_, prompter_, *folder_);
        // The uncompressed row keeps the frames byte for byte, which the pixel comparison below
        // needs.
        chooseRow(view(), "Full Frames (Uncompressed)");
        const std::string path = folder_->filePath("walk.avi").toStdString();
        prompter_.files = {path};
        command(Command::SaveMotionMovie)->trigger();
        QVERIFY(prompter_.texts().empty());
        // The frame shown before the export is shown again after it.
        QCOMPARE(CurrentFrame, 0);
        QCOMPARE(settings_.getString("4000FILE", "AnimFilePath", ""),
                 folder_->path().toStdString() + "/");

        const MovieReadBack movie = readMovieBack(path);
        QVERIFY(movie.opened);
        QCOMPARE(movie.codec, AV_CODEC_ID_RAWVIDEO);
        const QSize size = view().framePixelSize();
        QCOMPARE(movie.width, size.width());
        QCOMPARE(movie.height, size.height());
        // The movie plays at 10 frames a second.
        QCOMPARE(movie.rate.num, 10);
        QCOMPARE(movie.rate.den, 1);
        QCOMPARE(movie.packets.size(), std::size_t{3});
        const int frames[] = {0, 6, 12};
        // Each packet is compared with the view redrawn at the motion frame it stands for, in the
        // bottom-up padded layout of dibOfView.
        for (std::size_t k = 0; k < 3; ++k) {
            view().SetFrame(frames[k]);
            view().RenderScene();
            QVERIFY2(movie.packets[k] == dibOfView(view()),
                     qPrintable(QString("movie frame %1").arg(k)));
        }
        QVERIFY(movie.packets[0] != movie.packets[2]); // the robot moved
    }

    // Motion JPEG is lossy, so only the codec, size, rate and packet count are checked, not the
    // pixels.
    void motionJpegMovieReadsBack() {
        buildMotion(view(), *folder_, 11);
        saveMotion(*frame_, prompter_, *folder_);
        chooseRow(view(), "Motion JPEG");
        const std::string path = folder_->filePath("walk.avi").toStdString();
        prompter_.files = {path};
        command(Command::SaveMotionMovie)->trigger();
        QVERIFY(prompter_.texts().empty());
        const MovieReadBack movie = readMovieBack(path);
        QVERIFY(movie.opened);
        QCOMPARE(movie.codec, AV_CODEC_ID_MJPEG);
        QCOMPARE(movie.width, view().framePixelSize().width());
        QCOMPARE(movie.height, view().framePixelSize().height());
        QCOMPARE(movie.rate.num, 10);
        QCOMPARE(movie.packets.size(), std::size_t{3});
    }

    void cancelledChooserCreatesNoFile() {
        buildMotion(view(), *folder_, 11);
        saveMotion(*frame_, prompter_, *folder_);
        // The chooser is cancelled. A warning names the failure, and neither the movie nor any
        // .avi or .tmp file is left in the folder.
        chooseRow(view(), "Full Frames (Uncompressed)", false);
        const std::string path = folder_->filePath("walk.avi").toStdString();
        prompter_.files = {path};
        command(Command::SaveMotionMovie)->trigger();
        QCOMPARE(prompter_.texts(), std::vector<std::string>{"Can't Choose Compress method"});
        QCOMPARE(prompter_.entries.back().icon, MessageIcon::Warning);
        QVERIFY(!std::filesystem::exists(path));
        for (const auto& entry : std::filesystem::directory_iterator(folder_->path().toStdString()))
            QVERIFY2(entry.path().extension() != ".avi" &&
                         entry.path().filename().string().find(".tmp") == std::string::npos,
                     entry.path().c_str());
    }

    void movieThatCannotBeCreatedSaysSoAndLeavesTheFrame() {
        buildMotion(view(), *folder_, 11);
        saveMotion(*frame_, prompter_, *folder_);
        view().SetFrame(3);
        chooseRow(view(), "Full Frames (Uncompressed)");
        // The folder `missing` does not exist, so opening the file fails with ENOENT. The system's
        // text is shown first, then the window's own, and the shown frame stays 3.
        prompter_.files = {folder_->filePath("missing/walk.avi").toStdString()};
        command(Command::SaveMotionMovie)->trigger();
        QCOMPARE(prompter_.texts(),
                 (std::vector<std::string>{std::strerror(ENOENT), "Can't Open AVI File"}));
        QCOMPARE(prompter_.entries.back().icon, MessageIcon::Warning);
        QCOMPARE(CurrentFrame, 3);
    }

    void ballPathShowsTheBallWithoutDrawing() {
        const std::string path = folder_->filePath("ball.txt").toStdString();
        // The ball path is written straight to disk before the command opens it.
        QVERIFY(writeFileWhole(path, "0.5 0.25 1 0.2\n1\n0 0 0\n1\n2 4 6\n"));
        const int drawn = view().scenesDrawn();
        prompter_.files = {path};
        command(Command::OpenBallMotion)->trigger();
        QVERIFY(prompter_.texts().empty());
        QCOMPARE(view().scenesDrawn(), drawn);
        QCOMPARE(BallLoaded, 1);
        QCOMPARE(BallShown, 1);
        // One in-between frame: half way at entry 1, the end held from entry 2.
        QCOMPARE(BallTimeline[1].y, 2.0f);
        // The last timeline entry holds the end point's z, 6.
        QCOMPARE(BallTimeline[MaxFrames - 1].z, 6.0f);
        QCOMPARE(settings_.getString("4000FILE", "BallFilePath", ""),
                 folder_->path().toStdString() + "/");
    }

    void cameraPathStartsFromFrameZeroAndMovesTheCameraWithTheFrame() {
        buildMotion(view(), *folder_, 11);
        // Frame 5 is set first, so the test can see that loading the path puts the view back on
        // frame 0.
        view().SetFrame(5);
        const std::string path = folder_->filePath("camera.txt").toStdString();
        QVERIFY(writeFileWhole(path, "1\n0 1 10 0 0\n3\n4 1 10 8 -8\n"));
        const int drawn = view().scenesDrawn();
        prompter_.files = {path};
        command(Command::OpenCameraMotion)->trigger();
        QVERIFY(prompter_.texts().empty());
        QCOMPARE(view().scenesDrawn(), drawn);
        QCOMPARE(CurrentFrame, 0);
        QCOMPARE(CameraMotionLoaded, 1);
        // The expected 2 and -4 are the midpoints of 0 to 4 and 0 to -8 in the path file.
        view().SetFrame(2);
        QCOMPARE(view().camera().eyeX, 2.0f);
        QCOMPARE(view().camera().rotationY, -4.0f);
        // Half way along the segment; the status line follows the camera as a drag's does.
        QCOMPARE(frame_->statusText(),
                 QString("Eye x:2.0000 y:1.0000 z:10.0000  Rot x:4.0000 y:-4.0000"));
        // The camera file's folder is stored under CameraFilePath, as the image, movie and ball
        // folders are under their own keys.
        QCOMPARE(settings_.getString("4000FILE", "CameraFilePath", ""),
                 folder_->path().toStdString() + "/");
    }
};

QTEST_MAIN(ViewMediaTest)
#include "view_media_test.moc"
