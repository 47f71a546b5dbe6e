#pragma once
// The modal Contents Property dialog: the robot's address, the memory-card drive, the
// content files and folders, what each command handles, the archive kinds, the MIDI delay
// and the preview's autoload and autoplay. Its rules live in ContentsProperty.

#include "content/ContentsProperty.h"

#include <QDialog>

#include <array>

class IpAddressEdit;
class Prompter;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class rkContentsPropertyDialog : public QDialog {
    Q_OBJECT
public:
    rkContentsPropertyDialog(QWidget* parent, ContentsPropertyFields fields, Prompter& prompter);

    // The values as edited; the panel takes them back only on OK.
    const ContentsPropertyFields& fields() const { return property_.fields(); }

    // Refreshes the four path texts and the address from the fields.
    void UpdatePathTexts();

    // Controls reached by the tests: by caption within a group ("Motion/Send").
    QAbstractButton* button(const QString& groupAndCaption) const;
    QLabel* pathText(ContentKind kind) const { return paths_[kind]; }
    IpAddressEdit* addressEdit() const { return address_; }
    QLineEdit* midiDelayEdit() const { return midiDelay_; }
    QComboBox* driveChooser() const { return drive_; }

public slots:
    void accept() override;

private:
    QWidget* buildKindGroup(ContentKind kind);
    void refreshEnables();

    ContentsProperty property_;
    Prompter& prompter_;
    std::array<QLabel*, ContentKindCount> paths_{};
    std::array<std::array<QRadioButton*, 2>, ContentKindCount> archiveKinds_{};
    QCheckBox* autoload_ = nullptr;
    QCheckBox* autoplay_ = nullptr;
    IpAddressEdit* address_ = nullptr;
    QLineEdit* midiDelay_ = nullptr;
    QComboBox* drive_ = nullptr;
};
