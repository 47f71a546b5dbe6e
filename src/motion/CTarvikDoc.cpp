/*
 * Carries the motion editor's document commands: opening and saving pose (.pse) and keyframe
 * (.kfm) files through file dialogs whose folders are remembered per kind, loading keyframes into
 * the windows, building motion records from the keyframes' poses and writing the binary Mtn files
 * from them. windows_ may be absent, so most commands check it and do little or nothing without
 * it. Successful saves clear PoseEdited or MotionEdited. Batch export, installing, symmetric
 * conversion and the data imports go to helper objects that are built fresh for each call. All
 * messages go through the prompter.
 */
#include "motion/CTarvikDoc.h"

#include "motion/BatchExport.h"
#include "motion/DataImport.h"
#include "motion/MarkedMidi.h"
#include "motion/MotionCsv.h"
#include "motion/MotionInstall.h"
#include "motion/SymmetricConvert.h"

#include "model/JointAccess.h"
#include "model/ModelMessages.h"
#include "model/ScratchJoints.h"
#include "model/Timelines.h"
#include "motion/CannotOpen.h"
#include "motion/DocumentSettings.h"
#include "motion/DocumentWindows.h"
#include "motion/EditedFlags.h"
#include "motion/KfmFile.h"
#include "motion/MtnRecords.h"
#include "motion/PoseFile.h"
#include "motion/PoseSource.h"
#include "motion/WindowTitle.h"
#include "platform/FileIdentity.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/SaveReport.h"
#include "platform/SettingsStore.h"
#include "platform/TextFormat.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Dialog filters are description and pattern pairs separated by '|', with "||" closing the list.
constexpr const char* PoseFilter = "Pose Files (*.pse)|*.pse|All Files (*.*)|*.*||";
constexpr const char* KfmFilter = "Keyframes Files (*.kfm)|*.kfm|All Files (*.*)|*.*||";

// The binary motion writers' words for a target they cannot write.
constexpr const char* CannotOpenMtn = "Can't open the file";

// Ours: the file opened but holds no keyframe count.
constexpr const char* NotAKeyframeFile = "Not a keyframe motion file: ";

// Ours: what of a damaged keyframe file was not read, and what was loaded instead.
std::string unreadPartMessage(const std::string& path, const KfmFile& file) {
    // Formatted up front because two of the three damage cases name the line.
    const std::string line = formatInt(file.stopLine);
    std::string text;
    switch (file.stop) {
    // For example, 10 keyframes declared and 4 read gives "ends after 4 of its 10 keyframes. Only
    // its first 4 keyframes were loaded."
    case KfmStop::EndedEarly:
        text = "The keyframe file " + path + " ends after " +
               formatInt(static_cast<long long>(file.keyframes.size())) + " of its " +
               formatInt(file.declaredCount) + " keyframes.";
        break;
    case KfmStop::BadNumber:
        text = "Line " + line + " of the keyframe file " + path +
               " is not a number of in-between frames.";
        break;
    case KfmStop::PathTooLong:
        text = "Line " + line + " of the keyframe file " + path +
               " holds a pose path of more than " +
               formatInt(static_cast<long long>(MaxKfmPathLength)) + " characters.";
        break;
    case KfmStop::Complete:
        // An undamaged file has nothing to tell; OpenKfmFile calls this only when stop is not
        // Complete.
        return {};
    }
    const std::size_t read = file.keyframes.size();
    // Zero keyframes read matches OpenKfmFile returning before it clears the motion.
    if (read == 0)
        return text + " The motion was left as it was.";
    if (read == 1)
        return text + " Only its first keyframe was loaded.";
    return text + " Only its first " + formatInt(static_cast<long long>(read)) +
           " keyframes were loaded.";
}

} // namespace

// Holds references only, so the prompter, settings, joints and pose source must outlive the
// document.
CTarvikDoc::CTarvikDoc(Prompter& prompter, SettingsStore& settings, JointAccess& joints,
                       PoseSource& poses)
    : prompter_(prompter), settings_(settings), joints_(joints), poses_(poses) {}

std::string CTarvikDoc::rememberedFolder(const char* key) const {
    return settings_.getString(FileSection, key, "");
}

