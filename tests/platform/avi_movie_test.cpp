// The movie file: read back through libavformat's demuxer and, for the headers, byte by byte.
#include "platform/AviMovieWriter.h"
#include "platform/CompressorDialog.h"
#include "platform/FileCalls.h"

#include "support/ByteText.h"
#include "support/MovieReadBack.h"

#include <QApplication>
#include <QListWidget>
#include <QListWidgetItem>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ReadBack = MovieReadBack;

ReadBack readBack(const std::string& path) {
    return readMovieBack(path);
}

// When the file cannot be opened, both iterators start at end of stream and the result is an empty
// string.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A frame whose every byte tells its frame, row, column and colour apart.
std::vector<std::uint8_t> testFrame(int width, int height, int frame) {
    // Each pixel takes three bytes, row after row. For example, frame 1, row 2, column 3, colour 1
    // gives 50 + 32 + 9 + 1 = 92. Larger sums wrap modulo 256 through the cast.
    std::vector<std::uint8_t> rgb;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            for (int colour = 0; colour < 3; ++colour)
                rgb.push_back(
                    static_cast<std::uint8_t>(frame * 50 + row * 16 + column * 3 + colour));
    return rgb;
}

// Stops at the first error from open or writeFrame and returns it. In that case the writer is
// destroyed without finish being called, and the result of finish is returned only when every
// frame went in.
MovieError writeMovie(const std::string& path, int width, int height, int frames,
                      const MovieCompression& compression) {
    AviMovieWriter writer;
    if (const MovieError error = writer.open(path, width, height, compression);
        error != MovieError::None)
        return error;
    for (int frame = 0; frame < frames; ++frame)
        if (const MovieError error = writer.writeFrame(testFrame(width, height, frame));
            error != MovieError::None)
            return error;
    return writer.finish();
}

// Only the encoder key is set; every other field keeps the struct's defaults.
MovieCompression choice(const std::string& encoder) {
    MovieCompression compression;
    compression.encoder = encoder;
    return compression;
}

// Listed and able to take the size.
bool offers(const std::vector<MovieEncoder>& encoders, const std::string& key) {
    // A key counts as offered only when it is listed and its unavailable reason is empty.
    return std::any_of(encoders.begin(), encoders.end(), [&](const MovieEncoder& encoder) {
        return encoder.key == key && encoder.unavailable.empty();
    });
}

// Counts every directory entry, subfolders included, so a leftover temporary changes the count.
std::size_t filesIn(const QString& folder) {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder.toStdString()), {}));
}

// One row a compressor listed for a 64 x 48 picture, which all of them take.
void compressorRows() {
    // Each row is named by and carries one encoder key, so a compressor added to the list gets
    // tested without changes here.
    QTest::addColumn<QString>("key");
    for (const MovieEncoder& encoder : movieEncodersFor(64, 48))
        QTest::newRow(encoder.key.c_str()) << QString::fromStdString(encoder.key);
}

} // namespace

class AviMovieTest : public QObject {
    Q_OBJECT
private slots:
    // 5 pixels take 15 bytes a row, padded to 16, so each raw packet must be 3 × 16 = 48 bytes.
    void fullFramesAreTheViewsPixels() {
        QTemporaryDir folder;
        const std::string path = folder.filePath("motion.avi").toStdString();
        // 5 pixels wide: 15 pixel bytes and one of padding a row.
        QCOMPARE(writeMovie(path, 5, 3, 3, choice(UncompressedMovieKey)), MovieError::None);

        const ReadBack movie = readBack(path);
        QVERIFY(movie.opened);
        QCOMPARE(movie.codec, AV_CODEC_ID_RAWVIDEO);
        QCOMPARE(movie.width, 5);
        QCOMPARE(movie.height, 3);
        QCOMPARE(movie.rate.num, 10);
        QCOMPARE(movie.rate.den, 1);
        QCOMPARE(movie.packets.size(), std::size_t{3});
        for (int frame = 0; frame < 3; ++frame) {
            const auto& packet = movie.packets[static_cast<std::size_t>(frame)];
            QCOMPARE(packet.size(), std::size_t{3 * 16});
            const auto rgb = testFrame(5, 3, frame);
            for (std::size_t row = 0; row < 3; ++row) {
                for (std::size_t column = 0; column < 5; ++column)
                    for (std::size_t colour = 0; colour < 3; ++colour)
                        QCOMPARE(packet[row * 16 + column * 3 + colour],
                                 rgb[row * 15 + column * 3 + 2 - colour]);
                // The padding byte at offset 15 of each row must be zero.
                QCOMPARE(packet[row * 16 + 15], std::uint8_t{0});
            }
            // Every uncompressed frame is marked as a key frame.
            QVERIFY(movie.keys[static_cast<std::size_t>(frame)]);
        }
    }

