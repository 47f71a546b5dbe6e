// The real sound layer: MIDI through FluidSynth rendered to a file, wave files through Qt
// Multimedia, failures answered with a text and never a crash or a hang.
#include "platform/FluidSynthSound.h"
#include "platform/QtWaveSound.h"
#include "platform/SystemSoundDevice.h"

#include "content/LedMidi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// QVERIFY returns from this helper, not from the test, so a failed open is recorded and the test
// then goes on with no file written.
void writeBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Silence until 2,000 ms at 250,000 us a quarter (tick 3,840), then a note of 250 ms.
std::string lateNote() {
    // At 480 ticks a quarter (file(480)), 3,840 ticks is eight quarters of 250 ms, which is 2,000
    // ms; the note then lasts 480 ticks, one quarter of 250 ms.
    return LedMidi()
        .tempo(0, 250000)
        .at(0, {0xC0, 0})
        .noteOn(3840, 60, 120)
        .noteOff(480, 60)
        .end(0)
        .file(480);
}

// The loudest of the 16-bit samples in a raw file.
int loudestSample(const QString& path) {
    QFile file(path);
    // An unreadable file gives -1, so the caller's "> 500" check fails rather than passes.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    int loudest = 0;
    // Samples are read as little-endian pairs, low byte first; the i + 1 bound drops an odd
    // trailing byte.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(
            static_cast<std::uint8_t>(bytes[i]) | (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        // Widening to int before abs lets -32768 become 32768 without overflowing a 16-bit value.
        loudest = std::max(loudest, std::abs(int{sample}));
    }
    return loudest;
}

// A 16-bit mono wave file of 8,000 samples a second holding `samples` of a square wave.
std::string waveFile(int samples) {
    // Writes the lowest `size` bytes of value, low byte first, which is the byte order RIFF fields
    // use.
    auto le = [](std::uint32_t value, int size) {
        std::string bytes;
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    std::string data;
    for (int i = 0; i < samples; ++i)
        data += le((i / 10) % 2 ? 8000 : static_cast<std::uint16_t>(-8000), 2);
    // 36 is the header after the size field: "WAVE" (4), the fmt header (8), its body (16) and the
    // data header (8). The fmt body gives PCM format 1, one channel, 8,000 Hz, 16,000 bytes a
    // second (8,000 × 2 bytes), 2-byte frames and 16 bits.
    return "RIFF" + le(36 + static_cast<std::uint32_t>(data.size()), 4) + "WAVEfmt " + le(16, 4) +
           le(1, 2) + le(1, 2) + le(8000, 4) + le(16000, 4) + le(2, 2) + le(16, 2) + "data" +
           le(static_cast<std::uint32_t>(data.size()), 4) + data;
}

} // namespace

class SoundDeviceTest : public QObject {
    Q_OBJECT
private slots:
    void midiPlayedFromAStartTimeIsHeard() {
        QTemporaryDir folder;
        const QString midi = folder.filePath("late.mid");
        const QString rendered = folder.filePath("out.raw");
        writeBytes(midi, lateNote());
        {
            FluidSynthSound sound({"file", rendered.toStdString()});
            const SoundResult opened = sound.open(midi.toStdString());
            QVERIFY2(opened.ok, opened.error.c_str());
            // Playing from 2,000 ms starts right where the note begins.
            QVERIFY(sound.play(2000));
            // The file driver renders in real time: from the start the note would come only
            // after two seconds, so sound within 700 ms shows the player was moved on.
            QTest::qWait(700);
            QVERIFY(sound.stop());
            QVERIFY(sound.close());
        }
        // Silence stays near zero, so a peak above 500 shows the note was rendered.
        QVERIFY(loudestSample(rendered) > 500);
    }

    // Calls are refused out of order: play before open, a second open while one is already open,
    // and a second close, which also returns a text.
    void midiSteps() {
        QTemporaryDir folder;
        const QString midi = folder.filePath("late.mid");
        writeBytes(midi, lateNote());
        // The file driver renders to a file, so the test needs no sound hardware.
        SystemSoundDevice device({"file", folder.filePath("out.raw").toStdString()});
        QVERIFY(!device.play(SoundKind::Midi, 0));
        QVERIFY(device.open(SoundKind::Midi, midi.toStdString()));
        QVERIFY(!device.open(SoundKind::Midi, midi.toStdString()));
        QVERIFY(device.setTimeFormat(SoundKind::Midi, SoundTimeFormat::Milliseconds));
        QVERIFY(device.play(SoundKind::Midi, 0));
        QVERIFY(device.stop(SoundKind::Midi));
        QVERIFY(device.close(SoundKind::Midi));
        const SoundResult again = device.close(SoundKind::Midi);
        QVERIFY(!again.ok);
        QVERIFY(!again.error.empty());
    }