// Stores the chosen file's folder, with its separator, as the starting folder for the next dialog
// under the same key.
void CTarvikDoc::rememberFolder(const char* key, const std::string& chosenPath) {
    settings_.setString(FileSection, key, folderWithSeparator(chosenPath));
}

bool CTarvikDoc::OfferToSaveEdited(OfferingAction action) {
    // The save offer's callbacks are the document's own Save Pose and Save Motion commands; each
    // caller carries on only when this returns true.
    return offerToSaveEdited(prompter_, action,
                             {[this] { OnFileSavePse(); }, [this] { OnFileSaveKfm(); }});
}

// KfmFileName keeps only the file name; the Mtn export's initial names and the Mtn bytes are built
// from it.
void CTarvikDoc::motionNamed(const std::string& path) {
    MotionLoaded = true;
    KfmFileName = fileNameOf(path);
    windows_->setWindowTitle(motionWindowTitle(KfmFileName));
    windows_->documentStateChanged();
}

void CTarvikDoc::warnOfPoseHeader(const PoseFile& pose) {
    // Only a non-empty header message is shown.
    if (const std::string text = poseHeaderMessage(pose.header, PoseHeaderMessages::Interactive);
        !text.empty())
        prompter_.message(text, MessageIcon::Warning);
}

void CTarvikDoc::applyInteractivePose(const PoseFile& pose) {
    warnOfPoseHeader(pose);
    // The body shape is set only when there are windows; the joint entries are always applied to
    // the live joints.
    if (windows_)
        windows_->setBody(pose.body, pose.bodyCount);
    applyPoseEntries(pose, joints_);
}

void CTarvikDoc::checkPoseForWriting(const PoseFile& pose) {
    warnOfPoseHeader(pose);
    // Goes through the same header warning and entry application as an interactive load, but into
    // a ScratchJoints built on joints_ rather than into joints_ itself.
    ScratchJoints applied(joints_);
    applyPoseEntries(pose, applied);
}

bool CTarvikDoc::motionUsesPose(const std::string& path) const {
    if (!windows_)
        return false;
    // Compares each keyframe's pose path with sameFile rather than by string.
    for (int k = 0; k < windows_->keyframeCount(); ++k)
        if (sameFile(windows_->posePath(k), path))
            return true;
    return false;
}

void CTarvikDoc::OnFileOpenPse() {
    if (!OfferToSaveEdited(OfferingAction::OpenPse))
        return;
    const auto path =
        prompter_.chooseFile(openFileDialog(PoseFilter, rememberedFolder(PseFilePathKey)));
    if (!path)
        return;
    rememberFolder(PseFilePathKey, *path);
    // The edited pose counts as replaced only when loading worked.
    if (OpenPseFile(*path))
        editedPoseReplaced();
}

bool CTarvikDoc::OpenPseFile(const std::string& path) {
    tellCutShortSaves(prompter_, path);
    const PoseBytes bytes = poses_.read(path);
    // An unreadable pose leaves the window title, joints and scene untouched.
    if (!bytes) {
        prompter_.message(unreadPoseMessage(path, bytes, cannotOpen(path)), MessageIcon::Warning);
        return false;
    }
    applyInteractivePose(readPose(*bytes, InteractivePoseReading));
    PseFileName = fileNameOf(path);
    if (windows_) {
        windows_->setWindowTitle(poseWindowTitle(PseFileName));
        windows_->renderScene();
    }
    return true;
}

void CTarvikDoc::OnFileSavePse() {
    const auto path = prompter_.chooseFile(
        saveFileDialog(PoseFilter, "pse", PseFileName, rememberedFolder(PseFilePathKey)));
    if (!path)
        return;
    rememberFolder(PseFilePathKey, *path);
    // Without windows a default BodyPosture is written with the joint values.
    const BodyPosture body = windows_ ? windows_->bodyPosture() : BodyPosture{};
    // When the write fails the command stops here, so PoseEdited stays set.
    if (!tellWrite(prompter_, *path, writeFileWhole(*path, writePose(body, joints_.jointValues())),
                   cannotOpen(*path), MessageIcon::Warning))
        return;
    // Saving never changes the pose being edited: only a motion that uses the pose just
    // written is rebuilt, and the slider's frame is shown again after it.
    if (motionUsesPose(*path)) {
        // The frame is taken before the rebuild and clamped to the new last frame: frame 120 with
        // a new last frame of 90 shows 90.
        const int frame = CurrentFrame;
        windows_->rebuildFrames();
        windows_->showFrame(std::clamp(frame, 0, windows_->lastFrameIndex()));
    }
    PoseEdited = 0;
}

