/*
 * Builds the Contents Control window and links it to control_, which does the compiling, preview,
 * log and status, and to session_, which does connecting, sending and executing. control_'s
 * callbacks copy its log, status and preview list into the widgets. session_ reports back through
 * the RobotSessionHost overrides, which forward log and status to control_ and set the network
 * buttons. An event filter makes Enter in the preview chooser or the log box preview the typed ID.
 */
#include "panels/rkContentsDialog.h"

#include "content/ContentsOwner.h"
#include "link/RobotSession.h"
#include "panels/ContentsPreviewWindow.h"
#include "panels/PanelPictures.h"
#include "panels/rkContentsPropertyDialog.h"
#include "platform/Paths.h"
#include "platform/QtText.h"
#include "platform/WindowPlacing.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The first placement of a run differs from every later one.
bool placedBefore = false;

// The result "Close" and the close box end the panel with.
constexpr int ClosedResult = 1021;

// The preview chooser's text holds a content ID of at most this many characters.
constexpr int MaxPreviewEntryLength = 6;

} // namespace

// Members are built in declared order, so owner_ holds the owner before control_ takes
// owner_.get(). session_ is built last and gets this panel as its host.
rkContentsDialog::rkContentsDialog(std::unique_ptr<ContentsOwner> owner, SettingsStore& settings,
                                   Prompter& prompter, SoundDevice* sound)
    : owner_(std::move(owner)), prompter_(prompter),
      control_(settings, prompter, owner_.get(), sound),
      session_(std::make_unique<RobotSession>(static_cast<RobotSessionHost&>(*this), settings,
                                              prompter)) {
    setWindowTitle("Contents Control");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(panelIcon(PanelPicture::ContentsIcon)));
    // The widgets must exist before the callbacks and the calls below, which use log_, status_ and
    // preview_.
    buildWindow();
    control_.log().changed = [this] { showLog(); };
    control_.statusChanged = [this] { status_->setText(toQString(control_.statusText())); };
    control_.previewItemsChanged = [this] { fillPreviewChooser(); };
    // Shows the log and status as they stand now; the callbacks cover later changes.
    showLog();
    status_->setText(toQString(control_.statusText()));
    soundAndLed_->setChecked(control_.settings().previewWithSoundAndLed != 0);
    // Starts on the first command in the list.
    commands_->setCurrentIndex(0);
    refreshButtons();
    // Sets the network buttons' caption and enabled states from the session.
    buttonsChanged();
}

// The session goes first: its last notifications still reach the panel's texts.
rkContentsDialog::~rkContentsDialog() {
    session_.reset();
}