    void midiOpenRefusesWhatIsNoMidiFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("create");
        QTest::newRow("missing") << "missing.mid" << false;
        // Wave bytes under a .mid name show that the contents, not the name, decide whether a file
        // is refused.
        QTest::newRow("wave bytes") << "bark.mid" << true;
    }
    void midiOpenRefusesWhatIsNoMidiFile() {
        QFETCH(QString, name);
        QFETCH(bool, create);
        QTemporaryDir folder;
        if (create)
            writeBytes(folder.filePath(name), waveFile(100));
        FluidSynthSound sound({"file", folder.filePath("out.raw").toStdString()});
        const SoundResult opened = sound.open(folder.filePath(name).toStdString());
        QVERIFY(!opened.ok);
        QVERIFY(!opened.error.empty());
        // A failed open leaves the player closed, so later steps see no half-open file.
        QVERIFY(!sound.isOpen());
    }

    void waveAnswersWithOrWithoutSoundOutput() {
        QTemporaryDir folder;
        const QString wave = folder.filePath("bark.wav");
        writeBytes(wave, waveFile(1600));
        SystemSoundDevice device;
        QElapsedTimer clock;
        clock.start();
        const SoundResult opened = device.open(SoundKind::Wave, wave.toStdString());
        // Which outcome counts as passing depends on whether the system has a sound output;
        // without one, every step after the failed open refuses.
        if (!QtWaveSound::hasSoundOutput()) {
            QVERIFY(!opened.ok);
            QVERIFY(!opened.error.empty());
            QVERIFY(!device.play(SoundKind::Wave, 160));
            QVERIFY(!device.stop(SoundKind::Wave));
            QVERIFY(!device.close(SoundKind::Wave));
        } else {
            QVERIFY2(opened.ok, opened.error.c_str());
            QVERIFY(device.play(SoundKind::Wave, 160));
            QTest::qWait(50);
            QVERIFY(device.stop(SoundKind::Wave));
            QVERIFY(device.close(SoundKind::Wave));
        }
        // Ten seconds bounds the whole exchange, so a hang fails the test instead of stalling it.
        QVERIFY(clock.elapsed() < 10000);
        // The program goes on: events are still dispatched.
        bool ran = false;
        // A zero-delay timer runs only when events are dispatched; QTRY_VERIFY keeps the event
        // loop turning until its timeout.
        QTimer::singleShot(0, [&ran] { ran = true; });
        QTRY_VERIFY(ran);
    }

    // The system's own MIDI output may or may not exist, so either success or a refusal with a
    // text is accepted, as long as it comes within the time limit.
    void midiOnTheSystemsOutputAnswersEitherWay() {
        QTemporaryDir folder;
        const QString midi = folder.filePath("late.mid");
        writeBytes(midi, lateNote());
        SystemSoundDevice device;
        QElapsedTimer clock;
        clock.start();
        const SoundResult opened = device.open(SoundKind::Midi, midi.toStdString());
        if (opened.ok) {
            QVERIFY(device.play(SoundKind::Midi, 0));
            QVERIFY(device.stop(SoundKind::Midi));
            QVERIFY(device.close(SoundKind::Midi));
        } else {
            QVERIFY(!opened.error.empty());
            QVERIFY(!device.play(SoundKind::Midi, 0));
        }
        QVERIFY(clock.elapsed() < 10000);
    }

    void waveOpenOfAMissingFileFails() {
        QtWaveSound sound;
        const SoundResult opened = sound.open("/nonexistent/tarvik/bark.wav");
        QVERIFY(!opened.ok);
        QVERIFY(!opened.error.empty());
    }
};

int main(int argc, char** argv) {
    // qWait, timers and Qt Multimedia all run through the application's event loop, so the
    // application object is made before the tests run.
    QApplication app(argc, argv);
    SoundDeviceTest test;
    // qExec runs each private slot as a test in turn, and each _data slot feeds the slot of the
    // same name one row at a time.
    return QTest::qExec(&test, argc, argv);
}

#include "sound_device_test.moc"
