// The card chooser lists the mounted volumes once, with their drive texts.
#include "content/DriveChooser.h"

#include <QDir>
#include <QStorageInfo>
#include <QtTest>

// Each test fills a fresh QComboBox with FillDrives and checks the items, their data and the
// selection it leaves.
class DriveChooserTest : public QObject {
    Q_OBJECT
private slots:
    void listsEveryReadyVolumeWithItsRootAndSeparator() {
        QComboBox chooser;
        // An empty stored drive selects nothing, and the return value is the number of items
        // added.
        const int count = FillDrives(chooser, QString());
        QCOMPARE(count, chooser.count());
        QVERIFY(count > 0);
        QCOMPARE(chooser.currentIndex(), -1);
        for (int i = 0; i < count; ++i) {
            const QString drive = chooser.itemData(i).toString();
            QVERIFY(drive.endsWith(QDir::separator()));
            // Each item's data is a volume root ending in the platform separator, and QStorageInfo
            // finds a volume there.
            QVERIFY(QStorageInfo(drive).isValid());
            QVERIFY(!chooser.itemText(i).isEmpty());
            QVERIFY(!chooser.itemIcon(i).isNull());
        }
    }

    void theStoredDriveIsSelected() {
        QComboBox chooser;
        const QString root = QDir::rootPath(); // always mounted, already ends with '/'
        FillDrives(chooser, root);
        QVERIFY(chooser.currentIndex() >= 0);
        QCOMPARE(chooser.itemData(chooser.currentIndex()).toString(), root);
        QCOMPARE(chooser.findData(root), chooser.currentIndex()); // the first that matches
        QCOMPARE(selectedDrive(chooser), root);
    }

    void aDriveNotMountedSelectsNothing() {
        QComboBox chooser;
        // No mounted volume has this root, so no item matches and selectedDrive gives an empty
        // string.
        FillDrives(chooser, "/no/such/card/");
        QCOMPARE(chooser.currentIndex(), -1);
        QCOMPARE(selectedDrive(chooser), QString());
    }

    // After a first fill, here with a third argument of true, a second call returns -1 and leaves
    // the items, their order and the root's selection as they were.
    void fillingTwiceKeepsTheFirstList() {
        QComboBox chooser;
        const int first = FillDrives(chooser, QDir::rootPath(), true);
        QStringList drives;
        for (int i = 0; i < chooser.count(); ++i)
            drives << chooser.itemData(i).toString();
        QCOMPARE(FillDrives(chooser, QString()), -1);
        QCOMPARE(chooser.count(), first);
        for (int i = 0; i < chooser.count(); ++i)
            QCOMPARE(chooser.itemData(i).toString(), drives.at(i));
        QCOMPARE(selectedDrive(chooser), QDir::rootPath());
    }
};

QTEST_MAIN(DriveChooserTest)
#include "drive_chooser_test.moc"
