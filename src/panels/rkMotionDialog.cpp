// The Motion Control panel: its window, the keyframe list control and the list commands.
#include "panels/rkMotionDialog.h"

#include "motion/EditedFlags.h"
#include "motion/PoseFile.h"
#include "motion/PoseSource.h"
#include "panels/PanelPictures.h"
#include "panels/PictureButton.h"
#include "panels/rkInterpolateFrameDialog.h"
#include "panels/rkKeyframeBar.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const RootSection = "4000MOTION_ROOT";
const char* const LoopKey = "LOOP";
const char* const UseRootKey = "UseMOTION_ROOT";
const char* const FolderKey = "Folder";
const char* const DefaultFolder = "Please Set Your Motion Root";
const char* const MotionSection = "4000MotionDialog";
const char* const IntNumDefaultKey = "IntNumDefault";
const char* const PseFilePathKey = "PseFilePath";

const char* const AddPoseFilter = "Pose Files (*.pse)|*.pse|All Files (*.*)|*.*||";
const char* const InsertPoseFilter =
    "Pose Files (*.pse)|*.pse|Data Files (*.dat)|*.dat|All Files (*.*)|*.*||";

constexpr std::size_t MotionRootLimit = 259;
constexpr int IntervalTextLimit = 16;

} // namespace

rkMotionDialog::rkMotionDialog(CTarvikView* view, SettingsStore& settings, Prompter& prompter)
    : QDialog(nullptr), view_(view), settings_(settings), prompter_(prompter) {
    loop_ = settings_.getInt(RootSection, LoopKey, 0);
    useMotionRoot_ = settings_.getInt(RootSection, UseRootKey, 1);
    motionRoot_ = settings_.getString(RootSection, FolderKey, DefaultFolder);
    if (motionRoot_.size() > MotionRootLimit)
        motionRoot_.resize(MotionRootLimit);
    rememberDefault_ = settings_.getInt(MotionSection, IntNumDefaultKey, 0);

    setWindowTitle("Motion Control");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(false);
    buildWindow();

    // Opening the window, in the order the panel always did it.
    SetFrameCount(0);
    UpdateRootLabel();
    DisablePlayButtons();
    setWindowIcon(QIcon(panelIcon(PanelPicture::MotionIcon)));
    bar_->SetStep(1);
    bar_->SetSegmentCount(0);
    addButton_->setEnabled(true);
    for (QPushButton* each : {insertButton_, deleteAllButton_, deleteButton_, copyButton_,
                              pasteButton_, changeSpeedButton_, makeKeyframeButton_})
        each->setEnabled(false);
}

rkMotionDialog::~rkMotionDialog() {
    if (timerId_)
        killTimer(timerId_);
}

// ---------------------------------------------------------------------------------------------
// The window

void rkMotionDialog::buildWindow() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(buildListArea(), 1);
    top->addWidget(buildToolArea());
    layout->addLayout(top);
    layout->addWidget(buildTimelineArea());

    for (QPushButton* each : findChildren<QPushButton*>())
        each->setAutoDefault(false);
    intervalEdit_->installEventFilter(this);
    table_->installEventFilter(this);
}

