/*
 * Fills a combo box with the mounted volumes once, marking it with a dynamic property so later
 * calls leave it as it is, and reads back the chosen drive text.
 */
#include "content/DriveChooser.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QStorageInfo>
#include <QStyle>

namespace {

// Set on each combo box itself, so every chooser carries its own once-only mark.
constexpr const char* FilledProperty = "tarvikDrivesFilled";

QString driveTextOf(const QStorageInfo& volume) {
    QString root = QDir::toNativeSeparators(volume.rootPath());
    // Adds a separator when the root lacks one, so the text matches the stored form, e.g.
    // "/media/card" becomes "/media/card/" on Unix.
    if (!root.endsWith(QDir::separator()))
        root += QDir::separator();
    return root;
}

} // namespace

int FillDrives(QComboBox& chooser, const QString& storedDrive, bool largeIcons) {
    if (chooser.property(FilledProperty).toBool())
        return -1;
    chooser.setProperty(FilledProperty, true);

    const int extent = QApplication::style()->pixelMetric(largeIcons ? QStyle::PM_LargeIconSize
                                                                     : QStyle::PM_SmallIconSize);
    chooser.setIconSize(QSize(extent, extent));
    const QIcon icon = QFileIconProvider().icon(QFileIconProvider::Drive);
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // A volume the system cannot describe is left out.
        if (!volume.isValid() || !volume.isReady())
            continue;
        chooser.addItem(icon, volume.displayName(), driveTextOf(volume));
    }
    // findData returns -1 when no item holds the stored drive, which leaves nothing selected.
    chooser.setCurrentIndex(chooser.findData(storedDrive));
    return chooser.count();
}

QString selectedDrive(const QComboBox& chooser) {
    // An empty chooser or an unmatched stored drive leaves currentIndex at -1, giving an empty
    // string.
    return chooser.currentIndex() < 0 ? QString() : chooser.currentData().toString();
}
