// The Motion Control panel: its window, the keyframe list control and the list commands.
#include "panels/rkMotionDialog.h"

#include "motion/PoseSource.h"
#include "panels/DialogFont.h"
#include "panels/PanelPictures.h"
#include "panels/PictureButton.h"
#include "panels/rkKeyframeBar.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/QtText.h"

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
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Caps the interval edit's text at 16 characters.
constexpr int IntervalTextLimit = 16;

} // namespace

// A parentless, non-modal top-level window. MotionChecks gets hooks to rebuild the frames, show a
// frame and, only when a view exists, set the view's frame.
rkMotionDialog::rkMotionDialog(CTarvikView* view, SettingsStore& settings, Prompter& prompter)
    : QDialog(nullptr), view_(view), prompter_(prompter), kept_(settings) {
    setWindowTitle("Motion Control");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(false);
    buildWindow();
    MotionChecks::Hooks hooks;
    hooks.rebuildFrames = [this] { return RebuildFrames(); };
    if (view_)
        hooks.setFrame = [this](int frame) { viewSetFrame(frame); };
    hooks.showFrame = [this](int frame) { GoToFrame(frame); };
    checks_.setHooks(std::move(hooks));

    // Opening the window, in the order the panel always did it.
    SetFrameCount(0);
    UpdateRootLabel();
    DisablePlayButtons();
    setWindowIcon(QIcon(panelIcon(PanelPicture::MotionIcon)));
    bar_->SetStep(1);
    bar_->SetSegmentCount(0);
    // Only Add Pose is enabled at first, since the list starts with no keyframes; the other list
    // commands and Make Keyframe start disabled.
    addButton_->setEnabled(true);
    for (QPushButton* each : {insertButton_, deleteAllButton_, deleteButton_, copyButton_,
                              pasteButton_, changeSpeedButton_, makeKeyframeButton_})
        each->setEnabled(false);
    // Sizes the window after every widget is built and enabled.
    adjustSize();
}

// A nonzero timerId_ means a timer is running and must be stopped with the window.
rkMotionDialog::~rkMotionDialog() {
    if (timerId_)
        killTimer(timerId_);
}

// ---------------------------------------------------------------------------------------------
// The window

namespace {

// The panel is laid out tight: Pose Control is placed 363 pixels below its top, and the whole
// window, title bar included, must end above it.
constexpr int PanelMargin = 4;
constexpr int PanelSpacing = 2;

// The fixed vertical policy keeps command buttons at their natural height when the layout grows.
QPushButton* makeCommandButton(const char* caption) {
    auto* button = new QPushButton(caption);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return button;
}

// Removes margins, sets the panel spacing and returns the same layout so it can be built inline.
QBoxLayout* tight(QBoxLayout* layout) {
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(PanelSpacing);
    return layout;
}

// The list's column widths as the panel always had them, widened where this font needs more
// for `digits` digits: the item's text margins and the grid line come off each cell.
int columnWidthFor(const QTableWidget& list, int width, int digits) {
    // Zero digits keeps the given width; the Pose column uses this.
    if (digits == 0)
        return width;
    const QFontMetrics metrics = list.fontMetrics();
    int digit = 0;
    // The widest digit is used so any mix of digits fits.
    for (char c = '0'; c <= '9'; ++c)
        digit = std::max(digit, metrics.horizontalAdvance(QChar(c)));
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    const int grid = list.showGrid() ? 1 : 0;
    return std::max(width, digits * digit + 2 * margin + grid);
}

} // namespace

