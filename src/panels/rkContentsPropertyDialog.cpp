/*
 * Builds the Contents Property dialog around its own ContentsProperty copy of the fields and keeps
 * every control tied to that copy. Check boxes and archive radios write straight into the settings
 * through references. The address and MIDI delay edits forward each change, and the Set buttons
 * let ContentsProperty choose a path before the labels are refreshed. The constructor must build
 * all widgets before UpdatePathTexts, FillDrives and refreshEnables run, because those read
 * paths_, address_, autoplay_ and the radios. OK refuses to close while the MIDI delay text is
 * refused; only then are the delay and the drive stored.
 */
#include "panels/rkContentsPropertyDialog.h"

#include "content/DriveChooser.h"
#include "platform/IpAddressEdit.h"
#include "platform/Prompter.h"
#include "platform/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Indexed by ContentKind. The titles also become the group boxes' object names, which is how
// button() finds "Motion/Send".
const char* const GroupTitles[ContentKindCount] = {"MWC", "Motion", "Sound", "LED"};
// What each path text shows before the dialog fills it.
const char* const PathCaptions[ContentKindCount] = {"NET.MWC File", "Mtn File Path",
                                                    "Sound File Path", "LED File Path"};

// Makes a check box that mirrors an int flag: nonzero shows as checked, and toggling writes back
// exactly 1 or 0. The lambda keeps a reference to the flag, so the flag must stay at the same
// place for as long as the box can toggle.
QCheckBox* boundBox(QWidget* parent, const QString& caption, int& flag) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(caption);
    box->setChecked(flag != 0);
    QObject::connect(box, &QCheckBox::toggled, parent, [&flag](bool on) { flag = on ? 1 : 0; });
    return box;
}

} // namespace

