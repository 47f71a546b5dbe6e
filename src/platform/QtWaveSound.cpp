/*
 * Plays one wave file at a time through a QMediaPlayer wired to a QAudioOutput on the default
 * output device. open checks for an output device, a name Qt can hold and a regular file, then
 * loads the media before returning by running a local event loop until the player reports the
 * media loaded or invalid, reports an error, or the timeout passes. Only a successful open keeps
 * the player and output. play, stop and close each fail while nothing is open.
 */
#include "platform/QtWaveSound.h"

#include "platform/QtFileNames.h"
#include "platform/QtText.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace {

// How long opening waits for the media to load before it gives up.
constexpr int LoadTimeoutMs = 5000;

// Buffering and buffered media count as loaded, as well as fully loaded media.
bool loaded(QMediaPlayer::MediaStatus status) {
    return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
           status == QMediaPlayer::BufferingMedia;
}

} // namespace

QtWaveSound::QtWaveSound() = default;

QtWaveSound::~QtWaveSound() {
    // The player goes before the output it plays to.
    player_.reset();
    output_.reset();
}

bool QtWaveSound::hasSoundOutput() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

SoundResult QtWaveSound::open(const std::string& path) {
    if (player_)
        return SoundResult::failure("The wave device is already open");
    if (!hasSoundOutput())
        return SoundResult::failure("No sound output device is available");
    const QString file = QFile::decodeName(QByteArray::fromStdString(path));
    // Qt Multimedia opens a file by Qt's text of its name.
    if (!qtHoldsFileName(path))
        return SoundResult::failure(unreadableNameMessage(file));
    if (!QFileInfo(file).isFile())
        return SoundResult::failure("Can't open the wave file " + path);

    // Built as locals and moved into the members only at the end, so a failed open leaves the
    // object closed and frees both on return.
    auto output = std::make_unique<QAudioOutput>(QMediaDevices::defaultAudioOutput());
    auto player = std::make_unique<QMediaPlayer>();
    player->setAudioOutput(output.get());

    QEventLoop waiting;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &waiting, &QEventLoop::quit);
    // InvalidMedia ends the wait too, so a file the player can't decode does not hold the loop for
    // the whole timeout.
    QObject::connect(player.get(), &QMediaPlayer::mediaStatusChanged, &waiting,
                     [&waiting](QMediaPlayer::MediaStatus status) {
                         if (loaded(status) || status == QMediaPlayer::InvalidMedia)
                             waiting.quit();
                     });
    QObject::connect(player.get(), &QMediaPlayer::errorOccurred, &waiting, &QEventLoop::quit);
    player->setSource(QUrl::fromLocalFile(file));
    // setSource may already report the media loaded or an error; the loop then does not run, as no
    // later signal might come to quit it.
    if (!loaded(player->mediaStatus()) && player->error() == QMediaPlayer::NoError) {
        timeout.start(LoadTimeoutMs);
        waiting.exec();
    }
    if (player->error() != QMediaPlayer::NoError)
        return SoundResult::failure(toStdString(player->errorString()));
    // Reached when the timeout quit the loop while the media was still loading.
    if (!loaded(player->mediaStatus()))
        return SoundResult::failure("The wave file could not be loaded");
    output_ = std::move(output);
    player_ = std::move(player);
    return SoundResult::success();
}

SoundResult QtWaveSound::play(int fromMillisecond) {
    if (!player_)
        return SoundResult::failure("The wave device is not open");
    // Moves to the position before starting, so each play begins at `fromMillisecond`.
    player_->setPosition(fromMillisecond);
    player_->play();
    if (player_->error() != QMediaPlayer::NoError)
        return SoundResult::failure(toStdString(player_->errorString()));
    return SoundResult::success();
}

SoundResult QtWaveSound::stop() {
    if (!player_)
        return SoundResult::failure("The wave device is not open");
    player_->stop();
    return SoundResult::success();
}

SoundResult QtWaveSound::close() {
    if (!player_)
        return SoundResult::failure("The wave device is not open");
    // Like the destructor, this frees the player before the output it plays to.
    player_.reset();
    output_.reset();
    return SoundResult::success();
}
