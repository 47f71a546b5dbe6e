#pragma once
// The program's single document: the names of the current pose and keyframe files, the flag
// that enables the exports, and the file commands of poses, keyframe motions and binary motion
// files. The keyframes themselves belong to the Motion Control panel, reached through
// DocumentWindows.

#include "motion/KfmFile.h"
#include "motion/MtnFile.h"
#include "motion/MtnRecords.h"
#include "motion/SaveOffers.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class DocumentWindows;
class JointAccess;
struct PoseFile;
class PoseSource;
class Prompter;
class SettingsStore;

// The name Save Pse offers for a pose that is no file's.
inline constexpr const char* DefaultPseFileName = "tarvik.pse";

class CTarvikDoc {
public:
    CTarvikDoc(Prompter& prompter, SettingsStore& settings, JointAccess& joints, PoseSource& poses);
    CTarvikDoc(const CTarvikDoc&) = delete;
    CTarvikDoc& operator=(const CTarvikDoc&) = delete;

    // The windows, once they exist; every command needs them.
    void attachWindows(DocumentWindows* windows) { windows_ = windows; }

    bool OnNewDocument() { return true; }

    // The offers that action makes, saving through this document's Save Pse and Save Kfm;
    // false when the action stops because a Yes saved nothing.
    [[nodiscard]] bool OfferToSaveEdited(OfferingAction action);

    void OnFileOpenPse();
    // Reads the pose file into the joints and the body, as Open Pse does after its dialog;
    // false, after its message, when the file could not be read.
    bool OpenPseFile(const std::string& path);
    void OnFileSavePse();
    // Writes the current pose to the path, asking before replacing a file; true when written.
    bool SavePseFile(const std::string& path);

    void OnFileOpenKfm();
    void OnFileSaveKfm();
    // Loads the keyframe file as the current motion, without the offers; false, after its
    // message, when the file could not be read and the previous motion stays.
    bool OpenKfmFile(const std::string& path);

    std::string GetKfmFileName() const { return KfmFileName; }
    void SetPseFileName(const std::string& name) { PseFileName = name; }
    // The export, install and convert commands are enabled exactly while this holds.
    bool OnUpdateNeedMotion() const { return MotionLoaded; }

    void OnExportMtnAll() { OnExportMtn(MtnPart::All); }
    void OnExportMtnHead() { OnExportMtn(MtnPart::Head); }
    void OnExportMtnLegs() { OnExportMtn(MtnPart::Legs); }
    void OnExportMtnTail() { OnExportMtn(MtnPart::Tail); }
    void OnExportMtnMouth() { OnExportMtn(MtnPart::Mouth); }
    void OnExportMtnEars() { OnExportMtn(MtnPart::Ears); }
    void OnExportMtn(MtnPart part);

    void WriteMtnAll(const std::string& path) { WriteMtn(MtnPart::All, path); }
    void WriteMtnHead(const std::string& path) { WriteMtn(MtnPart::Head, path); }
    void WriteMtnLegs(const std::string& path) { WriteMtn(MtnPart::Legs, path); }
    void WriteMtnTail(const std::string& path) { WriteMtn(MtnPart::Tail, path); }
    void WriteMtnMouth(const std::string& path) { WriteMtn(MtnPart::Mouth, path); }
    void WriteMtnEars(const std::string& path) { WriteMtn(MtnPart::Ears, path); }
    // `poses` lets a run of several writers read each pose file once; by default the files.
    void WriteMtn(MtnPart part, const std::string& path, PoseSource* poses = nullptr);
    // The records of the current motion's binary motion files, read from its pose files.
    MtnRecordsResult motionRecords(PoseSource& poses);
    // The records the keyframe file's motion would give once opened, its poses read as the
    // writers read them, without opening it; nothing when the file itself does not read.
    std::optional<MtnRecordsResult> kfmRecords(const std::string& kfmPath, PoseSource& poses);
    // One motion file of the records, named inside from `KfmFileName`; false, after telling
    // why, when it was not written.
    bool writeMtnFile(MtnPart part, const std::string& path, const std::vector<MtnRecord>& records);

    // Batch export: all six kinds of motion file at once, and a whole tree of keyframe files.
    void OnExportAllSortOfMtn();
    void OnFileExportAllSortOfMtn() { OnExportAllSortOfMtn(); }
    void OnMakeMtnsFromKfms();
    void OnFileMakeMtnsFromKfms() { OnMakeMtnsFromKfms(); }
    void MakeMtnsFromKfm(const std::string& kfmPath);

    // Motion install: the current motion (menu), or every keyframe file of a folder (view
    // key F8) with the log of the copies.
    void OnInstallMotion();
    void InstallMotionFolder();

    void OnSymmetricConvert();

    void OnExportMarkedMidi();
    void OnExportMotionCsv();
    // Before an export of the frames built (the CSV, the movie): true, after saying why, when
    // they are not the whole motion.
    bool refusesUnbuiltFrames();
    // Walk data (view key F12) and joint data (view key F9) made into poses and a motion.
    void MakeWalkMotion();
    void MakeMotionFromJointData();

    // The messages Open Pse would give for a pose read to be written elsewhere (its header's,
    // and the registry's for a joint it does not know), without applying it: the joints, the
    // body and the built frames stay as they are.
    void checkPoseForWriting(const PoseFile& pose);
    DocumentWindows* windows() const { return windows_; }

    std::string PseFileName = DefaultPseFileName;
    std::string KfmFileName = "tarvik.kfm";
    bool MotionLoaded = false;
    bool MtnToTmpFolder = false;
    // Old pose path to new pose name, for motion install.
    std::map<std::string, std::string> InstallMap;

private:
    std::vector<std::string> jointNames() const;
    std::string rememberedFolder(const char* key) const;
    void rememberFolder(const char* key, const std::string& chosenPath);
    // Body values and joints of a pose read as Open Pse reads it, with its header messages.
    void applyInteractivePose(const PoseFile& pose);
    // Open Pse's message for an older pose version or a pose without a header.
    void warnOfPoseHeader(const PoseFile& pose);
    // The motion's keyframes name that pose file (by any path).
    bool motionUsesPose(const std::string& path) const;
    // Save Kfm's reading of every keyframe's pose, with the messages Open Pse gives; nothing
    // when a pose can't be read, or its path lies outside the motion root or can't be stored.
    std::optional<std::vector<KfmWriteKeyframe>> keyframesToSave();
    // `MotionLoaded` and the motion's name after a keyframe file was loaded or saved.
    void motionNamed(const std::string& path);

    Prompter& prompter_;
    SettingsStore& settings_;
    JointAccess& joints_;
    PoseSource& poses_;
    DocumentWindows* windows_ = nullptr;
};
