/*
 * Builds and runs the Pose Control window: a two-column table of joints and their values, a value
 * edit with step buttons, six body-value edits, symmetric leg copy buttons, and Save and Close.
 * Rows follow joints_.jointValues() in order, and rowNames_ ties each row to its joint name,
 * whatever caption the row shows. Every edit goes into joints_ or through setViewBody, and then
 * RefreshValues finds the selected row again and rewrites the table and the edits. The value
 * format and the caption choice are kept in settings_ and toggled by the F and P keys, which
 * eventFilter catches on the dialog and its children.
 */
#include "panels/rkPoseDialog.h"

#include "link/CPoseCaptureDlg.h"
#include "model/KoruJoints.h"
#include "motion/EditedFlags.h"
#include "panels/DialogFont.h"
#include "panels/DialogNumber.h"
#include "panels/PanelPictures.h"
#include "panels/PoseEditing.h"
#include "platform/Prompter.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const char* const PoseSection = "4000PoseDialog";
const char* const ShowValueFloatKey = "ShowValueFloat";
const char* const ShowPartNameKey = "ShowPartName";

// Label i goes with bodyEdits_[i]. In buildWindow, i % 3 gives its grid row and (i / 3) * 2 its
// column, so Roll, Pitch and Yaw stack on the left and Height, X and Z on the right.
const char* const BodyLabels[] = {"Roll", "Pitch", "Yaw", "Height", "X", "Z"};

// The widest values each layout must show whole: six decimals, or the whole degrees.
const char* const WidestDecimalValue = "-123.456789";
const char* const WidestWholeValue = "-123456";
// A cell's text margins on both sides, with room to spare for the style's focus frame.
constexpr int CellPadding = 12;

} // namespace

rkPoseDialog::rkPoseDialog(CTarvikView* view, SettingsStore& settings, Prompter& prompter)
    : QDialog(nullptr), view_(view), settings_(settings), prompter_(prompter) {
    // Both flags must be read before fillRows, whose setColumnWidths depends on showValueFloat_.
    // The defaults are whole degrees and part captions.
    showValueFloat_ = settings_.getInt(PoseSection, ShowValueFloatKey, 0);
    showPartName_ = settings_.getInt(PoseSection, ShowPartNameKey, 1);
    setWindowTitle("Pose Control");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(false);
    buildWindow();
    fillRows();
    setCaptions();
    RefreshValues();
}

rkPoseDialog::~rkPoseDialog() = default;