bool CTarvikDoc::SavePseFile(const std::string& path) {
    // Called with a path and no dialog, so it asks itself before replacing a file that exists.
    if (opensForReading(path) &&
        !prompter_.ask("File exists, Overwrite it? : " + replacedFileName(path),
                       MessageIcon::Warning))
        return false;
    const BodyPosture body = windows_ ? windows_->bodyPosture() : BodyPosture{};
    if (!tellWrite(prompter_, path, writeFileWhole(path, writePose(body, joints_.jointValues())),
                   cannotOpen(path), MessageIcon::Warning))
        return false;
    PoseEdited = 0;
    return true;
}

void CTarvikDoc::OnFileOpenKfm() {
    if (!OfferToSaveEdited(OfferingAction::OpenKfmByMenu))
        return;
    const auto path =
        prompter_.chooseFile(openFileDialog(KfmFilter, rememberedFolder(KfmFilePathKey)));
    if (!path)
        return;
    rememberFolder(KfmFilePathKey, *path);
    if (OpenKfmFile(*path))
        editedWorkReplaced();
}

bool CTarvikDoc::OpenKfmFile(const std::string& path) {
    tellCutShortSaves(prompter_, path);
    std::string bytes;
    if (const std::error_code why =
            readFileWholeWithReason(path, bytes, FileKind::KeyframeMotion)) {
        prompter_.message(unreadFileMessage(path, FileKind::KeyframeMotion, why, cannotOpen(path)),
                          MessageIcon::Warning);
        return false;
    }
    // Every return before deleteAll leaves the loaded motion as it was.
    if (!windows_)
        return false;
    const KfmFile file = readKfm(bytes);
    // A file that does not even begin with a keyframe count leaves the motion as it was.
    if (!file.countRead) {
        prompter_.message(NotAKeyframeFile + path, MessageIcon::Warning);
        return false;
    }
    // A damaged file loads the keyframes before the damage, and says so; with none of them
    // read the motion stays.
    if (file.stop != KfmStop::Complete && file.keyframes.empty()) {
        prompter_.message(unreadPartMessage(path, file), MessageIcon::Warning);
        return false;
    }
    windows_->deleteAll();
    bool allTaken = true;
    // Intervals that would carry a keyframe past the last frame of the tables end the loading
    // there, with the keyframes before it.
    long long frame = 0;
    for (std::size_t k = 0; k < file.keyframes.size(); ++k) {
        const KfmKeyframe& keyframe = file.keyframes[k];
        // The interval is checked and set only while the windows hold fewer than MaxKeyframes
        // keyframes.
        if (k > 0 && windows_->keyframeCount() < MaxKeyframes) {
            const long long next = frame + keyframe.intervalBefore + 1;
            if (next > LastFrameLimit) {
                prompter_.message("Sorry, You can't add more frame.", MessageIcon::Warning);
                allTaken = false;
                break;
            }
            windows_->setLastInterval(keyframe.intervalBefore);
            frame = next;
        }
        windows_->appendPose(storedToNative(keyframe.path));
    }
    // When the frame limit stopped the loading, its message stands alone and the damage message is
    // not added.
    if (allTaken && file.stop != KfmStop::Complete)
        prompter_.message(unreadPartMessage(path, file), MessageIcon::Warning);
    // Frames are rebuilt once, after all the poses are appended.
    windows_->rebuildFrames();
    motionNamed(path);
    return true;
}