void rkContentsDialog::buildWindow() {
    // The MWC group sits on the left; the network group and the file buttons are stacked on the
    // right.
    auto* layout = new QHBoxLayout(this);

    auto* mwc = new QGroupBox("MWC", this);
    auto* mwcLayout = new QGridLayout(mwc);
    mwcLayout->addWidget(new QLabel("Preview MWCID", mwc), 0, 0);
    preview_ = new QComboBox(mwc);
    preview_->setEditable(true);
    // NoInsert keeps typed text from being added to the list as a new item.
    preview_->setInsertPolicy(QComboBox::NoInsert);
    // What the user types is the content ID to preview: nothing is completed to a listed one
    // (Qt's editable combo box would make a typed 1 the listed 12).
    preview_->setCompleter(nullptr);
    preview_->lineEdit()->setMaxLength(MaxPreviewEntryLength);
    // The combo box takes the user's keys first and passes them on to its edit field unfiltered.
    preview_->installEventFilter(this);
    preview_->lineEdit()->installEventFilter(this);
    // activated is emitted for a user's choice from the list, which previews that item.
    connect(preview_, &QComboBox::activated, this, [this] { OnPreviewMwcid(); });
    mwcLayout->addWidget(preview_, 0, 1);
    soundAndLed_ = new QCheckBox("Preview with Sound/LED", mwc);
    // clicked comes only from the user, so the initial setChecked in the constructor passes
    // nothing to control_.
    connect(soundAndLed_, &QCheckBox::clicked, this,
            [this](bool on) { control_.setPreviewWithSoundAndLed(on); });
    mwcLayout->addWidget(soundAndLed_, 1, 0, 1, 2);
    log_ = new QPlainTextEdit(mwc);
    log_->setReadOnly(true);
    log_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    log_->setMinimumSize(220, 90);
    // The log box is filtered as well, so Enter there also previews.
    log_->installEventFilter(this);
    mwcLayout->addWidget(log_, 2, 0, 1, 2);
    layout->addWidget(mwc);

    auto* right = new QVBoxLayout;
    auto* network = new QGroupBox("Network", this);
    auto* networkLayout = new QGridLayout(network);
    connect_ = new QPushButton("Connect", network);
    networkLayout->addWidget(connect_, 0, 0);
    status_ = new QLabel(network);
    status_->setAlignment(Qt::AlignCenter);
    status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    networkLayout->addWidget(status_, 0, 1);
    networkLayout->addWidget(new QLabel("MWCID", network), 1, 0);
    commands_ = new QComboBox(network);
    // One item per session::Commands entry, in order; OnExecuteButton passes the chosen index to
    // the session.
    for (const session::Command& command : session::Commands)
        commands_->addItem(command.text);
    networkLayout->addWidget(commands_, 1, 1);
    execute_ = new QPushButton("Execute", network);
    networkLayout->addWidget(execute_, 2, 1);
    right->addWidget(network);

    auto* buttons = new QGridLayout;
    makeFiles_ = new QPushButton("Make Files", this);
    sendFiles_ = new QPushButton("Send Files", this);
    msCopy_ = new QPushButton("MS Copy", this);
    auto* property = new QPushButton("Property", this);
    auto* close = new QPushButton("Close", this);
    buttons->addWidget(makeFiles_, 0, 0);
    buttons->addWidget(sendFiles_, 0, 1);
    buttons->addWidget(msCopy_, 1, 0);
    buttons->addWidget(property, 1, 1);
    buttons->addWidget(close, 2, 1);
    right->addLayout(buttons);
    layout->addLayout(right);

    // Enter belongs to the preview chooser's edit field, never to a button.
    for (QPushButton* each : findChildren<QPushButton*>()) {
        each->setAutoDefault(false);
        each->setDefault(false);
    }
    connect(makeFiles_, &QPushButton::clicked, this, &rkContentsDialog::OnMakeFilesButton);
    connect(msCopy_, &QPushButton::clicked, this, &rkContentsDialog::OnMsCopyButton);
    connect(property, &QPushButton::clicked, this, &rkContentsDialog::OnPropertyButton);
    connect(close, &QPushButton::clicked, this, &rkContentsDialog::OnCloseButton);
    connect(connect_, &QPushButton::clicked, this, &rkContentsDialog::OnConnectButton);
    connect(sendFiles_, &QPushButton::clicked, this, &rkContentsDialog::OnSendFilesButton);
    connect(execute_, &QPushButton::clicked, this, &rkContentsDialog::OnExecuteButton);
}

// Linear search by current text, returning the first match or null. The connect button's caption
// follows the session.
QPushButton* rkContentsDialog::button(const QString& caption) const {
    for (QPushButton* each : findChildren<QPushButton*>())
        if (each->text() == caption)
            return each;
    return nullptr;
}

void rkContentsDialog::showLog() {
    // The log keeps "\r\n" line ends; the box shows each as one line break.
    QString text = toQString(control_.log().text());
    text.replace("\r\n", "\n");
    log_->setPlainText(text);
}

void rkContentsDialog::refreshButtons() {
    makeFiles_->setEnabled(control_.makeFilesEnabled());
    msCopy_->setEnabled(control_.msCopyEnabled());
}

// The typed text is saved before clear() and put back by followTypedId after the new items are
// added.
void rkContentsDialog::fillPreviewChooser() {
    // The items are the compiler's; the ID in the edit field stays the user's.
    const QString typed = preview_->currentText();
    preview_->clear();
    for (const std::string& item : control_.previewItems())
        preview_->addItem(toQString(item));
    followTypedId(typed);
}

void rkContentsDialog::followTypedId(const QString& typed) {
    // The combo box chooses a listed ID typed into its field once the field is left; it is the
    // current item already, so that choice previews nothing.
    preview_->setCurrentIndex(preview_->findText(typed));
    preview_->setEditText(typed);
}

void rkContentsDialog::OnMakeFilesButton() {
    // Sending stays off and the preview sound stops while control_ makes the files; sending is
    // enabled again afterward.
    session_->disableSendFiles();
    StopPreviewSound();
    control_.OnMakeFilesButton();
    session_->enableSendFiles();
}

void rkContentsDialog::OnConnectButton() {
    session_->OnConnectButton();
}

void rkContentsDialog::OnSendFilesButton() {
    session_->OnSendFilesButton();
}

void rkContentsDialog::OnExecuteButton() {
    // Passes the chosen command's index and the chooser's text as the content ID.
    session_->OnExecuteButton(commands_->currentIndex(), preview_->currentText().toStdString());
}