// The list area sits on the left and the tool area takes the spare width, with the timeline below.
// autoDefault is turned off on every push button so none becomes the default just by taking focus.
// The filters catch Return in the interval edit and focus leaving the list.
void rkMotionDialog::buildWindow() {
    useDialogFont(*this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(PanelMargin, PanelMargin, PanelMargin, PanelMargin);
    layout->setSpacing(PanelSpacing);
    auto* top = tight(new QHBoxLayout);
    top->addWidget(buildListArea());
    top->addWidget(buildToolArea(), 1);
    layout->addLayout(top, 1);
    layout->addWidget(buildTimelineArea());

    for (QPushButton* each : findChildren<QPushButton*>())
        each->setAutoDefault(false);
    intervalEdit_->installEventFilter(this);
    table_->installEventFilter(this);
}

QWidget* rkMotionDialog::buildListArea() {
    auto* area = new QWidget;
    auto* layout = tight(new QHBoxLayout(area));
    auto* buttons = tight(new QVBoxLayout);
    // Connects the button to its slot and stacks it in the column.
    auto makeButton = [&](const char* caption, void (rkMotionDialog::*slot)()) {
        QPushButton* button = makeCommandButton(caption);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
        return button;
    };
    // The caption has a line break, so the object name gives button() a one-line name to look for.
    addButton_ = makeButton("Add\nPose", &rkMotionDialog::OnAddPose);
    addButton_->setObjectName("Add   Pose");
    insertButton_ = makeButton("Insert Pose", &rkMotionDialog::OnInsertPose);
    deleteButton_ = makeButton("Delete Pose", &rkMotionDialog::OnDeletePose);
    deleteAllButton_ = makeButton("Delete All", &rkMotionDialog::OnDeleteAllPressed);
    copyButton_ = makeButton("Copy", &rkMotionDialog::OnCopy);
    pasteButton_ = makeButton("Paste", &rkMotionDialog::OnPaste);
    buttons->addStretch(1);
    // All six buttons take the widest natural width so the column lines up.
    int buttonWidth = 0;
    for (QPushButton* each :
         {addButton_, insertButton_, deleteButton_, deleteAllButton_, copyButton_, pasteButton_})
        buttonWidth = std::max(buttonWidth, each->sizeHint().width());
    for (QPushButton* each :
         {addButton_, insertButton_, deleteButton_, deleteAllButton_, copyButton_, pasteButton_})
        each->setFixedWidth(buttonWidth);
    layout->addLayout(buttons);

    table_ = new QTableWidget(0, 3);
    table_->setHorizontalHeaderLabels({"Pose", "int", "acc"});
    table_->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table_->setShowGrid(true);
    // "int" shows four-digit intervals whole, "acc" every frame up to 11,249.
    const int columnWidths[] = {128, 32, 48};
    const int columnDigits[] = {0, 4, 5};
    int columnsWidth = 0;
    // Widths are summed after widening, so the fixed table width below fits them exactly.
    for (int column = 0; column < 3; ++column) {
        table_->setColumnWidth(column,
                               columnWidthFor(*table_, columnWidths[column], columnDigits[column]));
        columnsWidth += table_->columnWidth(column);
    }
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
    table_->horizontalHeader()->setFixedHeight(fontMetrics().height() + 4);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The three columns and the scroll bar, nothing more.
    table_->setFixedWidth(columnsWidth + table_->verticalScrollBar()->sizeHint().width() +
                          2 * table_->frameWidth());
    // The list is at least as tall as the button column beside it.
    table_->setMinimumHeight(buttons->sizeHint().height());
    connect(table_, &QTableWidget::clicked, this, [this] { OnClickKeyframeList(); });
    layout->addWidget(table_);
    return area;
}

// A two-column grid; Make Keyframe spans two rows and stretches to fill them.
QWidget* rkMotionDialog::buildToolArea() {
    auto* area = new QWidget;
    auto* layout = new QGridLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(PanelSpacing);
    int row = 0;

    auto* limit = new QLabel;
    limit->setTextFormat(Qt::PlainText);
    limit->setText("Angle & Velocity Limit");
    limit->setAlignment(Qt::AlignCenter);
    layout->addWidget(limit, row++, 0, 1, 2);
    checkButton_ = makeCommandButton("Check");
    connect(checkButton_, &QPushButton::clicked, this, &rkMotionDialog::OnCheck);
    layout->addWidget(checkButton_, row, 0);
    makeKeyframeButton_ = makeCommandButton("Make\nKeyframe");
    connect(makeKeyframeButton_, &QPushButton::clicked, this, &rkMotionDialog::OnMakeKeyframe);
    // A one-line name for button(), since the caption has a line break.
    makeKeyframeButton_->setObjectName("Make Keyframe");
    makeKeyframeButton_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layout->addWidget(makeKeyframeButton_, row, 1, 2, 1);
    ++row;
    changeSpeedButton_ = makeCommandButton("Change Speed");
    connect(changeSpeedButton_, &QPushButton::clicked, this, &rkMotionDialog::OnChangeSpeed);
    layout->addWidget(changeSpeedButton_, row++, 0);

    auto* interpolation = new QLabel("Interpolation");
    interpolation->setAlignment(Qt::AlignCenter);
    layout->addWidget(interpolation, row, 0);
    layout->addWidget(buildIntervalEdit(), row++, 1, Qt::AlignLeft);

    auto* linear = makeCommandButton("Linear");
    connect(linear, &QPushButton::clicked, this, &rkMotionDialog::OnLinear);
    layout->addWidget(linear, row, 0);
    splineButton_ = makeCommandButton("Spline");
    connect(splineButton_, &QPushButton::clicked, this, &rkMotionDialog::OnSpline);
    layout->addWidget(splineButton_, row++, 1);
    layout->addWidget(new QLabel("Method"), row, 0, Qt::AlignCenter);
    methodLabel_ = new QLabel;
    methodLabel_->setMinimumWidth(50);
    layout->addWidget(methodLabel_, row++, 1);

    auto* root = new QGroupBox("Motion Root");
    auto* rootLayout = new QGridLayout(root);
    rootLayout->setContentsMargins(PanelMargin, PanelSpacing, PanelMargin, PanelSpacing);
    rootLayout->setSpacing(PanelSpacing);
    useRootBox_ = new QCheckBox("Use Motion Root");
    // The check box starts from the kept setting.
    useRootBox_->setChecked(kept_.useMotionRoot());
    connect(useRootBox_, &QCheckBox::clicked, this, &rkMotionDialog::OnUseMotionRoot);
    rootLayout->addWidget(useRootBox_, 0, 0);
    auto* set = makeCommandButton("Set");
    connect(set, &QPushButton::clicked, this, &rkMotionDialog::OnSetMotionRoot);
    rootLayout->addWidget(set, 0, 1);
    rootLabel_ = new QLabel;
    rootLabel_->setWordWrap(false);
    rootLabel_->setMaximumWidth(200);
    rootLayout->addWidget(rootLabel_, 1, 0, 1, 2);
    layout->addWidget(root, row++, 0, 1, 2);
    // Stretching the empty last row keeps the tools packed at the top.
    layout->setRowStretch(row, 1);
    return area;
}

QWidget* rkMotionDialog::buildIntervalEdit() {
    // The up-down sits against the edit's right side, as tall as the edit, one arrow above
    // the other.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    intervalEdit_ = new QLineEdit;
    intervalEdit_->setMaxLength(IntervalTextLimit);
    // Wide enough for five zeros plus 12 pixels of frame.
    intervalEdit_->setFixedWidth(fontMetrics().horizontalAdvance("00000") + 12);
    const int height = intervalEdit_->sizeHint().height();
    intervalEdit_->setFixedHeight(height);
    row->addWidget(intervalEdit_);
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    // Each arrow is three quarters of the edit's height wide. Auto-repeat means holding an arrow
    // clicks it repeatedly, and each click moves the interval by delta. The heights height/2 and
    // height - height/2 always add up to the edit's height: 21 gives 10 and 11.
    auto makeArrow = [&](Qt::ArrowType type, const char* name, int delta, int arrowHeight) {
        auto* arrow = new QToolButton;
        arrow->setArrowType(type);
        arrow->setObjectName(name);
        arrow->setAutoRepeat(true);
        arrow->setFixedSize(height * 3 / 4, arrowHeight);
        connect(arrow, &QToolButton::clicked, this, [this, delta] { OnDeltaPosInterval(delta); });
        arrows->addWidget(arrow);
    };
    makeArrow(Qt::UpArrow, "intervalUp", 1, height / 2);
    makeArrow(Qt::DownArrow, "intervalDown", -1, height - height / 2);
    row->addLayout(arrows);
    // The box is fixed to its natural size so the grid cannot stretch the edit away from its
    // arrows.
    box->setFixedSize(box->sizeHint());
    return box;
}

QWidget* rkMotionDialog::buildTimelineArea() {
    auto* area = new QWidget;
    auto* layout = tight(new QVBoxLayout(area));

    // The background picture behind the keyframe bar and the slider.
    auto* timeline = new QWidget;
    // The picture is drawn as the widget's Window brush, which needs auto-fill turned on.
    timeline->setAutoFillBackground(true);
    QPalette backdrop = timeline->palette();
    backdrop.setBrush(QPalette::Window, QBrush(panelPicture(PanelPicture::TimelineBackground)));
    timeline->setPalette(backdrop);
    auto* timelineLayout = tight(new QVBoxLayout(timeline));
    timelineLayout->setContentsMargins(PanelMargin, PanelMargin, PanelMargin, PanelSpacing);
    bar_ = new rkKeyframeBar;
    bar_->setFixedHeight(15);
    timelineLayout->addWidget(bar_);
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setTickPosition(QSlider::NoTicks);
    slider_->setAutoFillBackground(true);
    QPalette channel = slider_->palette();
    channel.setColor(QPalette::Window, QColor(144, 144, 144));
    slider_->setPalette(channel);
    // valueChanged fires for programmatic setValue as well as for drags, so OnHScroll runs for
    // both.
    connect(slider_, &QSlider::valueChanged, this, [this] { OnHScroll(); });
    timelineLayout->addWidget(slider_);
    layout->addWidget(timeline);

    auto* controls = tight(new QHBoxLayout);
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
    controls->addSpacing(PanelMargin);

    QFont counterFont("Monospace", 12);
    counterFont.setStyleHint(QFont::TypeWriter);
    counterFont.setBold(true);
    // Wide enough for six digits in the counter font plus 8 pixels.
    const int counterWidth = QFontMetrics(counterFont).horizontalAdvance("000000") + 8;
    frameCounter_ = new QLabel("?");
    frameCounter_->setFont(counterFont);
    frameCounter_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frameCounter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    frameCounter_->setMinimumWidth(counterWidth);
    QPalette red = frameCounter_->palette();
    red.setColor(QPalette::WindowText, QColor(255, 5, 5));
    frameCounter_->setPalette(red);
    controls->addWidget(frameCounter_);
    controls->addWidget(new QLabel("frame"));
    msecCounter_ = new QLabel("?");
    msecCounter_->setFont(counterFont);
    msecCounter_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    msecCounter_->setAlignment(Qt::AlignCenter);
    msecCounter_->setMinimumWidth(counterWidth);
    controls->addWidget(msecCounter_);
    controls->addWidget(new QLabel("msec"));
    loopBox_ = new QCheckBox("loop");
    loopBox_->setChecked(kept_.loop());
    connect(loopBox_, &QCheckBox::clicked, this, &rkMotionDialog::OnLoop);
    controls->addWidget(loopBox_);
    controls->addStretch(1);
    auto* save = makeCommandButton("Save");
    connect(save, &QPushButton::clicked, this, &rkMotionDialog::OnSave);
    controls->addWidget(save);
    auto* close = makeCommandButton("Close");
    connect(close, &QPushButton::clicked, this, &rkMotionDialog::OnCloseButton);
    controls->addWidget(close);
    layout->addLayout(controls);
    return area;
}

// Matches either the text or the object name, so buttons whose captions have line breaks can be
// found by their one-line names. The first match in findChildren order wins, and null is returned
// when nothing matches.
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
    // Indexes outside the current keyframe count give an empty path.
    if (keyframe < 0 || keyframe >= list_.count())
        return {};
    return list_.path(keyframe);
}

int rkMotionDialog::GetInterval(int keyframe) const {
    // Checked against MaxKeyframes rather than the current count, so an index past the count still
    // reads list_.
    if (keyframe < 0 || keyframe >= MaxKeyframes)
        return 0;
    return list_.interval(keyframe);
}

bool rkMotionDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == intervalEdit_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Return or Enter in the interval edit runs OnIntervalEnter and is consumed, so the dialog
        // never sees the key.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OnIntervalEnter();
            return true;
        }
    }
    // Focus leaving the list runs its handler, but the event still goes on to normal handling.
    if (watched == table_ && event->type() == QEvent::FocusOut)
        OnKillFocusKeyframeList();
    return QDialog::eventFilter(watched, event);
}

// Closing the window goes through the same path as the Close button, and then the close is
// allowed.
void rkMotionDialog::closeEvent(QCloseEvent* event) {
    OnCloseButton();
    event->accept();
}
