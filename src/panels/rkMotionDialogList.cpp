// The Motion Control panel's keyframe list: its rows and the list commands, over the
// keyframe list the panel holds.
#include "panels/rkMotionDialog.h"

#include "model/ModelMessages.h"
#include "motion/EditedFlags.h"
#include "motion/PoseFile.h"
#include "motion/PoseSource.h"
#include "motion/SaveOffers.h"
#include "panels/rkInterpolateFrameDialog.h"
#include "panels/rkKeyframeBar.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/QtText.h"
#include "view/CTarvikView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>

#include <algorithm>

namespace {

// Filters handed to the prompter's file chooser as text and pattern pairs split by bars: Add Pose
// offers pose files, and Insert Pose also offers .dat files.
const char* const AddPoseFilter = "Pose Files (*.pse)|*.pse|All Files (*.*)|*.*||";
const char* const InsertPoseFilter =
    "Pose Files (*.pse)|*.pse|Data Files (*.dat)|*.dat|All Files (*.*)|*.*||";

// setIntervalEditText keeps only this many leading characters of any text put in the interval
// edit.
constexpr int IntervalTextLimit = 16;

} // namespace

// ---------------------------------------------------------------------------------------------
// Rows

void rkMotionDialog::appendRow(int keyframe) {
    // The row index is the row count before the insert; callers pass the list's last index after
    // the list grew, so row and keyframe agree.
    insertRow(table_->rowCount(), keyframe);
}

// The columns are the row name, the interval and the frame. The interval cell is left blank here
// and filled by rewriteRows, SetLastInterval or showIntervalTaken. NoUpdate moves the current cell
// to the new row without changing the selection.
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

// Walks only the rows that both the table and the list have. The last row's interval is blanked
// after the loop because the last keyframe has none: with three rows, rows 0 and 1 show intervals
// and row 2 shows none.
void rkMotionDialog::rewriteRows() {
    for (int row = 0; row < table_->rowCount() && row < list_.count(); ++row) {
        table_->item(row, 1)->setText(QString::number(list_.interval(row)));
        table_->item(row, 2)->setText(toQString(list_.rowFrame(row)));
    }
    if (int last = table_->rowCount() - 1; last >= 0)
        table_->item(last, 1)->setText(QString());
}

// Only the frame column changes, and a negative start is read as row 0. After an interval edit,
// the rows after the edited keyframe get new start frames.
void rkMotionDialog::rewriteFrames(int fromRow) {
    for (int row = std::max(fromRow, 0); row < table_->rowCount() && row < list_.count(); ++row)
        table_->item(row, 2)->setText(toQString(list_.rowFrame(row)));
}

// Ascending row order, judged by whether the name cell is selected.
std::vector<int> rkMotionDialog::selectedRows() const {
    std::vector<int> rows;
    for (int row = 0; row < table_->rowCount(); ++row)
        if (table_->item(row, 0)->isSelected())
            rows.push_back(row);
    return rows;
}

// Scans from the bottom and gives -1 when no row is selected; the list's insert and paste checks
// receive that value as it is.
int rkMotionDialog::lastSelectedRow() const {
    for (int row = table_->rowCount() - 1; row >= 0; --row)
        if (table_->item(row, 0)->isSelected())
            return row;
    return -1;
}