void rkPoseDialog::buildWindow() {
    useDialogFont(*this);
    setWindowIcon(QIcon(panelIcon(PanelPicture::PoseIcon)));
    auto* layout = new QHBoxLayout(this);

    // Starts with no rows; fillRows inserts one for each joint.
    list_ = new QTableWidget(0, 2);
    list_->setHorizontalHeaderLabels({"PRM Name", "Value"});
    list_->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    list_->verticalHeader()->hide();
    list_->setShowGrid(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be edited; values change only through the value edit and the buttons.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A click reruns RefreshValues, which finds the selected row, moves the highlight in the view
    // and shows that joint's value.
    connect(list_, &QTableWidget::cellClicked, this, [this] { RefreshValues(); });
    layout->addWidget(list_, 1);
    // In the dialog's font, which the list has from here on. Both layouts take the same width: the
    // list is just that wide, scroll bar included.
    const ColumnWidths widths = columnWidths(false);
    list_->setFixedWidth(widths.name + widths.value +
                         list_->verticalScrollBar()->sizeHint().width() + 2 * list_->frameWidth());
    // All twenty rows at once.
    list_->setMinimumHeight(list_->horizontalHeader()->sizeHint().height() +
                            KoruJointCount * list_->verticalHeader()->defaultSectionSize() +
                            2 * list_->frameWidth());

    auto* side = new QVBoxLayout;
    layout->addLayout(side);

    auto* top = new QHBoxLayout;
    auto* reset = new QPushButton("Reset");
    connect(reset, &QPushButton::clicked, this, &rkPoseDialog::OnReset);
    poseCaptureButton_ = new QPushButton("Pose Capture");
    connect(poseCaptureButton_, &QPushButton::clicked, this, &rkPoseDialog::OnPoseCapture);
    top->addWidget(reset);
    top->addWidget(poseCaptureButton_);
    side->addLayout(top);

    side->addWidget(new QLabel("Value [Degree]"));
    auto* valueRow = new QHBoxLayout;
    valueEdit_ = new QLineEdit;
    valueEdit_->setAlignment(Qt::AlignRight);
    // The TypeWriter hint lets Qt fall back to a fixed-pitch font if no font named Monospace
    // exists.
    QFont fixed("Monospace", 12);
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setBold(true);
    valueEdit_->setFont(fixed);
    QPalette palette = valueEdit_->palette();
    palette.setColor(QPalette::Text, QColor(155, 5, 205));
    valueEdit_->setPalette(palette);
    valueRow->addWidget(valueEdit_);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    auto* up = new QToolButton;
    up->setArrowType(Qt::UpArrow);
    // While the arrow is held, clicked repeats, and each repeat steps the value by one.
    up->setAutoRepeat(true);
    auto* down = new QToolButton;
    down->setArrowType(Qt::DownArrow);
    down->setAutoRepeat(true);
    // The object names let button() find these arrows, which have no text.
    up->setObjectName("spinUp");
    down->setObjectName("spinDown");
    connect(up, &QToolButton::clicked, this, [this] { OnDeltaPosSpin(1); });
    connect(down, &QToolButton::clicked, this, [this] { OnDeltaPosSpin(-1); });
    spin->addWidget(up);
    spin->addWidget(down);
    valueRow->addLayout(spin);
    side->addLayout(valueRow);

    auto* bodyGrid = new QGridLayout;
    for (int i = 0; i < BodyValueCount; ++i) {
        bodyEdits_[i] = new QLineEdit;
        bodyEdits_[i]->setAlignment(Qt::AlignRight);
        bodyEdits_[i]->setMaximumWidth(70);
        bodyGrid->addWidget(new QLabel(BodyLabels[i]), i % 3, (i / 3) * 2);
        bodyGrid->addWidget(bodyEdits_[i], i % 3, (i / 3) * 2 + 1);
    }
    side->addLayout(bodyGrid);

    auto* copyBox = new QGroupBox("Symmetric Copy");
    auto* copyLayout = new QGridLayout(copyBox);
    auto* picture = new QLabel;
    picture->setPixmap(panelPicture(PanelPicture::SymmetricCopy));
    picture->setAlignment(Qt::AlignCenter);
    copyLayout->addWidget(picture, 0, 0, 1, 3);
    // The two =R and the two =L buttons share a caption, so only their object names tell front
    // from rear.
    auto addCopyButton = [&](const char* caption, int row, int column, void (rkPoseDialog::*slot)(),
                             const char* name) {
        auto* copyButton = new QPushButton(caption);
        copyButton->setObjectName(name);
        // A SWAP button shows the picture only; its text is cleared and the caption moves to the
        // tooltip, so button("SWAP") cannot find it by text.
        if (QString(caption) == "SWAP") {
            copyButton->setIcon(QIcon(panelPicture(PanelPicture::Swap)));
            copyButton->setIconSize(QSize(32, 14));
            copyButton->setText(QString());
            copyButton->setToolTip("SWAP");
        }
        connect(copyButton, &QPushButton::clicked, this, slot);
        copyLayout->addWidget(copyButton, row, column);
    };
    addCopyButton("=R", 1, 0, &rkPoseDialog::OnFrontCopyFromRight, "frontFromRight");
    addCopyButton("SWAP", 1, 1, &rkPoseDialog::OnFrontSwap, "frontSwap");
    addCopyButton("=L", 1, 2, &rkPoseDialog::OnFrontCopyFromLeft, "frontFromLeft");
    addCopyButton("=R", 2, 0, &rkPoseDialog::OnRearCopyFromRight, "rearFromRight");
    addCopyButton("SWAP", 2, 1, &rkPoseDialog::OnRearSwap, "rearSwap");
    addCopyButton("=L", 2, 2, &rkPoseDialog::OnRearCopyFromLeft, "rearFromLeft");
    side->addWidget(copyBox);

    side->addStretch(1);
    auto* bottom = new QHBoxLayout;
    auto* save = new QPushButton("Save");
    connect(save, &QPushButton::clicked, this, &rkPoseDialog::OnSave);
    auto* close = new QPushButton("Close");
    connect(close, &QPushButton::clicked, this, &rkPoseDialog::OnCloseButton);
    bottom->addWidget(save);
    bottom->addWidget(close);
    side->addLayout(bottom);

    // With auto-default off, Enter does not click Save or any other button. eventFilter handles
    // Enter in the edits instead.
    for (QPushButton* each : findChildren<QPushButton*>())
        each->setAutoDefault(false);
    // The filter goes on the dialog and on each child that exists now; widgets added later are not
    // watched.
    watchKeys(this);
    for (QWidget* child : findChildren<QWidget*>())
        watchKeys(child);
}

void rkPoseDialog::watchKeys(QWidget* widget) {
    widget->installEventFilter(this);
}

// Matches on shown text or on object name and gives the first match, or nullptr if none matches.
QPushButton* rkPoseDialog::button(const QString& caption) const {
    for (QPushButton* each : findChildren<QPushButton*>())
        if (each->text() == caption || each->objectName() == caption)
            return each;
    return nullptr;
}

void rkPoseDialog::fillRows() {
    // Clearing rowNames_ first means no old row keeps a joint name after the rebuild.
    rowNames_.clear();
    list_->setRowCount(0);
    int row = 0;
    for (const JointValue& joint : joints_.jointValues()) {
        list_->insertRow(row);
        list_->setItem(row, 0, new QTableWidgetItem(toQString(joint.name)));
        auto* value = new QTableWidgetItem;
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        list_->setItem(row, 1, value);
        // Keyed by row, not by the caption in column 0, so ToggleCaptions can change the shown
        // text without losing which joint a row stands for.
        rowNames_[row] = joint.name;
        ++row;
    }
    rowCount_ = row;
    setColumnWidths();
    list_->setFocus();
    // With no joints, no row is selected and RefreshValues only rewrites the body edits.
    if (rowCount_ > 0) {
        list_->selectRow(0);
        list_->setCurrentCell(0, 0);
    }
}

// Both layouts add up to the same total. With name 100, decimal 90 and whole 70, the decimal
// layout gives {100, 90} and the whole layout {120, 70}: 190 either way, the width buildWindow
// fixed the list to.
rkPoseDialog::ColumnWidths rkPoseDialog::columnWidths(bool decimals) const {
    // Measured in the list's font: every caption, every USB name and the widest value fit.
    const QFontMetrics metrics = list_->fontMetrics();
    auto fit = [&](const QString& text) { return metrics.horizontalAdvance(text) + CellPadding; };
    int name = fit("PRM Name");
    for (const KoruJoint& joint : KoruJoints)
        name = std::max({name, fit(toQString(std::string(joint.caption))),
                         fit(toQString(std::string(joint.usbName)))});
    for (const JointValue& joint : joints_.jointValues())
        name = std::max(name, fit(toQString(joint.name)));
    const int decimal = std::max(fit("Value"), fit(WidestDecimalValue));
    // The whole-degree layout gives the names the room the decimals no longer need.
    if (decimals)
        return {name, decimal};
    const int whole = std::max(fit("Value"), fit(WidestWholeValue));
    return {name + decimal - whole, whole};
}

// Copies the joint list on each call; a row outside it gives an empty name.
std::string rkPoseDialog::rowJoint(int row) const {
    // Row i stands for the i-th joint of the registry's key order.
    const std::vector<JointValue> joints = joints_.jointValues();
    return row >= 0 && row < static_cast<int>(joints.size())
               ? joints[static_cast<std::size_t>(row)].name
               : std::string();
}

void rkPoseDialog::setColumnWidths() {
    const ColumnWidths widths = columnWidths(showValueFloat_ != 0);
    list_->setColumnWidth(0, widths.name);
    list_->setColumnWidth(1, widths.value);
}

void rkPoseDialog::setCaptions() {
    if (showPartName_) {
        // Row i gets KoruJoints[i].caption, limited by both rowCount_ and KoruJointCount; rows
        // past either limit keep their text.
        for (int row = 0; row < rowCount_ && row < KoruJointCount; ++row)
            list_->item(row, 0)->setText(
                toQString(std::string(KoruJoints[static_cast<std::size_t>(row)].caption)));
        return;
    }
    int row = 0;
    for (const JointValue& joint : joints_.jointValues()) {
        if (row >= rowCount_)
            break;
        list_->item(row++, 0)->setText(toQString(joint.name));
    }
}

// Scans from the last row up for a selected one. If none is selected, only the body edits are
// rewritten and currentRow_ keeps its old value.
void rkPoseDialog::RefreshValues() {
    int selected = -1;
    for (int row = rowCount_ - 1; row >= 0; --row) {
        if (list_->item(row, 0)->isSelected()) {
            selected = row;
            break;
        }
    }
    if (selected < 0) {
        writeBodyEdits();
        return;
    }
    currentRow_ = selected;
    // A name the joint list no longer holds skips the view highlight but still refreshes the shown
    // values.
    if (const std::string& name = rowNames_[selected]; hasJoint(name)) {
        renderView();
        joints_.highlight(name);
        renderView();
    }
    showValues();
}

// The body edits' values are stored at once. Only the joint values wait, and valuesBehind_ lets a
// run of calls post a single refresh.
void rkPoseDialog::FollowFrame(const BodyFrame& body) {
    SetBody(body);
    if (valuesBehind_)
        return;
    valuesBehind_ = true;
    // A command that steps through many frames shows only the one it leaves current.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // If showValues already ran, it cleared the flag, so this queued refresh does nothing.
            if (valuesBehind_)
                showValues();
        },
        Qt::QueuedConnection);
}

