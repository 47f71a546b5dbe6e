#pragma once
// What the benchmarks on Qt share: their main, and the wait for the view's first scene.

#include "view/CTarvikView.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

// Runs the benchmarks under an application of the given Qt class (core, GUI or widgets).
template <class Application> int runBenchmarks(int argc, char** argv) {
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Waits for the first scene that shows the robot; false after five seconds.
inline bool waitForScene(CTarvikView& view) {
    QElapsedTimer timer;
    timer.start();
    while (view.scenesDrawn() == 0 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return view.scenesDrawn() > 0;
}
