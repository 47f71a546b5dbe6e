/*
 * Holds the keyframe list. Each row has a pose path and a shown name, intervals_ holds the
 * in-between frames after each keyframe, and the list also keeps the selected row and a clipboard
 * of copied rows. Each edit checks its rules first and returns a ListRefusal, which listMessage
 * turns into the text and icon to show; an edit that changes the list sets MotionEdited. A
 * keyframe's frame is the sum of interval + 1 over the rows before it, so every insert or delete
 * shifts intervals_ in step with the rows. Room checks read lastFrameIndex_, which FrameBuilder
 * sets after a completed build.
 */
#include "panels/KeyframeList.h"

#include "motion/EditedFlags.h"
#include "platform/Paths.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <climits>

// None and Ignored give an empty message, so nothing is shown.
ListMessage listMessage(ListRefusal refusal) {
    switch (refusal) {
    case ListRefusal::None:
    case ListRefusal::Ignored:
        return {};
    case ListRefusal::NoSelection:
        return {"No pose item selected.", MessageIcon::None};
    case ListRefusal::InsertAtFirst:
        return {"You can't insert first pose.", MessageIcon::None};
    case ListRefusal::RemoveFirst:
        return {"You can't remove first pose", MessageIcon::None};
    case ListRefusal::PasteAtFirst:
        return {"You can't paste at first pose.", MessageIcon::None};
    case ListRefusal::TooManyPoses:
        return {"Sorry, You can't add more poses.", MessageIcon::Warning};
    case ListRefusal::TooManyFrames:
        return {"Sorry, You can't add more frame.", MessageIcon::Warning};
    case ListRefusal::TooLongMotion:
        return {"It seems too long motion, Sorry.", MessageIcon::Information};
    case ListRefusal::NegativeInterval:
        return {"Negative numbers are not supported", MessageIcon::Warning};
    case ListRefusal::TooBigScale:
        return {"It seems too big scale factor!, Sorry.", MessageIcon::Information};
    case ListRefusal::AlreadyKeyframe:
        return {"The selcted frame is already Keyframe! Aborted.", MessageIcon::Warning};
    case ListRefusal::KeyframesFull:
        return {"Error! Sorry, You can't add more poses. Quit Tarvik.", MessageIcon::Warning};
    case ListRefusal::NoPoseName:
        return {"Can't make pse name. Aborted.", MessageIcon::Warning};
    case ListRefusal::PoseNotSaved:
        return {"Can't make pse file. Aborted.", MessageIcon::Warning};
    }
    return {};
}

int KeyframeList::frameOf(int keyframe) const {
    // A keyframe past the end counts as the end: intervals 4 and 9 give frame 15 for keyframe 2
    // and for every keyframe above it.
    const int last = std::min(keyframe, count());
    int frame = 0;
    for (int i = 0; i < last; ++i)
        frame += intervals_[static_cast<std::size_t>(i)] + 1;
    return frame;
}

int KeyframeList::keyframeOfFrame(int frame) const {
    // Finds the last keyframe at or before the frame; with keyframes at 0, 5 and 15, frame 7 gives
    // row 1 and frame 15 gives row 2.
    int row = 0;
    int at = 0;
    for (int k = 1; k < count(); ++k) {
        at += intervals_[static_cast<std::size_t>(k - 1)] + 1;
        if (at > frame)
            break;
        row = k;
    }
    return row;
}

std::string KeyframeList::unbuiltFramesMessage() const {
    if (buildStop_.empty())
        return {};
    return "The pose file " + buildStop_ +
           " could not be opened when the frames of this motion were last built, so they do not "
           "hold the whole motion. Nothing was exported. Build the frames again (Linear) once "
           "the pose file is there.";
}

void KeyframeList::takeIntervalChoice(int value, bool setAsDefault) {
    // Only the remembered default changes, and only when asked.
    if (setAsDefault)
        defaultInterval_ = value;
}