bool rkPoseDialog::hasJoint(const std::string& name) const {
    const std::vector<JointValue> joints = joints_.jointValues();
    return std::any_of(joints.begin(), joints.end(),
                       [&name](const JointValue& joint) { return joint.name == name; });
}

// The flag is cleared first, so any refresh that FollowFrame has posted is skipped. The value edit
// shows getMotor's value as whole text, while the table shows each joint's degrees in the chosen
// format.
void rkPoseDialog::showValues() {
    valuesBehind_ = false;
    if (const auto row = rowNames_.find(currentRow_);
        row != rowNames_.end() && hasJoint(row->second))
        valueEdit_->setText(toQString(jointValueText(joints_.getMotor(row->second), false)));
    showJointValues();
    writeBodyEdits();
}

void rkPoseDialog::showJointValues() {
    int row = 0;
    for (const JointValue& joint : joints_.jointValues()) {
        if (row >= rowCount_)
            break;
        list_->item(row++, 1)->setText(
            toQString(jointValueText(joint.degrees, showValueFloat_ != 0)));
    }
}

// Each value goes through SetBodyValue; count is passed straight on to forEach.
void rkPoseDialog::SetBody(const BodyFrame& body, int count) {
    body.forEach([this](BodyValue which, std::int32_t value) { SetBodyValue(which, value); },
                 count);
}

