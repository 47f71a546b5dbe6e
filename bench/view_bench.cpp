// Start-up to the first drawn scene, one scene in each model mode, one pick and one drag step
// at the default window size. Run under Xvfb: xvfb-run -a build/bench/view_bench
#include "BenchSupport.h"
#include "app/CMainFrame.h"
#include "support/MemorySettings.h"
#include "support/QuietPrompter.h"
#include "view/CTarvikView.h"
#include "view/DisplayValues.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        MemorySettings settings;
        QuietPrompter prompter;
        QElapsedTimer timer;
        timer.start();
        auto frame = std::make_unique<CMainFrame>(settings, prompter, TARVIK_DATA_DIR);
        frame->show();
        if (!waitForScene(*frame->view())) {
            state.SkipWithError("no scene drawn");
            break;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        frame.reset();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The main window shown with its first scene drawn; null, with the benchmark skipped, when
// no scene came.
struct ShownFrame {
    MemorySettings settings;
    QuietPrompter prompter;
    std::unique_ptr<CMainFrame> frame;

    CTarvikView* open(benchmark::State& state, int groundMode = 3) {
        settings.setInt("PREVIEW", "GroundMode", groundMode);
        frame = std::make_unique<CMainFrame>(settings, prompter, TARVIK_DATA_DIR);
        frame->show();
        if (waitForScene(*frame->view()))
            return frame->view();
        state.SkipWithError("no scene drawn");
        return nullptr;
    }
};

void DrawOneFrame(benchmark::State& state) {
    ShownFrame shown;
    CTarvikView* view = shown.open(state, static_cast<int>(state.range(1)));
    if (!view)
        return;
    ModelType = static_cast<int>(state.range(0));
    view->RenderScene();
    for (auto _ : state)
        view->RenderScene();
    state.counters["scenes"] = view->scenesDrawn();
    ModelType = 1;
}
// Model type 0 draws boxes, 1 the low-polygon meshes; on the default textured ground, and
// without ground to tell the robot's share.
BENCHMARK(DrawOneFrame)
    ->ArgNames({"model", "ground"})
    ->Args({0, 3})
    ->Args({1, 3})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

// The selection-mode draw and the hit choice, at the middle of the view where the robot is.
void PickOnce(benchmark::State& state) {
    ShownFrame shown;
    CTarvikView* view = shown.open(state);
    if (!view)
        return;
    const QPoint middle(view->width() / 2, view->height() / 2);
    int picked = -1;
    for (auto _ : state)
        benchmark::DoNotOptimize(picked = view->pickAt(middle.x(), middle.y()));
    state.counters["picked"] = picked;
}
BENCHMARK(PickOnce)->Unit(benchmark::kMillisecond);

void sendMouse(CTarvikView& view, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    QMouseEvent event(type, QPointF(at), QPointF(view.mapToGlobal(at)), button, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

// A right-button drag of the joint under the middle of the view by 10 pixels each way in turn:
// the joint turns by 5 degrees and the scene is drawn again.
void DragStep(benchmark::State& state) {
    ShownFrame shown;
    CTarvikView* view = shown.open(state);
    if (!view)
        return;
    const QPoint middle(view->width() / 2, view->height() / 2);
    sendMouse(*view, QEvent::MouseButtonPress, Qt::RightButton, middle);
    int step = 0;
    for (auto _ : state)
        sendMouse(*view, QEvent::MouseMove, Qt::NoButton, middle + QPoint(++step % 2 ? -10 : 0, 0));
    sendMouse(*view, QEvent::MouseButtonRelease, Qt::RightButton, middle);
    state.counters["picked"] = view->navigation().pickedId();
}
BENCHMARK(DragStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