    void headersCountTheFramesWritten() {
        QTemporaryDir folder;
        const std::string path = folder.filePath("motion.avi").toStdString();
        QCOMPARE(writeMovie(path, 4, 2, 3, choice(UncompressedMovieKey)), MovieError::None);
        const std::string bytes = fileBytes(path);
        QCOMPARE(bytes.substr(0, 4), std::string("RIFF"));
        QCOMPARE(bytes.substr(8, 4), std::string("AVI "));
        QCOMPARE(bytes.substr(24, 4), std::string("avih"));
        // avih sits at 24, and its data starts 8 bytes later at 32, after the id and size. Total
        // frames is the fifth 32-bit field, at offset 16.
        QCOMPARE(readLe32(bytes, 32 + 16), 3u); // total frames
        // find takes the first strh, and the +8 skips its id and size. Scale 1 and rate 10 give 10
        // frames a second, which matches the 10/1 rate read back above.
        const std::size_t strh = bytes.find("strh") + 8;
        QCOMPARE(bytes.substr(strh, 4), std::string("vids"));
        QCOMPARE(bytes.substr(strh + 4, 4), std::string("DIB "));
        QCOMPARE(readLe32(bytes, strh + 20), 1u);  // scale
        QCOMPARE(readLe32(bytes, strh + 24), 10u); // rate
        QCOMPARE(readLe32(bytes, strh + 32), 3u);  // length
        // strf data is the bitmap header: size at 0, width at 4, height at 8, then planes and bit
        // count, with the compression field at 16.
        const std::size_t strf = bytes.find("strf") + 8;
        QCOMPARE(readLe32(bytes, strf + 4), 4u);  // width
        QCOMPARE(readLe32(bytes, strf + 8), 2u);  // height, positive: rows bottom-up
        QCOMPARE(readLe32(bytes, strf + 16), 0u); // no compression
    }

    void anOddWidthsBitmapHeaderGivesThePaddedImageSize() {
        QTemporaryDir folder;
        const std::string path = folder.filePath("motion.avi").toStdString();
        // 101 pixels: 303 bytes a row and one of padding, 304 x 7 = 2128 bytes a frame.
        QCOMPARE(writeMovie(path, 101, 7, 2, choice(UncompressedMovieKey)), MovieError::None);
        const std::string bytes = fileBytes(path);
        const std::size_t strf = bytes.find("strf");
        QVERIFY(strf != std::string::npos);
        // strf + 4 is the chunk's size field, so no palette or extra bytes follow the 40-byte
        // header.
        QCOMPARE(readLe32(bytes, strf + 4), 40u); // the chunk holds the 40-byte header alone
        const std::size_t header = strf + 8;
        QCOMPARE(readLe32(bytes, header), 40u);
        QCOMPARE(readLe32(bytes, header + 4), 101u);
        QCOMPARE(readLe32(bytes, header + 8), 7u);
        // Planes 1 and 24 bits a pixel, as two little-endian 16-bit values.
        QCOMPARE(bytes.substr(header + 12, 4), bytesOf({1, 0, 24, 0})); // planes, bits
        QCOMPARE(readLe32(bytes, header + 16), 0u);                     // no compression
        // 101 × 3 = 303 bytes, padded to 304, and 304 × 7 rows gives 2128.
        QCOMPARE(readLe32(bytes, header + 20), 2128u);                  // image size S
        // The first frame's chunk opens the movie list and holds S bytes too.
        const std::size_t movie = bytes.find("movi");
        QVERIFY(movie != std::string::npos);
        // After the list type comes the first frame chunk, whose id starts with stream number 00;
        // its size field follows at movie + 8.
        QCOMPARE(bytes.substr(movie + 4, 2), std::string("00"));
        QCOMPARE(readLe32(bytes, movie + 8), 2128u);
    }