void rkPoseDialog::writeBodyEdits() {
    for (int i = 0; i < BodyValueCount; ++i)
        bodyEdits_[i]->setText(QString::number(body_[i]));
}

// When captions are shown, column 0 holds them, so the USB name is turned into its caption before
// the search. An unknown name warns and leaves the selection as it was.
void rkPoseDialog::SelectJointRow(const std::string& usbName) {
    std::string text = usbName;
    if (showPartName_) {
        std::optional<std::string> caption = captionOfJoint(usbName);
        if (!caption) {
            prompter_.message("Unknown PRM Name", MessageIcon::Warning);
            return;
        }
        text = *caption;
    }
    list_->setFocus();
    // If no row's text matches, the list takes the focus but the selection stays.
    for (int row = 0; row < rowCount_; ++row) {
        if (toStdString(list_->item(row, 0)->text()) == text) {
            list_->selectRow(row);
            list_->setCurrentCell(row, 0);
            return;
        }
    }
}

bool rkPoseDialog::eventFilter(QObject* watched, QEvent* event) {
    // Losing focus on the list also refreshes, so the value edit follows a selection made by
    // keyboard.
    if (watched == list_ && event->type() == QEvent::FocusOut)
        RefreshValues();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_F:
        ToggleValueFormat();
        break;
    case Qt::Key_P:
        ToggleCaptions();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is used up only when a line edit has the focus; anywhere else it passes on to the
        // dialog.
        if (qobject_cast<QLineEdit*>(focusWidget())) {
            OnEnterInEdit();
            return true;
        }
        break;
    // The arrow keys in the value edit step it as its spin button does.
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (watched == valueEdit_) {
            OnDeltaPosSpin(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// The choice is saved to settings_ at once. The columns are resized because the decimal layout
// shares the fixed width differently.
void rkPoseDialog::ToggleValueFormat() {
    showValueFloat_ = showValueFloat_ ? 0 : 1;
    settings_.setInt(PoseSection, ShowValueFloatKey, showValueFloat_);
    setColumnWidths();
    RefreshValues();
}

void rkPoseDialog::ToggleCaptions() {
    showPartName_ = showPartName_ ? 0 : 1;
    settings_.setInt(PoseSection, ShowPartNameKey, showPartName_);
    setCaptions();
}

// The joint value takes the leading integer of the edit. The body fields are parsed in order, and
// the first one that is not an integer warns, takes the focus and stops the loop: with Height set
// to abc, Roll, Pitch and Yaw are updated, Height, X and Z keep body_'s values, and setViewBody
// still runs.
void rkPoseDialog::OnEnterInEdit() {
    if (currentRow_ >= 0 && currentRow_ < rowCount_) {
        joints_.setValue(rowJoint(currentRow_),
                         static_cast<float>(leadingInt(toStdString(valueEdit_->text()))));
        PoseEdited = 1;
    }
    BodyFrame values = body_;
    for (int i = 0; i < BodyValueCount; ++i) {
        std::optional<int> number = parseDialogInt(toStdString(bodyEdits_[i]->text()));
        if (!number) {
            prompter_.message(NotAnIntegerText, MessageIcon::Warning);
            bodyEdits_[i]->setFocus();
            break;
        }
        values[i] = *number;
    }
    setViewBody(values);
    RefreshValues();
}

// The step starts from the number now in the edit, not from the joint's stored value, so typed
// text that was never entered becomes the base. Widening to long long keeps the +1 from
// overflowing int.
void rkPoseDialog::OnDeltaPosSpin(int delta) {
    if (currentRow_ >= 0 && currentRow_ < rowCount_) {
        // A step past the largest whole number the edit holds is no wrap to the other end:
        // the joint's limits take it, as they take any value typed beyond them.
        const long long stepped =
            static_cast<long long>(leadingInt(toStdString(valueEdit_->text()))) + delta;
        joints_.setValue(rowJoint(currentRow_), static_cast<float>(stepped));
        PoseEdited = 1;
    }
    renderView();
    RefreshValues();
}

// The joints are reset and the view body is set to a default BodyFrame. PoseEdited is left
// unchanged.
void rkPoseDialog::OnReset() {
    resetJoints(joints_);
    setViewBody(BodyFrame{});
    RefreshValues();
}

// The copy and swap commands change joints_ only, leaving body_ and PoseEdited as they were;
// RefreshValues then shows the result.
void rkPoseDialog::OnFrontCopyFromLeft() {
    copyLeg(joints_, Leg::LeftFront, Leg::RightFront);
    RefreshValues();
}

void rkPoseDialog::OnFrontCopyFromRight() {
    copyLeg(joints_, Leg::RightFront, Leg::LeftFront);
    RefreshValues();
}

void rkPoseDialog::OnFrontSwap() {
    swapLegs(joints_, Leg::LeftFront, Leg::RightFront);
    RefreshValues();
}

void rkPoseDialog::OnRearCopyFromLeft() {
    copyLeg(joints_, Leg::LeftRear, Leg::RightRear);
    RefreshValues();
}

void rkPoseDialog::OnRearCopyFromRight() {
    copyLeg(joints_, Leg::RightRear, Leg::LeftRear);
    RefreshValues();
}

void rkPoseDialog::OnRearSwap() {
    swapLegs(joints_, Leg::LeftRear, Leg::RightRear);
    RefreshValues();
}

// Closing from the title bar takes the same path as the Close button, and then the close goes
// ahead.
void rkPoseDialog::closeEvent(QCloseEvent* event) {
    OnCloseButton();
    event->accept();
}