std::string KeyframeList::rowName(std::string_view path) {
    const std::string name = fileNameOf(path);
    const std::size_t dot = name.find_last_of('.');
    // A name without an extension shows whole: an empty row would name no pose.
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string KeyframeList::rowInterval(int k) const {
    // The last row has no following keyframe, so its interval cell is empty.
    if (k < 0 || k >= count() - 1)
        return {};
    return formatInt(interval(k));
}

std::string KeyframeList::rowFrame(int k) const {
    return formatInt(frameOf(k));
}

ListRefusal KeyframeList::checkRoomForKeyframe() const {
    return count() >= MaxKeyframes ? ListRefusal::TooManyPoses : ListRefusal::None;
}

ListRefusal KeyframeList::checkRoomForFrames(int interval) const {
    // Widened to 64 bits so a very large interval cannot overflow before the comparison.
    return static_cast<long long>(lastFrameIndex_) + interval + 1 > LastFrameLimit
               ? ListRefusal::TooManyFrames
               : ListRefusal::None;
}

ListRefusal KeyframeList::appendPose(std::string storedPath, std::string_view givenPath) {
    if (const ListRefusal refusal = checkRoomForKeyframe(); refusal != ListRefusal::None)
        return refusal;
    paths_.push_back(std::move(storedPath));
    names_.push_back(rowName(givenPath));
    return ListRefusal::None;
}

void KeyframeList::setLastInterval(int interval) {
    if (empty())
        return;
    // A keyframe never lies before the one ahead of it, and no single interval is longer than
    // the tables; this keeps every sum of intervals in range.
    intervals_[static_cast<std::size_t>(count() - 1)] = std::clamp(interval, 0, LastFrameLimit);
}

void KeyframeList::clear() {
    paths_.clear();
    names_.clear();
}

void KeyframeList::setIntervalOfLast(int interval) {
    setLastInterval(interval);
}

ListRefusal KeyframeList::addPose(std::string path) {
    // Copied before the move, because the stored path and the name's source are the same text
    // here.
    const std::string given = path;
    const ListRefusal refusal = appendPose(std::move(path), given);
    if (refusal == ListRefusal::None)
        MotionEdited = 1;
    return refusal;
}

ListRefusal KeyframeList::checkInsertAt(int s) const {
    if (s < 0 || s >= count())
        return ListRefusal::NoSelection;
    // Row 0 never takes an insert, so the first pose stays first.
    if (s == 0)
        return ListRefusal::InsertAtFirst;
    return checkRoomForKeyframe();
}

void KeyframeList::insertAt(int s, std::string path) {
    // The name is taken before the path is moved into paths_.
    names_.insert(names_.begin() + s, rowName(path));
    paths_.insert(paths_.begin() + s, std::move(path));
}

ListRefusal KeyframeList::insertPose(int s, std::string path, int interval) {
    if (const ListRefusal refusal = checkInsertAt(s); refusal != ListRefusal::None)
        return refusal;
    if (interval < 0)
        return ListRefusal::NegativeInterval;
    if (const ListRefusal refusal = checkRoomForFrames(interval); refusal != ListRefusal::None)
        return refusal;
    // count < 1024 here, so entry count is inside the array.
    for (int i = count() - 1; i >= s - 1; --i)
        intervals_[static_cast<std::size_t>(i + 1)] = intervals_[static_cast<std::size_t>(i)];
    intervals_[static_cast<std::size_t>(s - 1)] = interval;
    insertAt(s, std::move(path));
    selected_ = s;
    MotionEdited = 1;
    return ListRefusal::None;
}

DeleteOutcome KeyframeList::deletePoses(std::vector<int> selectedRows) {
    DeleteOutcome outcome;
    // Descending order deletes higher rows first, so lower rows still waiting keep their indices.
    // Row 0, if selected, comes last and stops the loop after every other row is gone.
    std::sort(selectedRows.begin(), selectedRows.end(), std::greater<>());
    selectedRows.erase(std::unique(selectedRows.begin(), selectedRows.end()), selectedRows.end());
    std::erase_if(selectedRows, [&](int row) { return row < 0 || row >= count(); });
    if (selectedRows.empty()) {
        outcome.refusal = ListRefusal::NoSelection;
        return outcome;
    }
    for (const int s : selectedRows) {
        if (s == 0) {
            // Only when row 0 was the sole selection does it become the selected row.
            if (outcome.deleted == 0)
                selected_ = s;
            outcome.refusal = ListRefusal::RemoveFirst;
            break;
        }
        // The keyframe before the deleted one takes over its interval, and is the one selected
        // afterwards: its interval is the one that changed.
        for (int j = s; j <= count() - 2; ++j)
            intervals_[static_cast<std::size_t>(j - 1)] = intervals_[static_cast<std::size_t>(j)];
        paths_.erase(paths_.begin() + s);
        names_.erase(names_.begin() + s);
        selected_ = s - 1;
        ++outcome.deleted;
    }
    if (outcome.deleted > 0)
        MotionEdited = 1;
    return outcome;
}

ListRefusal KeyframeList::copyPoses(const std::vector<int>& selectedRows) {
    std::vector<int> rows;
    for (const int row : selectedRows)
        if (row >= 0 && row < count())
            rows.push_back(row);
    // Sorted, so pasting reproduces the copied rows in list order.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty())
        return ListRefusal::NoSelection;
    copyPaths_.clear();
    copyIntervals_.fill(0);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        copyPaths_.push_back(path(rows[k]));
        copyIntervals_[k] = interval(rows[k]);
    }
    return ListRefusal::None;
}

