#pragma once
// The memory-card drive chooser of the Contents Property dialog: one item a mounted volume,
// shown by its display name with the drive icon; the item's data is the drive text, the
// volume's root path ending with a separator, which is what the dialog stores.

#include <QComboBox>
#include <QString>

// Fills the chooser once and selects the first item whose drive text equals the stored one
// (none when no item matches). Returns the number of items, -1 when it was filled before.
int FillDrives(QComboBox& chooser, const QString& storedDrive, bool largeIcons = false);

// The drive text of the selected item; empty when nothing is selected, and the dialog then
// keeps the stored drive.
QString selectedDrive(const QComboBox& chooser);
