// The Motion Control panel: its window, the keyframe list control and the list commands.
#include "panels/rkMotionDialog.h"

#include "motion/PoseSource.h"
#include "panels/PanelPictures.h"
#include "panels/PictureButton.h"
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