ListRefusal KeyframeList::checkPasteAt(int s) const {
    if (s < 0 || s >= count())
        return ListRefusal::NoSelection;
    if (s == 0)
        return ListRefusal::PasteAtFirst;
    return ListRefusal::None;
}

PasteOutcome KeyframeList::paste(int s, const std::function<void()>& rebuild) {
    PasteOutcome outcome;
    outcome.refusal = checkPasteAt(s);
    if (outcome.refusal != ListRefusal::None)
        return outcome;
    selected_ = s;
    // Inserting the copies from last to first at the same row s leaves them in their copied order;
    // a refusal partway keeps the copies already inserted.
    for (int k = copyCount() - 1; k >= 0; --k) {
        outcome.refusal = checkRoomForKeyframe();
        if (outcome.refusal == ListRefusal::None)
            outcome.refusal = checkRoomForFrames(copyInterval(k));
        if (outcome.refusal != ListRefusal::None)
            break;
        for (int i = count() - 1; i >= s - 1; --i)
            intervals_[static_cast<std::size_t>(i + 1)] = intervals_[static_cast<std::size_t>(i)];
        intervals_[static_cast<std::size_t>(s)] = copyInterval(k);
        insertAt(s, copyPaths_[static_cast<std::size_t>(k)]);
        ++outcome.pasted;
        // The next copy's frame-room check reads whatever last frame index this rebuild set.
        if (rebuild)
            rebuild();
    }
    if (outcome.pasted > 0)
        MotionEdited = 1;
    return outcome;
}

// Reads like atoi: optional blanks and sign, then digits up to the first other character, so "
// -12x" gives -12 and empty text gives 0. The magnitude is capped at INT_MAX while reading.
int KeyframeList::intervalFromText(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min<long long>(value * 10 + (text[at] - '0'), INT_MAX);
    return static_cast<int>(negative ? -value : value);
}

ListRefusal KeyframeList::editInterval(std::string_view editText, int delta) {
    if (!hasEditableSelection())
        return ListRefusal::Ignored;
    // delta is added to the typed value, so text "10" with delta 1 gives 11; the sum is held in 64
    // bits.
    const long long value = static_cast<long long>(intervalFromText(editText)) + delta;
    if (value < 0)
        return ListRefusal::NegativeInterval;
    const int k = selected_;
    // The motion's length, with this interval replaced, must stay within LastFrameLimit.
    if (lastFrameIndex_ - static_cast<long long>(interval(k)) + value > LastFrameLimit)
        return ListRefusal::TooLongMotion;
    intervals_[static_cast<std::size_t>(k)] = static_cast<int>(value);
    MotionEdited = 1;
    return ListRefusal::None;
}

RowCommands KeyframeList::rowCommandsFor(const std::vector<int>& selectedRows) const {
    RowCommands commands;
    std::vector<int> rows = selectedRows;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty())
        return commands;
    // Several rows allow neither Insert nor Paste; rows 2, 3 and 4 count as unbroken because 4 - 2
    // + 1 = 3.
    if (rows.size() > 1) {
        // Copy and Delete act only on one unbroken run of rows.
        const bool unbroken = rows.back() - rows.front() + 1 == static_cast<int>(rows.size());
        commands.copy = commands.remove = unbroken;
        return commands;
    }
    const int s = rows.front();
    commands.insert = s > 0;
    // Delete is offered only while more than one row exists.
    commands.remove = count() > 1;
    commands.copy = true;
    commands.paste = copyCount() > 0 && s > 0;
    return commands;
}