void CTarvikDoc::OnFileSaveKfm() {
    const auto path = prompter_.chooseFile(
        saveFileDialog(KfmFilter, "kfm", KfmFileName, rememberedFolder(KfmFilePathKey)));
    if (!path)
        return;
    rememberFolder(KfmFilePathKey, *path);
    // The target is judged before any pose is read, so a refused target reads nothing.
    if (tellSaveRefusal(prompter_, *path, cannotOpen(*path), MessageIcon::Warning))
        return;
    if (!windows_)
        return;
    const std::optional<std::vector<KfmWriteKeyframe>> keyframes = keyframesToSave();
    // Any pose that cannot be read, or whose path is refused, means nothing is written and
    // MotionEdited stays set.
    if (!keyframes)
        return;
    if (!writeAndTell(prompter_, *path, writeKfm(*keyframes), FileKind::KeyframeMotion,
                      cannotOpen(*path), MessageIcon::Warning))
        return;
    MotionEdited = 0;
    motionNamed(*path);
}

std::optional<std::vector<KfmWriteKeyframe>> CTarvikDoc::keyframesToSave() {
    std::vector<KfmWriteKeyframe> keyframes;
    // The names that no pose of the motion has in the registry are told once for the save.
    const GatheredUnknownJoints gathered;
    const bool useRoot = windows_->useMotionRoot();
    const std::string root = windows_->motionRoot();
    for (int k = 0; k < windows_->keyframeCount(); ++k) {
        const std::string posePath = windows_->posePath(k);
        const PoseBytes bytes = poses_.read(posePath);
        if (!bytes) {
            prompter_.message(unreadPoseMessage(posePath, bytes, cannotOpen(posePath)),
                              MessageIcon::Warning);
            return std::nullopt;
        }
        KfmWriteKeyframe keyframe;
        keyframe.interval = windows_->interval(k);
        std::string stored = posePath;
        if (useRoot) {
            // With the motion root in use, each stored path is the part below the root; a pose
            // outside the root refuses the whole save.
            std::optional<std::string> below = pathBelowRoot(posePath, root);
            if (!below) {
                prompter_.message("Invalid MOTION_ROOT", MessageIcon::Warning);
                return std::nullopt;
            }
            stored = std::move(*below);
        }
        if (const KfmPathFault fault = kfmPathFault(stored); fault != KfmPathFault::None) {
            prompter_.message(kfmPathRefusal(posePath, fault), MessageIcon::Warning);
            return std::nullopt;
        }
        keyframe.path = nativeToStored(stored);
        const PoseFile pose = readPose(*bytes, InteractivePoseReading);
        // Each pose is also run through the scratch application so its warnings appear during the
        // save; the degrees come from the file's entries in their order.
        checkPoseForWriting(pose);
        for (const PoseEntry& entry : pose.entries)
            keyframe.degrees.push_back(entry.degrees);
        keyframes.push_back(std::move(keyframe));
    }
    return keyframes;
}

void CTarvikDoc::OnExportMtn(MtnPart part) {
    // The initial name is the part's prefix joined to the motion's base name and ".mtn".
    const std::string initialName =
        std::string(mtnLayout(part).prefix) + baseNameOf(KfmFileName) + ".mtn";
    const auto path = prompter_.chooseFile(
        saveFileDialog(MtnFilter, "mtn", initialName, rememberedFolder(MtnFilePathKey)));
    if (!path)
        return;
    rememberFolder(MtnFilePathKey, *path);
    WriteMtn(part, *path);
}

void CTarvikDoc::WriteMtn(MtnPart part, const std::string& path, PoseSource* poses) {
    // The target is judged before any pose is read, so that its message comes first.
    if (tellSaveRefusal(prompter_, path, CannotOpenMtn, MessageIcon::Stop))
        return;
    // A null poses means the document's own pose source.
    const MtnRecordsResult records = motionRecords(poses ? *poses : poses_);
    if (records.error != MtnReadError::None) {
        prompter_.message(mtnReadMessage(records), MessageIcon::Warning);
        return;
    }
    writeMtnFile(part, path, records.records);
}

MtnRecordsResult CTarvikDoc::motionRecords(PoseSource& poses) {
    std::vector<std::string> paths;
    std::vector<int> intervals;
    // Without windows both lists stay empty and the records are built from no keyframes.
    if (windows_) {
        for (int k = 0; k < windows_->keyframeCount(); ++k) {
            paths.push_back(windows_->posePath(k));
            intervals.push_back(windows_->interval(k));
        }
    }
    return readMtnRecords(paths, intervals, joints_, poses);
}

