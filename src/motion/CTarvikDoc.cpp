#include "motion/CTarvikDoc.h"

#include "model/JointAccess.h"
#include "model/Timelines.h"
#include "motion/DocumentSettings.h"
#include "motion/DocumentWindows.h"
#include "motion/EditedFlags.h"
#include "motion/KfmFile.h"
#include "motion/MtnRecords.h"
#include "motion/PoseFile.h"
#include "motion/PoseSource.h"
#include "motion/WriteProbe.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* PoseFilter = "Pose Files (*.pse)|*.pse|All Files (*.*)|*.*||";
constexpr const char* KfmFilter = "Keyframes Files (*.kfm)|*.kfm|All Files (*.*)|*.*||";
constexpr const char* MtnFilter = "Motion Files (*.mtn)|*.mtn|All Files (*.*)|*.*||";
constexpr const char* TitleSuffix = " - Tarvik";

std::string cannotOpen(const std::string& path) {
    return "Can't open file: " + path;
}

FileDialogOptions openDialog(const char* filter, std::string startFolder) {
    FileDialogOptions options;
    options.filter = filter;
    options.startFolder = std::move(startFolder);
    options.mustExist = true;
    return options;
}

FileDialogOptions saveDialog(const char* filter, const char* extension, std::string initialName,
                             std::string startFolder) {
    FileDialogOptions options;
    options.save = true;
    options.filter = filter;
    options.defaultExtension = extension;
    options.initialName = std::move(initialName);
    options.startFolder = std::move(startFolder);
    options.askOverwrite = true;
    return options;
}

bool fileIsReadable(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

} // namespace

CTarvikDoc::CTarvikDoc(Prompter& prompter, SettingsStore& settings, JointAccess& joints,
                       PoseSource& poses)
    : prompter_(prompter), settings_(settings), joints_(joints), poses_(poses) {}

std::string CTarvikDoc::rememberedFolder(const char* key) const {
    return settings_.getString(FileSection, key, "");
}

void CTarvikDoc::rememberFolder(const char* key, const std::string& chosenPath) {
    settings_.setString(FileSection, key, folderWithSeparator(chosenPath));
}

void CTarvikDoc::OfferToSaveEdited(bool motionToo) {
    if (PoseEdited) {
        PoseEdited = 0;
        if (prompter_.ask("Pose seems edited. Save Pse?", MessageIcon::Warning))
            OnFileSavePse();
    }
    if (motionToo && MotionEdited) {
        MotionEdited = 0;
        if (prompter_.ask("Motion seems edited. Save Kfm?", MessageIcon::Warning))
            OnFileSaveKfm();
    }
}

void CTarvikDoc::applyInteractivePose(const PoseFile& pose) {
    if (const std::string text = poseHeaderMessage(pose.header, PoseHeaderMessages::Interactive);
        !text.empty())
        prompter_.message(text, MessageIcon::Warning);
    if (windows_)
        windows_->setBody(pose.body, pose.bodyCount);
    applyPoseEntries(pose, joints_);
}

void CTarvikDoc::OnFileOpenPse() {
    OfferToSaveEdited(false);
    const auto path =
        prompter_.chooseFile(openDialog(PoseFilter, rememberedFolder(PseFilePathKey)));
    if (!path)
        return;
    rememberFolder(PseFilePathKey, *path);
    OpenPseFile(*path);
}

void CTarvikDoc::OpenPseFile(const std::string& path) {
    const auto bytes = poses_.read(path);
    if (!bytes) {
        prompter_.message(cannotOpen(path), MessageIcon::Warning);
        return;
    }
    applyInteractivePose(readPose(*bytes, InteractivePoseReading));
    PseFileName = fileNameOf(path);
    if (windows_) {
        windows_->setWindowTitle(baseNameOf(PseFileName) + TitleSuffix);
        windows_->renderScene();
    }
}

void CTarvikDoc::OnFileSavePse() {
    const auto path = prompter_.chooseFile(
        saveDialog(PoseFilter, "pse", PseFileName, rememberedFolder(PseFilePathKey)));
    if (!path)
        return;
    rememberFolder(PseFilePathKey, *path);
    const BodyPosture body = windows_ ? windows_->bodyPosture() : BodyPosture{};
    if (!writeFileWhole(*path, writePose(body, joints_.jointValues()))) {
        prompter_.message(cannotOpen(*path), MessageIcon::Warning);
        return;
    }
    if (windows_)
        windows_->rebuildFrames();
    PoseEdited = 0;
}

bool CTarvikDoc::SavePseFile(const std::string& path) {
    if (fileIsReadable(path) &&
        !prompter_.ask("File exists, Overwrite it? : " + path, MessageIcon::Warning))
        return false;
    const BodyPosture body = windows_ ? windows_->bodyPosture() : BodyPosture{};
    if (!writeFileWhole(path, writePose(body, joints_.jointValues()))) {
        prompter_.message(cannotOpen(path), MessageIcon::Warning);
        return false;
    }
    PoseEdited = 0;
    return true;
}