    void theStreamIsNamedVideo1_data() { compressorRows(); }
    void theStreamIsNamedVideo1() {
        QFETCH(QString, key);
        QTemporaryDir folder;
        const std::string path = folder.filePath("motion.avi").toStdString();
        QCOMPARE(writeMovie(path, 64, 48, 1, choice(key.toStdString())), MovieError::None);
        const std::string bytes = fileBytes(path);
        const std::size_t strl = bytes.find("strl");
        const std::size_t strn = bytes.find("strn");
        QVERIFY(strl != std::string::npos && strn != std::string::npos);
        // Inside the stream's list, which runs from its size field on.
        QVERIFY(strn < strl - 4 + 8 + readLe32(bytes, strl - 4));
        // The name and its terminating zero, padded to an even size.
        QCOMPARE(readLe32(bytes, strn + 4), 9u);
        QCOMPARE(bytes.substr(strn + 8, 10), std::string("Video #1\0\0", 10));
    }

    void everyOfferedCompressorReadsBack_data() { compressorRows(); }
    void everyOfferedCompressorReadsBack() {
        QFETCH(QString, key);
        QTemporaryDir folder;
        const std::string path = folder.filePath("motion.avi").toStdString();
        QCOMPARE(writeMovie(path, 64, 48, 3, choice(key.toStdString())), MovieError::None);
        const ReadBack movie = readBack(path);
        QVERIFY(movie.opened);
        // at() throws for any key missing here, so a newly listed compressor without an expected
        // codec fails this test.
        const std::map<QString, AVCodecID> codecs{{"dib", AV_CODEC_ID_RAWVIDEO},
                                                  {"mjpeg", AV_CODEC_ID_MJPEG},
                                                  {"ffv1", AV_CODEC_ID_FFV1},
                                                  {"h264", AV_CODEC_ID_H264},
                                                  {"mpeg4", AV_CODEC_ID_MPEG4}};
        QCOMPARE(movie.codec, codecs.at(key));
        QCOMPARE(movie.width, 64);
        QCOMPARE(movie.height, 48);
        QCOMPARE(movie.rate.num, 10);
        QCOMPARE(movie.rate.den, 1);
        QCOMPARE(movie.packets.size(), std::size_t{3});
    }

    void motionJpegAndH264AreOnTheDebianLibraries() {
        const auto offered = movieEncodersFor(440, 480);
        // The uncompressed choice always comes first in the list.
        QCOMPARE(offered.front().key, std::string(UncompressedMovieKey));
        QCOMPARE(offered.front().label, std::string("Full Frames (Uncompressed)"));
        QVERIFY(offers(offered, "mjpeg"));
        QVERIFY(offers(offered, "ffv1"));
        QVERIFY(offers(offered, "h264"));
    }

    void oddWidthOffersNoHalvedColourCompressors() {
        const auto offered = movieEncodersFor(101, 48);
        QCOMPARE(offered.front().key, std::string(UncompressedMovieKey));
        // With the odd width of 101, the compressors that halve colour are listed but not offered,
        // while FFV1, which keeps every sample, still is.
        QVERIFY(!offers(offered, "mjpeg"));
        QVERIFY(!offers(offered, "h264"));
        QVERIFY(offers(offered, "ffv1"));
        QTemporaryDir folder;
        const std::string path = folder.filePath("motion.avi").toStdString();
        // Even a listed but unavailable compressor is refused at open, and neither the target nor
        // a temporary is left in the folder.
        QCOMPARE(writeMovie(path, 101, 48, 1, choice("mjpeg")), MovieError::CantCreateStream);
        QVERIFY(!std::filesystem::exists(path));
        QCOMPARE(filesIn(folder.path()), std::size_t{0});
    }