QWidget* rkMotionDialog::buildListArea() {
    auto* area = new QWidget;
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QVBoxLayout;
    auto makeButton = [&](const char* caption, void (rkMotionDialog::*slot)()) {
        auto* button = new QPushButton(caption);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
        return button;
    };
    addButton_ = makeButton("Add\nPose", &rkMotionDialog::OnAddPose);
    addButton_->setObjectName("Add   Pose");
    addButton_->setMinimumHeight(40);
    insertButton_ = makeButton("Insert Pose", &rkMotionDialog::OnInsertPose);
    deleteButton_ = makeButton("Delete Pose", &rkMotionDialog::OnDeletePose);
    deleteAllButton_ = makeButton("Delete All", &rkMotionDialog::OnDeleteAll);
    copyButton_ = makeButton("Copy", &rkMotionDialog::OnCopy);
    pasteButton_ = makeButton("Paste", &rkMotionDialog::OnPaste);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    table_ = new QTableWidget(0, 3);
    table_->setHorizontalHeaderLabels({"Pose", "int", "acc"});
    table_->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table_->setColumnWidth(0, 128);
    table_->setColumnWidth(1, 32);
    table_->setColumnWidth(2, 48);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
    table_->setShowGrid(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setMinimumWidth(230);
    connect(table_, &QTableWidget::clicked, this, [this] { OnClickKeyframeList(); });
    layout->addWidget(table_, 1);
    return area;
}

QWidget* rkMotionDialog::buildToolArea() {
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* limit = new QLabel("Angle && Velocity Limit");
    limit->setTextFormat(Qt::PlainText);
    limit->setText("Angle & Velocity Limit");
    limit->setAlignment(Qt::AlignCenter);
    layout->addWidget(limit);
    auto* check = new QPushButton("Check");
    layout->addWidget(check);
    changeSpeedButton_ = new QPushButton("Change Speed");
    layout->addWidget(changeSpeedButton_);
    makeKeyframeButton_ = new QPushButton("Make\nKeyframe");
    makeKeyframeButton_->setObjectName("Make Keyframe");
    layout->addWidget(makeKeyframeButton_);

    auto* interpolation = new QLabel("Interpolation");
    interpolation->setAlignment(Qt::AlignCenter);
    layout->addWidget(interpolation);
    auto* editRow = new QHBoxLayout;
    intervalEdit_ = new QLineEdit;
    intervalEdit_->setMaxLength(IntervalTextLimit);
    intervalEdit_->setMaximumWidth(70);
    editRow->addWidget(intervalEdit_);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    auto* up = new QToolButton;
    up->setArrowType(Qt::UpArrow);
    up->setObjectName("intervalUp");
    up->setAutoRepeat(true);
    auto* down = new QToolButton;
    down->setArrowType(Qt::DownArrow);
    down->setObjectName("intervalDown");
    down->setAutoRepeat(true);
    connect(up, &QToolButton::clicked, this, [this] { OnDeltaPosInterval(1); });
    connect(down, &QToolButton::clicked, this, [this] { OnDeltaPosInterval(-1); });
    arrows->addWidget(up);
    arrows->addWidget(down);
    editRow->addLayout(arrows);
    layout->addLayout(editRow);

    auto* linear = new QPushButton("Linear");
    connect(linear, &QPushButton::clicked, this, &rkMotionDialog::OnLinear);
    layout->addWidget(linear);
    auto* spline = new QPushButton("Spline");
    layout->addWidget(spline);
    auto* methodRow = new QHBoxLayout;
    methodRow->addWidget(new QLabel("Method"));
    methodLabel_ = new QLabel;
    methodLabel_->setMinimumWidth(50);
    methodRow->addWidget(methodLabel_);
    layout->addLayout(methodRow);

    auto* root = new QGroupBox("Motion Root");
    auto* rootLayout = new QGridLayout(root);
    useRootBox_ = new QCheckBox("Use Motion Root");
    useRootBox_->setChecked(useMotionRoot_ != 0);
    connect(useRootBox_, &QCheckBox::clicked, this, &rkMotionDialog::OnUseMotionRoot);
    rootLayout->addWidget(useRootBox_, 0, 0);
    auto* set = new QPushButton("Set");
    connect(set, &QPushButton::clicked, this, &rkMotionDialog::OnSetMotionRoot);
    rootLayout->addWidget(set, 0, 1);
    rootLabel_ = new QLabel;
    rootLabel_->setWordWrap(false);
    rootLabel_->setMaximumWidth(200);
    rootLayout->addWidget(rootLabel_, 1, 0, 1, 2);
    layout->addWidget(root);
    layout->addStretch(1);
    return area;
}

QWidget* rkMotionDialog::buildTimelineArea() {
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    // The background picture behind the keyframe bar and the slider.
    auto* timeline = new QWidget;
    timeline->setAutoFillBackground(true);
    QPalette backdrop = timeline->palette();
    backdrop.setBrush(QPalette::Window, QBrush(panelPicture(PanelPicture::TimelineBackground)));
    timeline->setPalette(backdrop);
    auto* timelineLayout = new QVBoxLayout(timeline);
    timelineLayout->setContentsMargins(6, 6, 6, 4);
    bar_ = new rkKeyframeBar;
    bar_->setFixedHeight(15);
    timelineLayout->addWidget(bar_);
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setTickPosition(QSlider::NoTicks);
    slider_->setAutoFillBackground(true);
    QPalette channel = slider_->palette();
    channel.setColor(QPalette::Window, QColor(144, 144, 144));
    slider_->setPalette(channel);
    connect(slider_, &QSlider::valueChanged, this, [this] { OnHScroll(); });
    timelineLayout->addWidget(slider_);
    layout->addWidget(timeline);

    auto* controls = new QHBoxLayout;
    auto makePlayButton = [&](const char* caption, void (rkMotionDialog::*slot)()) {
        auto* button = new PictureButton(caption);
        connect(button, &PictureButton::clicked, this, slot);
        controls->addWidget(button);
        return button;
    };
    playButton_ = makePlayButton("PLAY", &rkMotionDialog::OnPlay);
    pauseButton_ = makePlayButton("PAUSE", &rkMotionDialog::OnPause);
    stopButton_ = makePlayButton("STOP", &rkMotionDialog::OnStop);
    rewindButton_ = makePlayButton("RW", &rkMotionDialog::OnRewind);
    fastForwardButton_ = makePlayButton("FF", &rkMotionDialog::OnFastForward);
    backButton_ = makePlayButton("-", &rkMotionDialog::OnFrameBack);
    forwardButton_ = makePlayButton("+", &rkMotionDialog::OnFrameForward);

    QFont counterFont("Monospace", 12);
    counterFont.setStyleHint(QFont::TypeWriter);
    counterFont.setBold(true);
    frameCounter_ = new QLabel("?");
    frameCounter_->setFont(counterFont);
    frameCounter_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frameCounter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    frameCounter_->setMinimumWidth(60);
    QPalette red = frameCounter_->palette();
    red.setColor(QPalette::WindowText, QColor(255, 5, 5));
    frameCounter_->setPalette(red);
    controls->addWidget(frameCounter_);
    controls->addWidget(new QLabel("frame"));
    msecCounter_ = new QLabel("?");
    msecCounter_->setFont(counterFont);
    msecCounter_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    msecCounter_->setAlignment(Qt::AlignCenter);
    msecCounter_->setMinimumWidth(70);
    controls->addWidget(msecCounter_);
    controls->addWidget(new QLabel("msec"));
    loopBox_ = new QCheckBox("loop");
    loopBox_->setChecked(loop_ != 0);
    connect(loopBox_, &QCheckBox::clicked, this, &rkMotionDialog::OnLoop);
    controls->addWidget(loopBox_);
    controls->addStretch(1);
    auto* save = new QPushButton("Save");
    connect(save, &QPushButton::clicked, this, &rkMotionDialog::OnSave);
    controls->addWidget(save);
    auto* close = new QPushButton("Close");
    connect(close, &QPushButton::clicked, this, &rkMotionDialog::OnCloseButton);
    controls->addWidget(close);
    layout->addLayout(controls);
    return area;
}

QAbstractButton* rkMotionDialog::button(const QString& caption) const {
    for (QAbstractButton* each : findChildren<QAbstractButton*>())
        if (each->text() == caption || each->objectName() == caption)
            return each;
    return nullptr;
}

bool rkMotionDialog::IsUseMotionRootChecked() const {
    return useRootBox_->isChecked();
}
bool rkMotionDialog::IsLoopChecked() const {
    return loopBox_->isChecked();
}

std::string rkMotionDialog::GetPosePath(int keyframe) const {
    if (keyframe < 0 || keyframe >= list_.count())
        return {};
    return list_.path(keyframe);
}

int rkMotionDialog::GetInterval(int keyframe) const {
    if (keyframe < 0 || keyframe >= MaxKeyframes)
        return 0;
    return list_.interval(keyframe);
}

bool rkMotionDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == intervalEdit_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OnIntervalEnter();
            return true;
        }
    }
    if (watched == table_ && event->type() == QEvent::FocusOut)
        OnKillFocusKeyframeList();
    return QDialog::eventFilter(watched, event);
}