void CTarvikDoc::OnFileOpenKfm() {
    OfferToSaveEdited(true);
    const auto path = prompter_.chooseFile(openDialog(KfmFilter, rememberedFolder(KfmFilePathKey)));
    if (!path)
        return;
    rememberFolder(KfmFilePathKey, *path);
    OpenKfmFile(*path);
    MotionEdited = 0;
}

void CTarvikDoc::OpenKfmFile(const std::string& path) {
    std::string bytes;
    if (!readFileWhole(path, bytes)) {
        prompter_.message(cannotOpen(path), MessageIcon::Warning);
        return;
    }
    if (!windows_)
        return;
    windows_->deleteAll();
    const KfmFile file = readKfm(bytes);
    // Intervals that would carry a keyframe past the last frame of the tables end the loading
    // there, with the keyframes before it.
    long long frame = 0;
    for (std::size_t k = 0; k < file.keyframes.size(); ++k) {
        const KfmKeyframe& keyframe = file.keyframes[k];
        if (k > 0 && windows_->keyframeCount() < MaxKeyframes) {
            const long long next = frame + std::max(0, keyframe.intervalBefore) + 1;
            if (next > LastFrameLimit) {
                prompter_.message("Sorry, You can't add more frame.", MessageIcon::Warning);
                break;
            }
            windows_->setLastInterval(keyframe.intervalBefore);
            frame = next;
        }
        windows_->appendPose(storedToNative(keyframe.path));
    }
    windows_->rebuildFrames();
    MotionLoaded = true;
    KfmFileName = fileNameOf(path);
    windows_->setWindowTitle(KfmFileName + TitleSuffix);
}

void CTarvikDoc::OnFileSaveKfm() {
    const auto path = prompter_.chooseFile(
        saveDialog(KfmFilter, "kfm", KfmFileName, rememberedFolder(KfmFilePathKey)));
    if (!path)
        return;
    rememberFolder(KfmFilePathKey, *path);
    if (!canOpenForWriting(*path)) {
        prompter_.message(cannotOpen(*path), MessageIcon::Warning);
        return;
    }
    if (!windows_)
        return;
    std::vector<KfmWriteKeyframe> keyframes;
    const bool useRoot = windows_->useMotionRoot();
    const std::string root = windows_->motionRoot();
    for (int k = 0; k < windows_->keyframeCount(); ++k) {
        const std::string posePath = windows_->posePath(k);
        const auto bytes = poses_.read(posePath);
        if (!bytes) {
            prompter_.message(cannotOpen(posePath), MessageIcon::Warning);
            return;
        }
        KfmWriteKeyframe keyframe;
        keyframe.interval = windows_->interval(k);
        std::string stored = posePath;
        if (useRoot) {
            if (stored.compare(0, root.size(), root) != 0) {
                prompter_.message("Invalid MOTION_ROOT", MessageIcon::Warning);
                return;
            }
            stored.erase(0, root.size());
        }
        keyframe.path = nativeToStored(stored);
        const PoseFile pose = readPose(*bytes, InteractivePoseReading);
        applyInteractivePose(pose);
        for (const PoseEntry& entry : pose.entries)
            keyframe.degrees.push_back(entry.degrees);
        keyframes.push_back(std::move(keyframe));
    }
    if (!writeFileWhole(*path, writeKfm(keyframes))) {
        prompter_.message(cannotOpen(*path), MessageIcon::Warning);
        return;
    }
    MotionLoaded = true;
    KfmFileName = fileNameOf(*path);
    windows_->setWindowTitle(KfmFileName + TitleSuffix);
    MotionEdited = 0;
}

void CTarvikDoc::OnExportMtn(MtnPart part) {
    const std::string initialName =
        std::string(mtnLayout(part).prefix) + baseNameOf(KfmFileName) + ".mtn";
    const auto path = prompter_.chooseFile(
        saveDialog(MtnFilter, "mtn", initialName, rememberedFolder(MtnFilePathKey)));
    if (!path)
        return;
    rememberFolder(MtnFilePathKey, *path);
    WriteMtn(part, *path);
}

void CTarvikDoc::WriteMtn(MtnPart part, const std::string& path, PoseSource* poses) {
    if (!canOpenForWriting(path)) {
        prompter_.message("Can't open the file", MessageIcon::Stop);
        return;
    }
    std::vector<std::string> paths;
    std::vector<int> intervals;
    if (windows_) {
        for (int k = 0; k < windows_->keyframeCount(); ++k) {
            paths.push_back(windows_->posePath(k));
            intervals.push_back(windows_->interval(k));
        }
    }
    const MtnRecordsResult records =
        readMtnRecords(paths, intervals, joints_, poses ? *poses : poses_);
    if (records.error != MtnReadError::None) {
        prompter_.message(mtnReadMessage(records.error), MessageIcon::Warning);
        return;
    }
    if (!writeFileWhole(path, mtnBytes(part, KfmFileName, records.records)))
        prompter_.message("Can't open the file", MessageIcon::Stop);
}