    void everyCompressorIsListedWithWhyItCannotTakeTheSize_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("halvedColourReason");
        QTest::newRow("601 x 480") << 601 << 480 << "needs an even width";
        QTest::newRow("600 x 481") << 600 << 481 << "needs an even height";
        QTest::newRow("601 x 481") << 601 << 481 << "needs an even width and height";
        // An even size leaves the reason empty, which makes every compressor available.
        QTest::newRow("600 x 480") << 600 << 480 << "";
    }
    void everyCompressorIsListedWithWhyItCannotTakeTheSize() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, halvedColourReason);
        const std::string halved = halvedColourReason.toStdString();
        // The full frames and FFV1 keep every colour sample; the others halve the colour.
        const std::vector<MovieEncoder> expected{{"dib", "Full Frames (Uncompressed)", ""},
                                                 {"mjpeg", "Motion JPEG", halved},
                                                 {"ffv1", "FFV1 (Lossless)", ""},
                                                 {"h264", "H.264", halved},
                                                 {"mpeg4", "MPEG-4", halved}};
        // The whole list is compared, order included. Each entry is key, label and unavailable
        // reason, and only the halved-colour compressors carry a reason.
        QCOMPARE(movieEncodersFor(width, height), expected);
    }

    void theChooserShowsTheReasonAndRefusesADisabledCompressor() {
        // A width of 601 is odd, so rows 1, 3 and 4 are disabled.
        CompressorDialog dialog(movieEncodersFor(601, 480));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QListWidget* list = dialog.encoderList();
        QCOMPARE(list->count(), 5);
        QListWidgetItem* jpeg = list->item(1);
        // A disabled row shows its reason in parentheses after the label.
        QCOMPARE(jpeg->text(), QString("Motion JPEG (needs an even width)"));
        QVERIFY(!(jpeg->flags() & Qt::ItemIsEnabled));
        QCOMPARE(list->item(2)->text(), QString("FFV1 (Lossless)"));
        QVERIFY(list->item(2)->flags() & Qt::ItemIsEnabled);

        auto click = [&](int row, bool twice = false) {
            const QPoint at = list->visualItemRect(list->item(row)).center();
            if (twice)
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            else
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        };
        // Clicking the disabled row leaves the first row, uncompressed, selected.
        click(1);
        QCOMPARE(dialog.compression().encoder, std::string(UncompressedMovieKey));
        // A double-click on a disabled row must not accept and close the dialog.
        click(1, true);
        QVERIFY(dialog.isVisible());
        click(2);
        QCOMPARE(dialog.compression().encoder, std::string("ffv1"));
        // Row 3, H.264, is disabled too, so the earlier FFV1 choice stays.
        click(3);
        QCOMPARE(dialog.compression().encoder, std::string("ffv1"));
    }

    void keyFrameIntervalBecomesTheGroupOfPictures() {
        // H.264 may be absent from a given libavcodec build, so the test skips instead of failing.
        if (!offers(movieEncodersFor(64, 48), "h264"))
            QSKIP("no H.264 encoder in this libavcodec");
        QTemporaryDir folder;
        const std::string path = folder.filePath("motion.avi").toStdString();
        MovieCompression compression = choice("h264");
        compression.keyFrameEvery = 2;
        compression.quality = 50;
        QCOMPARE(writeMovie(path, 64, 48, 5, compression), MovieError::None);
        const ReadBack movie = readBack(path);
        // With keyFrameEvery 2, frames 0, 2 and 4 are key frames and frames 1 and 3 are not.
        QCOMPARE(movie.keys, (std::vector<bool>{true, false, true, false, true}));
    }

    void lowerQualityMakesSmallerFrames() {
        QTemporaryDir folder;
        std::size_t sizes[2] = {};
        const int qualities[2] = {10, 90};
        for (int i = 0; i < 2; ++i) {
            // Both passes use the same path, so the second export replaces the first and each
            // read-back sees only its own frame.
            const std::string path = folder.filePath("motion.avi").toStdString();
            MovieCompression compression = choice("mjpeg");
            compression.quality = qualities[i];
            QCOMPARE(writeMovie(path, 64, 48, 1, compression), MovieError::None);
            const ReadBack movie = readBack(path);
            QCOMPARE(movie.packets.size(), std::size_t{1});
            sizes[i] = movie.packets[0].size();
        }
        // Motion JPEG at quality 10 must give a smaller frame than at quality 90.
        QVERIFY(sizes[0] < sizes[1]);
    }

    void failuresLeaveTheTargetAsItWas() {
        QTemporaryDir folder;
        // A target in a folder that does not exist cannot be opened.
        const std::string nowhere = folder.filePath("missing/motion.avi").toStdString();
        QCOMPARE(writeMovie(nowhere, 4, 2, 1, choice(UncompressedMovieKey)),
                 MovieError::CantOpenFile);
        QVERIFY(!std::filesystem::exists(nowhere));

        const std::string path = folder.filePath("motion.avi").toStdString();
        { std::ofstream(path) << "old movie"; }
        // An unknown key fails at open with CantCreateStream, and the existing file is kept.
        QCOMPARE(writeMovie(path, 4, 2, 1, choice("no such compressor")),
                 MovieError::CantCreateStream);
        {
            AviMovieWriter writer;
            QCOMPARE(writer.open(path, 4, 2, choice(UncompressedMovieKey)), MovieError::None);
            QCOMPARE(writer.writeFrame(testFrame(4, 2, 0)), MovieError::None);
            // Five bytes is not the 4 × 2 × 3 = 24 a frame needs. After that failure, finish
            // reports CantWrite as well.
            QCOMPARE(writer.writeFrame(std::vector<std::uint8_t>(5)), MovieError::CantWrite);
            QCOMPARE(writer.finish(), MovieError::CantWrite);
        }
        {
            // This writer is destroyed with no finish call, and its half-written export must
            // vanish without touching the target.
            AviMovieWriter abandoned;
            QCOMPARE(abandoned.open(path, 4, 2, choice("ffv1")), MovieError::None);
            QCOMPARE(abandoned.writeFrame(testFrame(4, 2, 0)), MovieError::None);
        }
        QCOMPARE(fileBytes(path), std::string("old movie"));
        // Only motion.avi remains, with no temporary from the three attempts.
        QCOMPARE(filesIn(folder.path()), std::size_t{1});
    }

    // A full disk or a failing device at any step of the export, compressed or not: the old
    // movie stays byte for byte, nothing is left beside it, and the system's reason is kept.
    void everyFailedStepKeepsTheOldMovie_data() {
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<int>("call");
        // The call index picks EveryFileCall[call] in the test, and these names only label the
        // rows.
        const char* names[] = {"create", "write", "seek", "sync", "close", "rename"};
        for (const char* encoder : {UncompressedMovieKey, "mjpeg"})
            for (int call = 0; call < 6; ++call)
                QTest::addRow("%s %s", encoder, names[call]) << QString(encoder) << call;
    }
    void everyFailedStepKeepsTheOldMovie() {
        QFETCH(QString, encoder);
        QFETCH(int, call);
        const FileCall step = EveryFileCall[call];
        QTemporaryDir folder;
        const std::string path = folder.filePath("motion.avi").toStdString();
        const std::string old(8918, 'o');
        { std::ofstream(path, std::ios::binary) << old; }
        const MovieCompression compression = choice(encoder.toStdString());

        // A clean export to another file counts how often the step happens, so each occurrence can
        // then be failed in turn.
        fileCalls::resetCounts();
        QCOMPARE(writeMovie(folder.filePath("clean.avi").toStdString(), 64, 48, 4, compression),
                 MovieError::None);
        const int calls = fileCalls::countOf(step);
        QVERIFY(calls > 0);
        for (int nth = 1; nth <= calls; ++nth) {
            // Only the nth use of this call fails, with ENOSPC. The failure is cleared before the
            // checks so none is left armed for the next attempt.
            fileCalls::failNth(step, nth, ENOSPC);
            AviMovieWriter writer;
            MovieError error = writer.open(path, 64, 48, compression);
            for (int frame = 0; frame < 4 && error == MovieError::None; ++frame)
                error = writer.writeFrame(testFrame(64, 48, frame));
            if (error == MovieError::None)
                error = writer.finish();
            fileCalls::clearFailures();
            QVERIFY2(error != MovieError::None, qPrintable(QString("call %1").arg(nth)));
            // The system's own text for the error must reach failureReason unchanged.
            QCOMPARE(QString::fromStdString(writer.failureReason()),
                     QString(std::strerror(ENOSPC)));
            QCOMPARE(fileBytes(path), old);
            // The two files are motion.avi and the clean export, so no temporary from the failed
            // attempt remains.
            QCOMPARE(filesIn(folder.path()), std::size_t{2});
        }
    }

    void aMovieWrittenThroughALinkReplacesTheFileItPointsTo() {
        namespace fs = std::filesystem;
        QTemporaryDir folder;
        const fs::path root = folder.path().toStdString();
        fs::create_directories(root / "movies");
        const fs::path real = root / "movies" / "motion.avi";
        { std::ofstream(real) << "old movie"; }
        // The 0600 mode set here must survive the replacement through the link.
        fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
        fs::create_symlink(fs::path("movies") / "motion.avi", root / "link.avi");

        QCOMPARE(writeMovie((root / "link.avi").string(), 4, 2, 2, choice(UncompressedMovieKey)),
                 MovieError::None);
        QVERIFY(fs::is_symlink(root / "link.avi"));
        const ReadBack movie = readBack(real.string());
        QVERIFY(movie.opened);
        QCOMPARE(movie.packets.size(), std::size_t{2});
        QCOMPARE(fs::status(real).permissions() & fs::perms::mask,
                 fs::perms::owner_read | fs::perms::owner_write);
        // The temporary was made beside the real file and is gone.
        QCOMPARE(filesIn(QString::fromStdString((root / "movies").string())), std::size_t{1});
        // The root holds only the movies folder and the link.
        QCOMPARE(filesIn(folder.path()), std::size_t{2});
    }

    void errorTexts() {
        // Each error maps to a fixed message, and None maps to an empty string.
        QCOMPARE(movieErrorText(MovieError::CantOpenFile), std::string("Can't Open AVI File"));
        QCOMPARE(movieErrorText(MovieError::CantCreateStream),
                 std::string("Can't Create AVI Stream"));
        QCOMPARE(movieErrorText(MovieError::CantSetFormat), std::string("Can't Set Stream Format"));
        QCOMPARE(movieErrorText(MovieError::CantWrite), std::string("Can't Write to AVI Stream"));
        QCOMPARE(movieErrorText(MovieError::None), std::string());
    }

    void chooserListsTheOfferedCompressorsAndItsFields() {
        const std::vector<MovieEncoder> offered{{"dib", "Full Frames (Uncompressed)", ""},
                                                {"mjpeg", "Motion JPEG", ""}};
        CompressorDialog dialog(offered);
        QCOMPARE(dialog.encoderList()->count(), 2);
        QCOMPARE(dialog.encoderList()->item(0)->text(), QString("Full Frames (Uncompressed)"));
        QCOMPARE(dialog.encoderList()->currentRow(), 0);
        // With nothing changed, the dialog reports the first row's encoder, zero key-frame
        // interval and data rate, and the default quality.
        const MovieCompression untouched = dialog.compression();
        QCOMPARE(untouched.encoder, std::string("dib"));
        QCOMPARE(untouched.keyFrameEvery, 0);
        QCOMPARE(untouched.dataRateKBPerSecond, 0);
        QCOMPARE(untouched.quality, DefaultMovieQuality);

        QtCompressorChooser chooser;
        // answer receives the dialog, and its return value says whether the choice was accepted.
        // Here it sets every field before accepting.
        chooser.answer = [](CompressorDialog& shown) {
            shown.encoderList()->setCurrentRow(1);
            shown.keyFrameBox()->setValue(5);
            shown.dataRateBox()->setValue(300);
            shown.qualityBox()->setValue(40);
            return true;
        };
        const auto chosen = chooser.choose(offered);
        QVERIFY(chosen);
        QCOMPARE(chosen->encoder, std::string("mjpeg"));
        QCOMPARE(chosen->keyFrameEvery, 5);
        QCOMPARE(chosen->dataRateKBPerSecond, 300);
        QCOMPARE(chosen->quality, 40);
    }

    void chooserCancelledChoosesNothing() {
        QtCompressorChooser chooser;
        chooser.answer = [](CompressorDialog&) { return false; };
        // When answer returns false, choose gives back an empty result.
        QVERIFY(!chooser.choose(movieEncodersFor(64, 48)));
    }
};

int main(int argc, char** argv) {
    // The dialog tests build widgets, which need a QApplication to exist before any test runs.
    QApplication app(argc, argv);
    AviMovieTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "avi_movie_test.moc"
