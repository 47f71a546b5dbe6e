// The program started as a user starts it the first time: its own main, the splash on, fresh
// settings (ground mode Texture) and a data folder whose ground texture is missing or no raw
// PPM. The message comes once the windows are up and the user's OK leaves a scene without
// ground; the program then ends normally, however long the user takes.
//
// Each start runs in a child process: this test program's own file, placed in a folder of
// its own beside a data folder made for the case, so that the program finds that data folder
// where it finds its own.
#include "app/CMainFrame.h"
#include "app/CTarvikApp.h"
#include "platform/WholeFileWriting.h"
#include "support/PlacedProgram.h"
#include "support/ProgramUser.h"
#include "view/CTarvikView.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* AsProgram = "--start-as-program";
// The user presses Enter as soon as a box shows, while the splash is still up; the first
// press only closes the splash.
constexpr const char* PressAtOnce = "--press-at-once";

int startAsTheProgram(int argc, char** argv) {
    const bool atOnce = argc > 2 && qstrcmp(argv[2], PressAtOnce) == 0;
    return runAsTheProgramsUser(argc, argv, atOnce, [](CTarvikApp& app) {
        std::printf("ground list: %u\n", app.mainFrame()->view()->groundList());
    });
}

} // namespace

class FirstStartTest : public QObject {
    Q_OBJECT
public:
    explicit FirstStartTest(QString program) : program_(std::move(program)) {}

private:
    // The program in a folder of its own with every data file but the ground texture, which
    // is `texture` when given; fresh settings, nothing stored yet.
    ProgramEnd start(const QTemporaryDir& place, const QByteArray* texture, bool pressAtOnce) {
        const fs::path root = place.path().toStdString();
        if (!placeProgram(root, program_, "ground.ppm"))
            return {};
        if (texture) {
            const std::string bytes = texture->toStdString();
            writeFileWhole((root / "bin" / "data" / "ground.ppm").string(), bytes);
        }
        QStringList arguments{AsProgram};
        if (pressAtOnce)
            arguments << PressAtOnce;
        return runPlacedProgram(root, arguments);
    }

    QString program_;

private slots:
    void startWithoutTexture_data() {
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<QByteArray>("texture");
        QTest::addColumn<bool>("pressAtOnce");
        QTest::addColumn<QString>("message");
        const QByteArray plainPpm("P3\n512 512\n255\n0 0 0\n");
        QTest::newRow("missing, OK after the splash")
            << false << QByteArray() << false << "Can't read texture file";
        QTest::newRow("missing, OK at once")
            << false << QByteArray() << true << "Can't read texture file";
        QTest::newRow("not raw PPM, OK after the splash")
            << true << plainPpm << false << "Not a raw PPM texture file";
        QTest::newRow("not raw PPM, OK at once")
            << true << plainPpm << true << "Not a raw PPM texture file";
    }

    void startWithoutTexture() {
        QFETCH(bool, hasFile);
        QFETCH(QByteArray, texture);
        QFETCH(bool, pressAtOnce);
        QFETCH(QString, message);
        QTemporaryDir place(programPlace("first-start"));
        QVERIFY(place.isValid());
        const ProgramEnd result = start(place, hasFile ? &texture : nullptr, pressAtOnce);
        QVERIFY2(result.status == QProcess::NormalExit && result.code == 0,
                 qPrintable("the program ended with " + QString::number(result.code) + " after:\n" +
                            result.output));
        QCOMPARE(result.output, "message: " + message + "\nground list: 0\n");
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], AsProgram) == 0)
        return startAsTheProgram(argc, argv);
    QApplication app(argc, argv);
    FirstStartTest test(QCoreApplication::applicationFilePath());
    return QTest::qExec(&test, argc, argv);
}

#include "first_start_test.moc"
