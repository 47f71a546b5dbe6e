// Save Motion Movie on the running view: a 1,200-frame motion (200 movie frames) with the
// view at 440 x 480, uncompressed and with Motion JPEG, against the same 200 frames only made
// current, drawn and read back. The difference is the encoding's share; movie_bench times the
// encoders alone. Run under Xvfb: xvfb-run -a build/bench/motion_movie_bench
#include "BenchSupport.h"
#include "app/CMainFrame.h"
#include "panels/rkMotionDialog.h"
#include "platform/CompressorDialog.h"
#include "platform/WholeFileWriting.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "view/CTarvikView.h"
#include "view/MotionMovie.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int ViewWidth = 440;
constexpr int ViewHeight = 480;
constexpr int LastFrame = 1199;
constexpr int MovieFrames = LastFrame / MovieFrameStep + 1;

// The main window with its view at the benchmark's size and a motion of two keyframes, a leg
// and the body turning across the 1,200 frames.
struct MovieSetUp {
    MemorySettings settings;
    RecordingPrompter prompter;
    QTemporaryDir folder;
    std::unique_ptr<CMainFrame> frame;

    bool open() {
        settings.setInt("4000MOTION_ROOT", "UseMOTION_ROOT", 0);
        frame = std::make_unique<CMainFrame>(settings, prompter, TARVIK_DATA_DIR);
        frame->show();
        CTarvikView* view = frame->view();
        waitForScene(*view);
        frame->resize(frame->size() + QSize(ViewWidth, ViewHeight) - view->size());
        for (int i = 0; i < 20 && view->size() != QSize(ViewWidth, ViewHeight); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (view->size() != QSize(ViewWidth, ViewHeight) || !view->motionDialog())
            return false;
        rkMotionDialog* motion = view->motionDialog();
        motion->OnDeleteAll();
        const char* const poses[] = {"0 0 0 0 0 0\n1\n/r2/c1-Joint2:21 ,\n10.000000\n",
                                     "0 0 90 0 0 0\n1\n/r2/c1-Joint2:21 ,\n70.000000\n"};
        for (int k = 0; k < 2; ++k) {
            const std::string path = folder.filePath(QString("p%1.pse").arg(k)).toStdString();
            if (!writeFileWhole(path, std::string("#VELDKPF V1.2\n") + poses[k]))
                return false;
            if (k > 0)
                motion->SetLastInterval(LastFrame - 1);
            motion->AppendPose(path);
        }
        motion->RebuildFrames();
        return view->lastFrameIndex() == LastFrame;
    }
};

void BM_MotionMovie(benchmark::State& state, const char* label) {
    MovieSetUp setUp;
    if (!setUp.open()) {
        state.SkipWithError("the view or the motion could not be made");
        return;
    }
    CTarvikView* view = setUp.frame->view();
    view->compressorChooser().answer = [label](CompressorDialog& dialog) {
        const auto found = dialog.encoderList()->findItems(label, Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        dialog.encoderList()->setCurrentItem(found.front());
        return true;
    };
    const std::string path = setUp.folder.filePath("motion.avi").toStdString();
    for (auto _ : state) {
        setUp.prompter.files = {path};
        view->OnSaveMotionMovie();
        if (!setUp.prompter.texts().empty()) {
            state.SkipWithError(setUp.prompter.texts().front().c_str());
            break;
        }
    }
    state.counters["per_frame"] = benchmark::Counter(
        MovieFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same frames made current, drawn and read back, without a movie.
void BM_MovieFramesDrawnOnly(benchmark::State& state) {
    MovieSetUp setUp;
    if (!setUp.open()) {
        state.SkipWithError("the view or the motion could not be made");
        return;
    }
    CTarvikView* view = setUp.frame->view();
    std::vector<std::uint8_t> rgb(3 * ViewWidth * ViewHeight);
    for (auto _ : state)
        for (int frame = 0; frame <= LastFrame; frame += MovieFrameStep) {
            view->SetFrame(frame);
            view->RenderScene();
            view->readFramePixels(rgb);
        }
    state.counters["per_frame"] = benchmark::Counter(
        MovieFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_MovieFramesDrawnOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MotionMovie, uncompressed, "Full Frames (Uncompressed)")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_MotionMovie, motion_jpeg, "Motion JPEG")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