rkContentsPropertyDialog::rkContentsPropertyDialog(QWidget* parent, ContentsPropertyFields fields,
                                                   Prompter& prompter)
    : QDialog(parent), property_(std::move(fields)), prompter_(prompter) {
    setWindowTitle("Contents Property");
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* network = new QGroupBox("Network", this);
    network->setObjectName("Network");
    auto* networkLayout = new QHBoxLayout(network);
    networkLayout->addWidget(new QLabel(" IP Address", network));
    // Each field edit copies the whole address into the settings, so the settings never hold a
    // half-typed value the edit has not reported.
    address_ = new IpAddressEdit(prompter_, network);
    networkLayout->addWidget(address_);
    connect(address_, &IpAddressEdit::fieldChanged, this,
            [this] { property_.settings().address = address_->address(); });
    top->addWidget(network);

    auto* card = new QGroupBox("Memory Card", this);
    card->setObjectName("Memory Card");
    auto* cardLayout = new QHBoxLayout(card);
    cardLayout->addWidget(new QLabel("Drive", card));
    drive_ = new QComboBox(card);
    drive_->setMinimumWidth(160);
    cardLayout->addWidget(drive_);
    top->addWidget(card);
    layout->addLayout(top);

    // One group per kind, in ContentKind order; buildKindGroup also fills paths_ and
    // archiveKinds_, which later calls rely on.
    for (int kind = 0; kind < ContentKindCount; ++kind)
        layout->addWidget(buildKindGroup(static_cast<ContentKind>(kind)));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    connect(ok, &QPushButton::clicked, this, &rkContentsPropertyDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &rkContentsPropertyDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Runs only after every group exists, because it writes to all the path labels and to
    // address_.
    UpdatePathTexts();
    // A stored drive that is not mounted leaves nothing selected; OK then keeps it.
    FillDrives(*drive_, toQString(property_.settings().memoryCardDrive));
    // Must come last: it reads autoplay_ and the archive radios, which are made only for the
    // Motion, Sound and LED groups.
    refreshEnables();
}

// Every group gets a path label, a Set button and three flag boxes. MWC stops there; the other
// kinds add System/User radios. Motion also adds autoload and autoplay, and Sound adds the MIDI
// delay edit.
QWidget* rkContentsPropertyDialog::buildKindGroup(ContentKind kind) {
    ContentSettings& s = property_.settings();
    auto* group = new QGroupBox(GroupTitles[kind], this);
    group->setObjectName(GroupTitles[kind]);
    auto* grid = new QGridLayout(group);

    auto* path = new QLabel(PathCaptions[kind], group);
    path->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    path->setMinimumWidth(300);
    paths_[kind] = path;
    grid->addWidget(path, 0, 0, 1, 4);
    auto* set = new QPushButton("Set", group);
    set->setObjectName("Set");
    set->setAutoDefault(false);
    grid->addWidget(set, 0, 4);
    // MWC picks a configuration and the other kinds pick a folder. The labels refresh only when
    // something was chosen, and UpdatePathTexts also rewrites the address edit from the settings.
    connect(set, &QPushButton::clicked, this, [this, kind] {
        const bool chosen = kind == MwcContent ? property_.chooseConfiguration(prompter_)
                                               : property_.chooseFolder(kind, prompter_);
        if (chosen)
            UpdatePathTexts();
    });

    // Only the MWC group's first box reads "Make MWC"; the other groups say "Make Vda". Each
    // writes to the make flag of its own kind.
    grid->addWidget(boundBox(group, kind == MwcContent ? "Make MWC" : "Make Vda", s.make[kind]), 1,
                    0);
    grid->addWidget(boundBox(group, "Send", s.send[kind]), 1, 1);
    QCheckBox* copy = boundBox(group, "MS Copy", s.copy[kind]);
    grid->addWidget(copy, 1, 2);
    // MWC has no archive radios, so archiveKinds_ stays null for it. refreshEnables never visits
    // that slot.
    if (kind == MwcContent)
        return group;
    // Toggling MS Copy can change whether the archive radios are allowed, so the enables are
    // recomputed on every toggle.
    connect(copy, &QCheckBox::toggled, this, &rkContentsPropertyDialog::refreshEnables);

    auto* kinds = new QButtonGroup(group);
    // archiveKind has no MWC slot, so the first non-MWC kind uses index kind - 1.
    int& archiveKind = s.archiveKind[kind - 1];
    // Each value is the button id, the index into the two-element archiveKinds_ row and the grid
    // column. It therefore has to be 0 or 1.
    for (int value : {SystemArchive, UserArchive}) {
        auto* radio = new QRadioButton(value == SystemArchive ? "System" : "User", group);
        radio->setObjectName(radio->text());
        radio->setChecked(archiveKind == value);
        kinds->addButton(radio, value);
        archiveKinds_[kind][value] = radio;
        grid->addWidget(radio, 2, value);
    }
    // Only user clicks reach this lambda; the setChecked calls above do not emit idClicked. The
    // clicked id is stored as the archive kind.
    connect(kinds, &QButtonGroup::idClicked, this, [&archiveKind](int id) { archiveKind = id; });

    if (kind == MtnContent) {
        autoload_ = new QCheckBox("autoload kfm", group);
        autoload_->setObjectName(autoload_->text());
        autoload_->setChecked(s.autoload != 0);
        autoplay_ = new QCheckBox("autoplay for MWCID", group);
        autoplay_->setObjectName(autoplay_->text());
        autoplay_->setChecked(s.autoplay != 0);
        // setAutoload may change the autoplay setting too, so the autoplay box is re-read from the
        // fields. setChecked does not emit clicked, so re-reading does not call setAutoplay again.
        connect(autoload_, &QCheckBox::clicked, this, [this](bool on) {
            property_.setAutoload(on);
            autoplay_->setChecked(property_.fields().settings.autoplay != 0);
            refreshEnables();
        });
        connect(autoplay_, &QCheckBox::clicked, this,
                [this](bool on) { property_.setAutoplay(on); });
        grid->addWidget(autoload_, 3, 0, 1, 2);
        grid->addWidget(autoplay_, 3, 2, 1, 2);
    } else if (kind == SoundContent) {
        auto* delay = new QHBoxLayout;
        delay->addWidget(new QLabel("MIDI Delay", group));
        // Starts from the stored delay, and each keystroke is passed to ContentsProperty as raw
        // text; the number is only checked and stored in accept.
        midiDelay_ = new QLineEdit(QString::number(property_.fields().midiDelay), group);
        midiDelay_->setAlignment(Qt::AlignRight);
        midiDelay_->setMaximumWidth(80);
        connect(midiDelay_, &QLineEdit::textChanged, this,
                [this](const QString& text) { property_.midiDelayTextChanged(toStdString(text)); });
        delay->addWidget(midiDelay_);
        delay->addWidget(new QLabel("msec", group));
        delay->addStretch(1);
        grid->addLayout(delay, 3, 0, 1, 4);
    }
    return group;
}

// Reads the settings through fields(), so labels show whatever a Set choice or the constructor's
// copy left there.
void rkContentsPropertyDialog::UpdatePathTexts() {
    const ContentSettings& s = property_.fields().settings;
    for (int kind = 0; kind < ContentKindCount; ++kind)
        paths_[kind]->setText(toQString(s.path(static_cast<ContentKind>(kind))));
    address_->setAddress(s.address);
}

// Both radios of a kind share one enable state from archiveKindEnabled. Autoplay is enabled from
// autoplayEnabled, which depends on autoload.
void rkContentsPropertyDialog::refreshEnables() {
    for (ContentKind kind : {MtnContent, SoundContent, LedContent})
        for (QRadioButton* radio : archiveKinds_[kind])
            radio->setEnabled(property_.archiveKindEnabled(kind));
    autoplay_->setEnabled(property_.autoplayEnabled());
}

// "Group/Caption" searches only inside the group box with that object name, while a lone caption
// searches the whole dialog. It returns the first button whose text matches, or null if the group
// or button is missing. Example: "Motion/Send" finds the group named "Motion", then its "Send"
// box. With more than two parts the whole dialog is searched for the last part.
QAbstractButton* rkContentsPropertyDialog::button(const QString& groupAndCaption) const {
    const QStringList parts = groupAndCaption.split('/');
    const QObject* within = this;
    if (parts.size() == 2)
        within = findChild<QGroupBox*>(parts[0]);
    if (!within)
        return nullptr;
    for (QAbstractButton* each : within->findChildren<QAbstractButton*>())
        if (each->text() == parts.back())
            return each;
    return nullptr;
}

void rkContentsPropertyDialog::accept() {
    // A refusal leaves the dialog open with the delay text selected for retyping, and nothing is
    // stored yet.
    if (const std::optional<std::string> refusal =
            ContentsProperty::midiDelayRefusal(toStdString(midiDelay_->text()))) {
        prompter_.message(*refusal, MessageIcon::Warning);
        midiDelay_->setFocus();
        midiDelay_->selectAll();
        return;
    }
    // Reached only after the text passed midiDelayRefusal. The trimmed text is converted and
    // stored.
    property_.setMidiDelay(midiDelay_->text().trimmed().toInt());
    // With nothing selected the stored drive stays.
    const QString drive = selectedDrive(*drive_);
    if (!drive.isEmpty())
        property_.settings().memoryCardDrive = toStdString(drive);
    QDialog::accept();
}