void rkMotionDialog::closeEvent(QCloseEvent* event) {
    OnCloseButton();
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Rows

void rkMotionDialog::appendRow(int keyframe) {
    insertRow(table_->rowCount(), keyframe);
}

void rkMotionDialog::insertRow(int row, int keyframe) {
    table_->insertRow(row);
    table_->setItem(row, 0, new QTableWidgetItem(toQString(list_.rowName(keyframe))));
    for (int column = 1; column < 3; ++column) {
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        table_->setItem(row, column, item);
    }
    table_->item(row, 2)->setText(toQString(list_.rowFrame(keyframe)));
    table_->setCurrentCell(row, 0, QItemSelectionModel::NoUpdate);
}

void rkMotionDialog::rewriteRows() {
    for (int row = 0; row < table_->rowCount() && row < list_.count(); ++row) {
        table_->item(row, 1)->setText(QString::number(list_.interval(row)));
        table_->item(row, 2)->setText(toQString(list_.rowFrame(row)));
    }
    if (int last = table_->rowCount() - 1; last >= 0)
        table_->item(last, 1)->setText(QString());
}

void rkMotionDialog::rewriteFrames(int fromRow) {
    for (int row = std::max(fromRow, 0); row < table_->rowCount() && row < list_.count(); ++row)
        table_->item(row, 2)->setText(toQString(list_.rowFrame(row)));
}

std::vector<int> rkMotionDialog::selectedRows() const {
    std::vector<int> rows;
    for (int row = 0; row < table_->rowCount(); ++row)
        if (table_->item(row, 0)->isSelected())
            rows.push_back(row);
    return rows;
}

int rkMotionDialog::lastSelectedRow() const {
    for (int row = table_->rowCount() - 1; row >= 0; --row)
        if (table_->item(row, 0)->isSelected())
            return row;
    return -1;
}

void rkMotionDialog::selectKeyframeRow(int row) {
    table_->clearSelection();
    if (row < 0 || row >= table_->rowCount())
        return;
    table_->setCurrentCell(row, 0, QItemSelectionModel::NoUpdate);
    table_->selectRow(row);
}

void rkMotionDialog::setIntervalEditText(const std::string& text) {
    intervalEdit_->setText(toQString(text).left(IntervalTextLimit));
}

void rkMotionDialog::showRefusal(ListRefusal refusal) {
    ListMessage message = listMessage(refusal);
    if (message.text)
        prompter_.message(message.text, message.icon);
}

void rkMotionDialog::setRowCommands(const RowCommands& commands) {
    insertButton_->setEnabled(commands.insert);
    deleteButton_->setEnabled(commands.remove);
    copyButton_->setEnabled(commands.copy);
    pasteButton_->setEnabled(commands.paste);
}

// ---------------------------------------------------------------------------------------------
// The document's list operations

void rkMotionDialog::AppendPose(const std::string& path) {
    const bool useRoot = IsUseMotionRootChecked();
    useMotionRoot_ = useRoot ? 1 : 0;
    ListRefusal refusal = list_.appendPose(useRoot ? motionRoot_ + path : path, path);
    if (refusal != ListRefusal::None) {
        showRefusal(refusal);
        return;
    }
    appendRow(list_.count() - 1);
}

void rkMotionDialog::SetLastInterval(int interval) {
    if (list_.empty())
        return;
    list_.setLastInterval(interval);
    table_->item(list_.count() - 1, 1)->setText(QString::number(list_.interval(list_.count() - 1)));
}

void rkMotionDialog::OnDeleteAll() {
    list_.clear();
    table_->setRowCount(0);
    {
        QSignalBlocker quiet(slider_);
        slider_->setValue(0);
    }
    bar_->SetPos(0);
    changeSpeedButton_->setEnabled(false);
    RebuildFrames();
    DisablePlayButtons();
    for (QPushButton* each : {insertButton_, deleteAllButton_, deleteButton_, copyButton_,
                              pasteButton_, makeKeyframeButton_})
        each->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// The user's list commands

bool rkMotionDialog::askInterval(int& value, bool& setAsDefault) {
    std::optional<std::pair<int, bool>> answer;
    if (intervalAsker_) {
        answer = intervalAsker_(list_.defaultInterval(), rememberDefault_ != 0);
    } else {
        rkInterpolateFrameDialog dialog(prompter_, this);
        dialog.value = list_.defaultInterval();
        dialog.setAsDefault = rememberDefault_ != 0;
        if (dialog.DoModal() == QDialog::Accepted)
            answer = std::pair(dialog.value, dialog.setAsDefault);
    }
    if (!answer)
        return false;
    value = answer->first;
    setAsDefault = answer->second;
    rememberDefault_ = setAsDefault ? 1 : 0;
    settings_.setInt(MotionSection, IntNumDefaultKey, rememberDefault_);
    return true;
}

std::string rkMotionDialog::choosePoseFile(const char* filter) {
    FileDialogOptions options;
    options.filter = filter;
    options.startFolder = settings_.getString(MotionSection, PseFilePathKey, "");
    std::optional<std::string> chosen = prompter_.chooseFile(options);
    if (!chosen)
        return {};
    settings_.setString(MotionSection, PseFilePathKey, folderWithSeparator(*chosen));
    return *chosen;
}

bool rkMotionDialog::readPoseIntoCurrentFrame(const std::string& path, bool firstKeyframe) {
    std::optional<std::string> bytes = filePoseSource().read(path);
    if (!bytes) {
        prompter_.message("Can't find file: " + path, MessageIcon::Warning);
        return false;
    }
    PoseFile pose = readPose(*bytes, AddPosePoseReading);
    poseDialogSetBody(pose);
    if (firstKeyframe) {
        BodyFrame& entry = BodyTimeline[0];
        std::int32_t* fields[] = {&entry.roll,   &entry.pitch, &entry.yaw,
                                  &entry.height, &entry.x,     &entry.z};
        for (int i = 0; i < pose.bodyCount && i < 6; ++i)
            *fields[i] = static_cast<std::int32_t>(pose.body[static_cast<std::size_t>(i)]);
    }
    for (const PoseEntry& entry : pose.entries) {
        joints_.setMotor(entry.name, entry.degrees);
        if (firstKeyframe)
            joints_.setMotorAt(entry.name, entry.degrees, 0);
    }
    return true;
}

void rkMotionDialog::OnAddPose() {
    if (ListRefusal refusal = list_.checkRoomForKeyframe(); refusal != ListRefusal::None) {
        showRefusal(refusal);
        return;
    }
    const bool wasEmpty = list_.empty();
    if (!wasEmpty) {
        int value = 0;
        bool setAsDefault = false;
        if (!askInterval(value, setAsDefault))
            return;
        if (ListRefusal refusal = list_.checkRoomForFrames(value); refusal != ListRefusal::None) {
            showRefusal(refusal);
            return;
        }
        list_.setIntervalOfLast(value);
        table_->item(list_.count() - 1, 1)->setText(QString::number(value));
        list_.takeIntervalChoice(value, setAsDefault);
    }
    std::string path = choosePoseFile(AddPoseFilter);
    if (path.empty())
        return;
    if (!readPoseIntoCurrentFrame(path, wasEmpty))
        return;
    if (ListRefusal refusal = list_.addPose(path); refusal != ListRefusal::None) {
        showRefusal(refusal);
        return;
    }
    if (wasEmpty)
        ShowFrame(0);
    appendRow(list_.count() - 1);
    if (list_.count() >= 2)
        RebuildFrames();
    deleteAllButton_->setEnabled(true);
    MotionEdited = 1;
}

void rkMotionDialog::OnInsertPose() {
    const int s = lastSelectedRow();
    if (ListRefusal refusal = list_.checkInsertAt(s); refusal != ListRefusal::None) {
        showRefusal(refusal);
        return;
    }
    list_.select(s);
    int value = 0;
    bool setAsDefault = false;
    if (!askInterval(value, setAsDefault))
        return;
    if (ListRefusal refusal = list_.checkRoomForFrames(value); refusal != ListRefusal::None) {
        showRefusal(refusal);
        return;
    }
    list_.takeIntervalChoice(value, setAsDefault);
    std::string path = choosePoseFile(InsertPoseFilter);
    if (path.empty())
        return;
    if (!readPoseIntoCurrentFrame(path, false))
        return;
    if (ListRefusal refusal = list_.insertPose(s, path, value); refusal != ListRefusal::None) {
        showRefusal(refusal);
        return;
    }
    insertRow(s, s);
    RebuildFrames();
    rewriteRows();
    MotionEdited = 1;
}

void rkMotionDialog::OnDeletePose() {
    DeleteOutcome outcome = list_.deletePoses(selectedRows());
    if (outcome.refusal == ListRefusal::NoSelection) {
        showRefusal(outcome.refusal);
        return;
    }
    // The rows go from the last selected up, as the list did.
    std::vector<int> rows = selectedRows();
    for (int k = 0; k < outcome.deleted && !rows.empty(); ++k) {
        table_->removeRow(rows.back());
        rows.pop_back();
    }
    if (outcome.refusal != ListRefusal::None)
        showRefusal(outcome.refusal);
    if (outcome.deleted == 0)
        return;
    rewriteRows();
    MotionEdited = 1;
    changeSpeedButton_->setEnabled(false);
    RebuildFrames();
    UpdateRootLabel();
    repaint();
    ShowKeyframeOfFrame(1);
    ShowKeyframeOfFrame(0);
    slider_->setFocus();
    bar_->setFocus();
}

void rkMotionDialog::OnCopy() {
    if (ListRefusal refusal = list_.copyPoses(selectedRows()); refusal != ListRefusal::None)
        showRefusal(refusal);
}

void rkMotionDialog::OnPaste() {
    const int s = lastSelectedRow();
    PasteOutcome outcome = list_.paste(s, [this, s] {
        insertRow(s, s);
        RebuildFrames();
        rewriteRows();
    });
    if (outcome.refusal != ListRefusal::None)
        showRefusal(outcome.refusal);
}

void rkMotionDialog::OnClickKeyframeList() {
    if (busy_)
        return;
    AskSaveEditedPose();
    std::vector<int> rows = selectedRows();
    setRowCommands(list_.rowCommandsFor(rows));
    if (rows.size() != 1)
        return;
    const int s = rows.front();
    list_.select(s);
    const int frame = list_.frameOf(s);
    {
        QSignalBlocker quiet(slider_);
        slider_->setValue(frame);
    }
    bar_->SetPos(frame);
    UpdateCounters();
    const std::string name = fileNameOf(list_.path(s));
    viewSetPoseName(name);
    ShowFrame(frame);
    setIntervalEditText(list_.intervalEditText(s));
}

void rkMotionDialog::OnKillFocusKeyframeList() {
    listFocused_ = false;
}

void rkMotionDialog::OnIntervalEnter() {
    if (!list_.hasEditableSelection())
        return;
    const int k = list_.selected();
    const std::string typed = toStdString(intervalEdit_->text());
    ListRefusal refusal = list_.editInterval(typed);
    if (refusal == ListRefusal::NegativeInterval)
        setIntervalEditText(std::to_string(list_.interval(k)));
    if (refusal != ListRefusal::None) {
        showRefusal(refusal);
        return;
    }
    table_->item(k, 1)->setText(toQString(typed));
    RebuildFrames();
    rewriteFrames(k);
    UpdateCounters();
}

void rkMotionDialog::OnDeltaPosInterval(int delta) {
    if (!list_.hasEditableSelection())
        return;
    const int k = list_.selected();
    ListRefusal refusal = list_.editInterval(toStdString(intervalEdit_->text()), delta);
    if (refusal == ListRefusal::NegativeInterval)
        setIntervalEditText(std::to_string(list_.interval(k)));
    if (refusal != ListRefusal::None) {
        showRefusal(refusal);
        return;
    }
    setIntervalEditText(std::to_string(list_.interval(k)));
    table_->item(k, 1)->setText(QString::number(list_.interval(k)));
    const int position = slider_->value();
    RebuildFrames();
    ShowKeyframeOfFrame(position);
    rewriteFrames(k);
    UpdateCounters();
}