// Reads a keyframe file on its own, leaving the loaded motion alone, so batch export can check its
// poses before loading it. It gives no result when there are no windows, the file cannot be read
// or it holds no keyframe count.
std::optional<MtnRecordsResult> CTarvikDoc::kfmRecords(const std::string& kfmPath,
                                                       PoseSource& poses) {
    std::string bytes;
    if (!windows_ || readFileWholeWithReason(kfmPath, bytes, FileKind::KeyframeMotion))
        return std::nullopt;
    const KfmFile file = readKfm(bytes);
    if (!file.countRead)
        return std::nullopt;
    // Motion Control takes a keyframe's path below the motion root while its box is ticked.
    const std::string root = windows_->useMotionRoot() ? windows_->motionRoot() : std::string();
    std::vector<std::string> paths;
    for (const KfmKeyframe& keyframe : file.keyframes)
        paths.push_back(root + storedToNative(keyframe.path));
    // No intervals are passed here, only the pose paths.
    return readMtnRecords(paths, {}, joints_, poses);
}

bool CTarvikDoc::writeMtnFile(MtnPart part, const std::string& path,
                              const std::vector<MtnRecord>& records) {
    // The target is checked here as well, because batch export calls this without going through
    // WriteMtn.
    if (tellSaveRefusal(prompter_, path, CannotOpenMtn, MessageIcon::Stop))
        return false;
    return tellWrite(prompter_, path, writeFileWhole(path, mtnBytes(part, KfmFileName, records)),
                     CannotOpenMtn, MessageIcon::Stop);
}

void CTarvikDoc::OnExportAllSortOfMtn() {
    // A fresh helper for each command, so counts such as converted files start at zero on every
    // run.
    BatchExport(*this, prompter_, settings_, poses_).exportAllSortOfMtn();
}

void CTarvikDoc::OnMakeMtnsFromKfms() {
    BatchExport(*this, prompter_, settings_, poses_).makeMtnsFromKfms();
}

void CTarvikDoc::MakeMtnsFromKfm(const std::string& kfmPath) {
    BatchExport(*this, prompter_, settings_, poses_).makeMtnsFromKfm(kfmPath);
}

void CTarvikDoc::OnInstallMotion() {
    MotionInstall(*this, prompter_, settings_, poses_).installMotion();
}

void CTarvikDoc::InstallMotionFolder() {
    MotionInstall(*this, prompter_, settings_, poses_).installMotionFolder();
}

void CTarvikDoc::OnSymmetricConvert() {
    SymmetricConvert(*this, prompter_, joints_, poses_).run();
}

void CTarvikDoc::OnExportMarkedMidi() {
    std::vector<MarkedKeyframe> keyframes;
    // Each keyframe gives its pose path and interval; without windows the list stays empty.
    if (windows_)
        for (int k = 0; k < windows_->keyframeCount(); ++k)
            keyframes.push_back({windows_->posePath(k), windows_->interval(k)});
    exportMarkedMidi(prompter_, settings_, KfmFileName, keyframes);
}

bool CTarvikDoc::refusesUnbuiltFrames() {
    // Returns true exactly when a refusal was shown.
    const std::string refusal = windows_ ? windows_->unbuiltFramesMessage() : std::string();
    if (!refusal.empty())
        prompter_.message(refusal, MessageIcon::Warning);
    return !refusal.empty();
}

void CTarvikDoc::OnExportMotionCsv() {
    if (!windows_ || refusesUnbuiltFrames())
        return;
    // keepShownPose wraps the export, which steps the frames through setFrame up to
    // lastFrameIndex.
    windows_->keepShownPose([this] {
        exportMotionCsv(
            prompter_, windows_->lastFrameIndex(), [this](int frame) { windows_->setFrame(frame); },
            joints_);
    });
}

std::vector<std::string> CTarvikDoc::jointNames() const {
    std::vector<std::string> names;
    // The names come in the order the joint registry gives its values.
    for (const JointValue& joint : joints_.jointValues())
        names.push_back(joint.name);
    return names;
}

void CTarvikDoc::MakeWalkMotion() {
    makeWalkMotion(prompter_, settings_, jointNames());
}

void CTarvikDoc::MakeMotionFromJointData() {
    makeMotionFromJointData(prompter_, settings_, jointNames());
}
