// Number text must not follow the user's locale once Qt has set it from the environment.
#include "platform/QtSettingsStore.h"
#include "platform/TextFormat.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

// Each slot runs under the locale that main puts in the environment before QApplication exists,
// since Qt applies that environment to the C library's locale when the application starts.
class LocaleTest : public QObject {
    Q_OBJECT
private slots:
    void numbersIgnoreACommaDecimalLocale() {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%f", 0.5);
        // The C library's "%f" follows that locale, so only "0,500000" proves the comma locale
        // took hold; otherwise nothing here can be shown, and the test skips.
        if (std::string(buffer) != "0,500000")
            QSKIP("no comma-decimal locale could be made on this machine");
        QCOMPARE(QString::fromStdString(formatReal(0.5)), QString("0.500000"));
        QCOMPARE(parseReal("0.75").value_or(0), 0.75);
        // The scan reads "0" and stops at the comma, giving 0.0 rather than nothing, and never
        // 0.75.
        QCOMPARE(scanReal("0,75").value_or(-1), 0.0);
    }

    void settingsKeepRealsAsCText() {
        {
            // The block ends the first store's life before a second store reads the same settings.
            QtSettingsStore store;
            store.setReal("4000View", "CameraDistance", 0.5);
            store.setInt("Dialog", "Motion", 1);
        }
        QtSettingsStore again;
        // The real comes back as C-format text, with a point and six decimals, whatever the
        // locale.
        QCOMPARE(QString::fromStdString(again.getString("4000View", "CameraDistance", "")),
                 QString("0.500000"));
        QCOMPARE(again.getReal("4000View", "CameraDistance", 0), 0.5);
        QCOMPARE(again.getInt("Dialog", "Motion", 0), 1);
        // Missing keys give back the default passed in.
        QCOMPARE(again.getInt("Dialog", "Missing", 7), 7);
        QCOMPARE(again.getReal("4000View", "Missing", 2.5), 2.5);
    }
};

int main(int argc, char** argv) {
    // A private settings folder, and a German locale made on the spot.
    QTemporaryDir config;
    // Settings go to a temporary folder, never to the user's own configuration.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QTemporaryDir locales;
    const QString made = locales.path() + "/de_DE.UTF-8";
    const QString command =
        "localedef -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1";
    // The locale is built into a temporary folder that LOCPATH points the C library at; a nonzero
    // status still counts if the locale was written, and if neither holds, the environment stays
    // as it was.
    if (std::system(command.toLocal8Bit().constData()) == 0 || QFile::exists(made)) {
        qputenv("LOCPATH", locales.path().toUtf8());
        qputenv("LC_ALL", "de_DE.UTF-8");
    }
    QApplication app(argc, argv);
    LocaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "locale_test.moc"