ListRefusal KeyframeList::checkSpeedFactor(int factor) const {
    if (factor < 0)
        return ListRefusal::NegativeInterval;
    // Each of the count - 1 scaled intervals adds at most its truncated share plus one frame,
    // so this keeps the new last frame index within the tables. The product needs 64 bits.
    const long long scaled = static_cast<long long>(lastFrameIndex_) * factor / 1000;
    if (scaled > MaxFrames - count())
        return ListRefusal::TooBigScale;
    return ListRefusal::None;
}

ListRefusal KeyframeList::changeSpeed(int factor) {
    if (const ListRefusal refusal = checkSpeedFactor(factor); refusal != ListRefusal::None)
        return refusal;
    // The last row's interval is not scaled, since it has no following keyframe.
    for (int i = 0; i + 1 < count(); ++i) {
        int& interval = intervals_[static_cast<std::size_t>(i)];
        // Truncates toward zero, so factor 500 turns interval 9 into 4.
        interval = static_cast<int>(static_cast<long long>(interval) * factor / 1000);
    }
    MotionEdited = 1;
    return ListRefusal::None;
}

KeyframeSpot KeyframeList::spotForNewKeyframe(int frame) const {
    KeyframeSpot spot;
    spot.refusal = ListRefusal::AlreadyKeyframe;
    // Frame 0 is always the first keyframe's frame.
    if (frame == 0)
        return spot;
    int at = 0;
    // With keyframes at 0 and 5 (interval 4), frame 3 gives keyframe 0 with offset 3, and frame 5
    // is already a keyframe.
    for (int k = 0; k + 1 < count(); ++k) {
        const int next = at + intervals_[static_cast<std::size_t>(k)] + 1;
        if (frame == next)
            return spot;
        if (frame < next) {
            // Fullness is checked only once a spot is found, so a frame that is already a keyframe
            // still reports that refusal.
            if (count() >= MaxKeyframes) {
                spot.refusal = ListRefusal::KeyframesFull;
                return spot;
            }
            spot.refusal = ListRefusal::None;
            spot.keyframe = k;
            spot.offset = frame - at;
            return spot;
        }
        at = next;
    }
    // A frame past the last keyframe (the list changed and its build did not complete) lies
    // in no interval: there is nothing to split.
    spot.refusal = ListRefusal::Ignored;
    return spot;
}

std::string KeyframeList::newKeyframePath() const {
    if (empty())
        return {};
    const std::string& first = paths_.front();
    // Drops the last six characters of the first path, the same length as the two digits and
    // ".pse" each candidate appends; a path shorter than six characters gives an empty base.
    const std::string base = first.size() < 6 ? std::string() : first.substr(0, first.size() - 6);
    // Tries the numbers 00 to 98 and returns the first path not already in the list, or empty text
    // when all are taken.
    for (int n = 0; n < 99; ++n) {
        std::string candidate = base + (n < 10 ? "0" : "") + std::to_string(n) + ".pse";
        if (std::find(paths_.begin(), paths_.end(), candidate) == paths_.end())
            return candidate;
    }
    return {};
}

void KeyframeList::makeKeyframe(const KeyframeSpot& spot, std::string path) {
    const int k = spot.keyframe;
    const int old = intervals_[static_cast<std::size_t>(k)];
    // Intervals after k move down one row to make room for the new keyframe at k + 1.
    for (int i = count() - 2; i >= k + 1; --i)
        intervals_[static_cast<std::size_t>(i + 1)] = intervals_[static_cast<std::size_t>(i)];
    // For example, interval 4 split at offset 3 becomes 2 then 1, so the new keyframe lands at
    // frame 3 and the next one stays at 5.
    intervals_[static_cast<std::size_t>(k)] = spot.offset - 1;
    intervals_[static_cast<std::size_t>(k + 1)] = old - spot.offset;
    insertAt(k + 1, std::move(path));
    MotionEdited = 1;
}
