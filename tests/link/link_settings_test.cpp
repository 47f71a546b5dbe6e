// The link's secrets in the program's own settings: their defaults, and a settings file that
// only its owner can read, however often it is rewritten.
#include "link/LinkSecrets.h"
#include "platform/QtSettingsStore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class LinkSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        // Before the first QSettings: the settings go to a folder of this test's own.
        qputenv("XDG_CONFIG_HOME", home_.path().toLocal8Bit());
    }

    void secretsHaveTheirDefaults() {
        QtSettingsStore settings;
        QCOMPARE(ownerPassword(settings), std::string("plumvext"));
        QCOMPARE(logonText(settings), std::string("ZEDRUVWAGHomble"));
    }

    void theSettingsFileIsReadableByItsOwnerOnly() {
        const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        QString path;
        {
            QtSettingsStore settings;
            settings.setString(linksecrets::Section, linksecrets::OwnerPasswordKey, "vextplum");
            path = QSettings("Tolq Corporation", "Tarvik").fileName();
        }
        QVERIFY(path.startsWith(home_.path()));
        QVERIFY(QFile::exists(path));
        QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 ownerOnly);

        // A file left readable by an older run is tightened, and stays so when rewritten.
        QFile::setPermissions(path, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        {
            QtSettingsStore settings;
            QCOMPARE(ownerPassword(settings), std::string("vextplum"));
            settings.setInt("Link", "Other", 5);
        }
        QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 ownerOnly);
    }

private:
    QTemporaryDir home_;
};

QTEST_GUILESS_MAIN(LinkSettingsTest)
#include "link_settings_test.moc"
