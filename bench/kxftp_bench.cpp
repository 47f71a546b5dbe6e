// "Send Files" of one motion archive to the test robot over loopback, through the whole robot
// session: the upload's rate, and how much the process's peak memory grew while it ran (the
// file goes out in blocks, so a larger file must not need more).
#include "BenchSupport.h"
#include "link/RobotSession.h"
#include "support/MemorySettings.h"
#include "support/QuietPrompter.h"
#include "support/TestRobot.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <string>

namespace {

class BenchHost : public RobotSessionHost {
public:
    std::string robotAddressText() const override { return "127.0.0.1"; }
    UploadChoices uploadChoices() const override { return choices; }
    void setLog(std::string) override {}
    void appendLog(const std::string&) override {}
    void setStatus(std::string) override {}
    void buttonsChanged() override {}
    UploadChoices choices{};
};

// The process's peak resident size so far, in KiB.
long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key)
        if (key == "VmHWM:" && status >> value)
            return value;
    return 0;
}

bool waitFor(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void UploadArchive(benchmark::State& state) {
    const qint64 size = state.range(0) * 1024 * 1024;
    QTemporaryDir folder;
    const QString path = folder.filePath("NETMTN.VDA");
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return state.SkipWithError("cannot write the archive");
        const QByteArray block(1 << 20, '\x5A');
        for (qint64 written = 0; written < size; written += block.size())
            out.write(block);
    }
    RobotScript script;
    script.connectBack = {VersionServiceID, FileTransferServiceID, CommandServiceID};
    script.files.keepBytes = false;
    script.lifetimeMs = 600000;
    TestRobot robot(script);
    MemorySettings settings;
    QuietPrompter prompter;
    BenchHost host;
    host.choices[session::MotionArchive] = {true, path.toStdString()};
    RobotSession link(host, settings, prompter);
    if (!robot.listen())
        return state.SkipWithError("cannot listen");
    link.setServiceManagerPort(robot.port());
    link.OnConnectButton();
    if (!waitFor([&] { return link.connected() && link.sendFilesEnabled(); }, 5000))
        return state.SkipWithError("no session");

    const long peakBefore = peakResidentKiB();
    for (auto _ : state) {
        link.OnSendFilesButton();
        if (!waitFor([&] { return link.sendFilesEnabled(); }, 60000))
            return state.SkipWithError("upload did not finish");
    }
    const auto& files = robot.record.files.files;
    if (files.empty() || files.back().size != static_cast<std::uint64_t>(size))
        return state.SkipWithError("the robot did not receive the whole file");
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["peakGrowthKiB"] = static_cast<double>(peakResidentKiB() - peakBefore);
}
// 16 and 64 MB: the peak memory's growth must not follow the file's size.
BENCHMARK(UploadArchive)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks<QCoreApplication>(argc, argv);
}