// Rows outside the table are skipped, and an empty vector leaves nothing selected. The current
// cell moves to each valid row in turn, so the last one ends focused.
void rkMotionDialog::selectRows(const std::vector<int>& rows) {
    table_->clearSelection();
    for (const int row : rows) {
        if (row < 0 || row >= table_->rowCount())
            continue;
        table_->setCurrentCell(row, 0, QItemSelectionModel::NoUpdate);
        table_->selectionModel()->select(table_->model()->index(row, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void rkMotionDialog::setIntervalEditText(const std::string& text) {
    intervalEdit_->setText(toQString(text).left(IntervalTextLimit));
}

// Out-of-range keyframes are clamped: with three keyframes, 7 selects 2 and -1 selects 0. An empty
// list instead clears both the list's selection and the edit.
void rkMotionDialog::selectKeyframe(int keyframe) {
    if (list_.empty()) {
        list_.select(-1);
        intervalEdit_->clear();
        return;
    }
    keyframe = std::clamp(keyframe, 0, list_.count() - 1);
    list_.select(keyframe);
    selectRows({keyframe});
    setRowCommands(list_.rowCommandsFor({keyframe}));
    setIntervalEditText(list_.intervalEditText(keyframe));
}

// A keyframe of -1, or one the change removed, falls back to the keyframe of the slider's frame,
// which the build has just set to 0.
void rkMotionDialog::keepSelectedKeyframe(int keyframe) {
    selectKeyframe(keyframe >= 0 && keyframe < list_.count()
                       ? keyframe
                       : list_.keyframeOfFrame(slider_->value()));
}

// Reads back the interval the list stored for the row's middle column.
void rkMotionDialog::showIntervalTaken(int keyframe) {
    table_->item(keyframe, 1)->setText(QString::number(list_.interval(keyframe)));
}

void rkMotionDialog::showRefusal(ListRefusal refusal) {
    ListMessage message = listMessage(refusal);
    if (message.text)
        prompter_.message(message.text, message.icon);
}

// Enables the four row buttons exactly as the list judged them for the current selection.
void rkMotionDialog::setRowCommands(const RowCommands& commands) {
    insertButton_->setEnabled(commands.insert);
    deleteButton_->setEnabled(commands.remove);
    copyButton_->setEnabled(commands.copy);
    pasteButton_->setEnabled(commands.paste);
}

// ---------------------------------------------------------------------------------------------
// The document's list operations

void rkMotionDialog::AppendPose(const std::string& path) {
    // The box's live state is both used and stored in the settings. When it is checked, the motion
    // root is joined to the path by plain concatenation, and the path as given goes along as the
    // second argument. A refused pose adds no row, and no frames are built here.
    const bool useRoot = IsUseMotionRootChecked();
    kept_.takeUseMotionRoot(useRoot);
    ListRefusal refusal = list_.appendPose(useRoot ? kept_.motionRoot() + path : path, path);
    if (refusal != ListRefusal::None) {
        showRefusal(refusal);
        return;
    }
    appendRow(list_.count() - 1);
}

// Does nothing on an empty list. Otherwise the last row shows the interval the list kept.
void rkMotionDialog::SetLastInterval(int interval) {
    if (list_.empty())
        return;
    list_.setLastInterval(interval);
    table_->item(list_.count() - 1, 1)->setText(QString::number(list_.interval(list_.count() - 1)));
}

void rkMotionDialog::OnDeleteAll() {
    // The playback stopped here reports its end once this returns.
    emptiedWhilePlaying_ = view_ && view_->isPlaying();
    stopPlaying();
    list_.clear();
    table_->setRowCount(0);
    {
        // Blocked so that zeroing the slider raises no slider signal.
        QSignalBlocker quiet(slider_);
        slider_->setValue(0);
    }
    bar_->SetPos(0);
    changeSpeedButton_->setEnabled(false);
    // Building on the emptied list resets the play buttons and enables Delete All again through
    // finishBuild, so the disabling below has to follow it.
    RebuildFrames();
    DisablePlayButtons();
    for (QPushButton* each : {insertButton_, deleteAllButton_, deleteButton_, copyButton_,
                              pasteButton_, makeKeyframeButton_})
        each->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// The user's list commands

void rkMotionDialog::OnDeleteAllPressed() {
    // The list is emptied only when the edited-pose offer lets the action go on.
    if (AskSaveEditedPose())
        OnDeleteAll();
}

// Uses the injected asker when one is set, otherwise the modal interval dialog; both start from
// the list's default interval and the kept remember flag. The outputs are written only when there
// is an answer. The remember flag is stored even when the room check then refuses, and false means
// cancelled or refused.
bool rkMotionDialog::askInterval(int& value, bool& setAsDefault) {
    std::optional<std::pair<int, bool>> answer;
    if (intervalAsker_) {
        answer = intervalAsker_(list_.defaultInterval(), kept_.rememberDefault());
    } else {
        rkInterpolateFrameDialog dialog(prompter_, this);
        dialog.value = list_.defaultInterval();
        dialog.setAsDefault = kept_.rememberDefault();
        if (dialog.DoModal() == QDialog::Accepted)
            answer = std::pair(dialog.value, dialog.setAsDefault);
    }
    if (!answer)
        return false;
    value = answer->first;
    setAsDefault = answer->second;
    kept_.setRememberDefault(setAsDefault);
    if (ListRefusal refusal = list_.checkRoomForFrames(value); refusal != ListRefusal::None) {
        showRefusal(refusal);
        return false;
    }
    return true;
}

// Returns an empty string on cancel. A chosen file is passed to the settings before it is
// returned.
std::string rkMotionDialog::choosePoseFile(const char* filter) {
    FileDialogOptions options;
    options.filter = filter;
    options.startFolder = kept_.poseFolder();
    std::optional<std::string> chosen = prompter_.chooseFile(options);
    if (!chosen)
        return {};
    kept_.takePoseFile(*chosen);
    return *chosen;
}

// On a failed read, the warning shows and false comes back with nothing changed. For the first
// keyframe, the pose's body values and joint angles are also written into frame 0; otherwise only
// the current motor values change.
bool rkMotionDialog::readPoseIntoCurrentFrame(const std::string& path, bool firstKeyframe) {
    const PoseBytes bytes = poses_->read(path);
    if (!bytes) {
        prompter_.message(unreadPoseMessage(path, bytes, "Can't find file: " + path),
                          MessageIcon::Warning);
        return false;
    }
    PoseFile pose = readPose(*bytes, AddPosePoseReading);
    poseDialogSetBody(pose);
    if (firstKeyframe) {
        truncatedBody(pose.body).forEach(
            [](BodyValue which, std::int32_t value) { BodyTimeline[0][which] = value; },
            pose.bodyCount);
    }
    const GatheredUnknownJoints gathered;
    for (const PoseEntry& entry : pose.entries) {
        joints_.setMotor(entry.name, entry.degrees);
        if (firstKeyframe)
            joints_.setMotorAt(entry.name, entry.degrees, 0);
    }
    return true;
}

// Fixed order: room check, edited-pose offer, interval, file, then the read. The first keyframe
// asks no interval, since the last keyframe holds none. The edit's mark is let go only once a file
// is chosen.
void rkMotionDialog::OnAddPose() {
    if (ListRefusal refusal = list_.checkRoomForKeyframe(); refusal != ListRefusal::None) {
        showRefusal(refusal);
        return;
    }
    if (!offerToSaveEditedPose())
        return;
    const bool wasEmpty = list_.empty();
    if (!wasEmpty) {
        int value = 0;
        bool setAsDefault = false;
        if (!askInterval(value, setAsDefault))
            return;
        list_.setIntervalOfLast(value);
        table_->item(list_.count() - 1, 1)->setText(QString::number(value));
        list_.takeIntervalChoice(value, setAsDefault);
    }
    std::string path = choosePoseFile(AddPoseFilter);
    if (path.empty())
        return;
    editedPoseReplaced();
    if (!readPoseIntoCurrentFrame(path, wasEmpty))
        return;
    if (ListRefusal refusal = list_.addPose(path); refusal != ListRefusal::None) {
        showRefusal(refusal);
        return;
    }
    // For the first keyframe, the pose just read is drawn directly; frames are built only from two
    // keyframes on.
    if (wasEmpty)
        ShowFrame(0);
    appendRow(list_.count() - 1);
    if (list_.count() >= 2)
        RebuildFrames();
    deleteAllButton_->setEnabled(true);
    MotionEdited = 1;
}

// s is the last selected row. The new keyframe takes that row, and checkInsertAt judges s,
// including -1 when nothing is selected.
void rkMotionDialog::OnInsertPose() {
    const int s = lastSelectedRow();
    if (ListRefusal refusal = list_.checkInsertAt(s); refusal != ListRefusal::None) {
        showRefusal(refusal);
        return;
    }
    if (!offerToSaveEditedPose())
        return;
    list_.select(s);
    int value = 0;
    bool setAsDefault = false;
    if (!askInterval(value, setAsDefault))
        return;
    list_.takeIntervalChoice(value, setAsDefault);
    std::string path = choosePoseFile(InsertPoseFilter);
    if (path.empty())
        return;
    editedPoseReplaced();
    if (!readPoseIntoCurrentFrame(path, false))
        return;
    if (ListRefusal refusal = list_.insertPose(s, path, value); refusal != ListRefusal::None) {
        showRefusal(refusal);
        return;
    }
    // insertRow leaves the interval cell blank and the insert shifts the frames of later rows, so
    // rewriteRows refreshes every row after the build.
    insertRow(s, s);
    RebuildFrames();
    rewriteRows();
    MotionEdited = 1;
}

void rkMotionDialog::OnDeletePose() {
    // Taken before the question: a save there rebuilds, and the build selects one row.
    std::vector<int> rows = selectedRows();
    if (rows.empty()) {
        showRefusal(ListRefusal::NoSelection);
        return;
    }
    if (!offerToSaveEditedPose())
        return;
    // The list reports how many poses it deleted and any refusal separately, and only that many
    // rows come off the table. With rows {1, 3, 4} and two deleted, rows 4 and 3 go and row 1
    // stays.
    DeleteOutcome outcome = list_.deletePoses(rows);
    // The rows go from the last selected up, as the list did.
    for (int k = 0; k < outcome.deleted && !rows.empty(); ++k) {
        table_->removeRow(rows.back());
        rows.pop_back();
    }
    if (outcome.refusal != ListRefusal::None)
        showRefusal(outcome.refusal);
    if (outcome.deleted == 0)
        return;
    editedPoseReplaced();
    rewriteRows();
    MotionEdited = 1;
    // Disabled here; the rebuild enables it again when two or more keyframes remain.
    changeSpeedButton_->setEnabled(false);
    RebuildFrames();
    UpdateRootLabel();
    repaint();
    slider_->setFocus();
    bar_->setFocus();
}

// Copying changes no frame, so no edited-pose offer is made.
void rkMotionDialog::OnCopy() {
    if (ListRefusal refusal = list_.copyPoses(selectedRows()); refusal != ListRefusal::None)
        showRefusal(refusal);
}

// The row is taken before the offer, since a save there rebuilds and the build moves the
// selection.
void rkMotionDialog::OnPaste() {
    const int s = lastSelectedRow();
    if (!offerToSaveEditedPose())
        return;
    // The row work is handed to the list's paste as a callback, and the list decides whether it
    // runs. The pasted keyframe takes row s, as in Insert Pose.
    PasteOutcome outcome = list_.paste(s, [this, s] {
        editedPoseReplaced();
        insertRow(s, s);
        RebuildFrames();
        rewriteRows();
    });
    if (outcome.refusal != ListRefusal::None)
        showRefusal(outcome.refusal);
}

// busy_ is set while the edited-pose question is open, so selection changes made in the meantime
// are ignored.
void rkMotionDialog::OnClickKeyframeList() {
    if (busy_)
        return;
    // The rows the user picked, taken before the edited-pose question: a save there rebuilds
    // the frames, and the highlight follows every frame made current.
    const std::vector<int> rows = selectedRows();
    if (!AskSaveEditedPose()) {
        // The pose that was not saved stays, with the keyframe it was edited on.
        selectRows(list_.selected() >= 0 ? std::vector<int>{list_.selected()} : std::vector<int>{});
        return;
    }
    selectRows(rows);
    setRowCommands(list_.rowCommandsFor(rows));
    // Several rows, or none, only set the commands; a single row also moves to its frame.
    if (rows.size() != 1)
        return;
    const int s = rows.front();
    // A keyframe past the frames built (the build stopped at a pose it could not open) shows
    // the last frame built, yet stays the row the commands act on.
    const int frame = std::min(list_.frameOf(s), list_.lastFrameIndex());
    {
        // Blocked so the move raises no slider signal; the counters then read the new value.
        QSignalBlocker quiet(slider_);
        slider_->setValue(frame);
    }
    bar_->SetPos(frame);
    UpdateCounters();
    const std::string name = fileNameOf(list_.path(s));
    viewSetPoseName(name);
    ShowFrame(frame);
    // Selecting last puts the keyframe's interval in the edit and its commands on the buttons,
    // after the frame is drawn.
    selectKeyframe(s);
}

void rkMotionDialog::OnKillFocusKeyframeList() {
    listFocused_ = false;
}

void rkMotionDialog::OnIntervalEnter() {
    if (!list_.hasEditableSelection()) {
        // The last keyframe has no interval to take the number.
        if (list_.selected() >= 0 && list_.selected() < list_.count())
            setIntervalEditText(list_.intervalEditText(list_.selected()));
        return;
    }
    const int k = list_.selected();
    // Taken before the question: a save there rebuilds, and the build rewrites the edit.
    const std::string typed = toStdString(intervalEdit_->text());
    if (!offerToSaveEditedPose())
        return;
    // A negative number puts the stored interval back into the edit before the refusal shows. Any
    // refusal leaves the frames as they were.
    ListRefusal refusal = list_.editInterval(typed);
    if (refusal == ListRefusal::NegativeInterval)
        setIntervalEditText(std::to_string(list_.interval(k)));
    if (refusal != ListRefusal::None) {
        showRefusal(refusal);
        return;
    }
    editedPoseReplaced();
    // The number taken, not the text around it ("12abc" is 12); the build puts it in the edit.
    showIntervalTaken(k);
    RebuildFrames();
    // Rows from the edited keyframe on get their new start frames.
    rewriteFrames(k);
    UpdateCounters();
}

// The arrows pass their step to the list along with the typed text.
void rkMotionDialog::OnDeltaPosInterval(int delta) {
    if (!list_.hasEditableSelection())
        return;
    const int k = list_.selected();
    const std::string typed = toStdString(intervalEdit_->text());
    if (!offerToSaveEditedPose())
        return;
    ListRefusal refusal = list_.editInterval(typed, delta);
    if (refusal == ListRefusal::NegativeInterval)
        setIntervalEditText(std::to_string(list_.interval(k)));
    if (refusal != ListRefusal::None) {
        showRefusal(refusal);
        return;
    }
    editedPoseReplaced();
    // Taken before the build, which resets the slider to 0; ShowKeyframeOfFrame then puts the
    // slider, bar and highlight back on this frame.
    const int position = slider_->value();
    RebuildFrames();
    ShowKeyframeOfFrame(position);
    // The slider's frame may belong to another keyframe: the keyframe the arrows change stays
    // the one selected, its interval in the edit.
    selectKeyframe(k);
    showIntervalTaken(k);
    rewriteFrames(k);
    UpdateCounters();
}