UploadChoices rkContentsDialog::uploadChoices() const {
    const ContentSettings& settings = control_.settings();
    UploadChoices choices;
    for (int kind = 0; kind < ContentKindCount; ++kind) {
        const std::string& path = settings.path(static_cast<ContentKind>(kind));
        // Each kind's send flag comes from the settings. The MWC path always goes through
        // contentFilePath, and any other kind gets a path only when its folder is set.
        choices[kind].send = settings.send[kind] != 0;
        if (kind == MwcContent)
            choices[kind].path = session::contentFilePath(path);
        else if (!path.empty())
            choices[kind].path = joinPath(path, session::Uploads[kind].localName);
    }
    return choices;
}

void rkContentsDialog::buttonsChanged() {
    connect_->setText(toQString(session_->connectCaption()));
    connect_->setEnabled(session_->connectEnabled());
    sendFiles_->setEnabled(session_->sendFilesEnabled());
    execute_->setEnabled(session_->executeEnabled());
}

void rkContentsDialog::OnMsCopyButton() {
    // The button stays disabled while the copy runs.
    msCopy_->setEnabled(false);
    control_.OnMsCopyButton();
    // Whatever became of the copy.
    msCopy_->setEnabled(true);
}

void rkContentsDialog::OnPropertyButton() {
    // The dialog is modal. Its fields are applied only when it is accepted, while the buttons are
    // refreshed either way.
    rkContentsPropertyDialog dialog(this, control_.propertyFields(), prompter_);
    if (dialog.exec() == QDialog::Accepted)
        control_.applyProperty(dialog.fields());
    refreshButtons();
}

void rkContentsDialog::OnCloseButton() {
    // The owner, if any, hears of the close before done() ends the dialog with ClosedResult.
    if (owner_)
        owner_->contentsDialogClosed();
    done(ClosedResult);
}

void rkContentsDialog::closeEvent(QCloseEvent* event) {
    // The close box takes the same path as the Close button.
    OnCloseButton();
    event->accept();
}

void rkContentsDialog::OnPreviewMwcid() {
    PreviewMwcidInWindow(*this);
}

bool rkContentsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Both the combo box and its edit field are filtered, so either can be the watched object.
    const bool chooser = watched == preview_ || watched == preview_->lineEdit();
    // Leaving the field makes a listed typed ID current before the combo box would pick it and
    // preview it.
    if (chooser && event->type() == QEvent::FocusOut)
        followTypedId(preview_->currentText());
    // Enter in either of the panel's edit fields, the chooser's or the log box, previews the
    // typed ID, whether it is the one shown already or not listed at all.
    if ((chooser || watched == log_) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (chooser)
                followTypedId(preview_->currentText());
            OnPreviewMwcid();
            // Returning true consumes Enter, so neither the field nor a button sees it.
            return true;
        }
    }
    // Every other event goes on to the base class.
    return QDialog::eventFilter(watched, event);
}

void rkContentsDialog::showPanel() {
    showWhenPlaced(*this);
}

void rkContentsDialog::PlaceBesideView() {
    if (!owner_)
        return;
    // placedBefore is shared by the whole file, so only the first placement in a run passes true.
    const ScreenPoint at = contentsPanelPosition(owner_->viewScreenRect(), !placedBefore);
    placedBefore = true;
    // mainWindow_ is a QPointer, so it reads null once the main window is gone.
    movePanelOnScreen(*this, at, mainWindow_);
    raise();
}

bool rkContentsDialog::placeKeepsClear() const {
    return panelPlaceKeepsClear(*this, mainWindow_);
}

void rkContentsDialog::EnablePreviewMwcid(bool enabled) {
    preview_->setEnabled(enabled);
}

void rkContentsDialog::LoadLedPreview() {
    // The preview calls are forwarded to control_'s preview.
    control_.preview().LoadLedPreview();
}

void rkContentsDialog::PlayPreviewSound(int frame) {
    control_.preview().PlayPreviewSound(frame);
}

void rkContentsDialog::StopPreviewSound() {
    control_.preview().StopPreviewSound();
}

void rkContentsDialog::SetDroppedSound(const std::string& path) {
    // Each dropped file updates the MWC text, and the result goes to the clipboard at once.
    control_.SetDroppedSound(path);
    CopyMwcTextToClipboard();
}

void rkContentsDialog::SetDroppedLed(const std::string& path) {
    control_.SetDroppedLed(path);
    CopyMwcTextToClipboard();
}

void rkContentsDialog::CopyMwcTextToClipboard() {
    // Sets nothing when Qt gives no clipboard.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(toQString(control_.mwcClipboardText()));
}
