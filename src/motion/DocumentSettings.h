#pragma once
// The remembered folders of the document's file commands, section "4000FILE"; each holds the
// chosen path up to and including its last separator, default "".

inline constexpr const char* FileSection = "4000FILE";
inline constexpr const char* PseFilePathKey = "PseFilePath";
inline constexpr const char* KfmFilePathKey = "KfmFilePath";
inline constexpr const char* MtnFilePathKey = "MtnFilePath";
inline constexpr const char* MarkedFilePathKey = "MarkedFilePath";
// Kept without a trailing separator.
inline constexpr const char* KfmToMtnFolderKey = "KfmToMtnFolder";
inline constexpr const char* InstallFolderKey = "InstallFolder";
inline constexpr const char* WalkDataKey = "WalkData";
inline constexpr const char* WalkMtnKey = "WalkMtn";
inline constexpr const char* JointDataKey = "JointData";
inline constexpr const char* JointMtnKey = "JointMtn";
inline constexpr const char* BallFilePathKey = "BallFilePath";
inline constexpr const char* ImageFilePathKey = "ImageFilePath";
inline constexpr const char* AnimFilePathKey = "AnimFilePath";
inline constexpr const char* CameraFilePathKey = "CameraFilePath";

// The filter of the dialogs that choose a motion file to write.
inline constexpr const char* MtnFilter = "Motion Files (*.mtn)|*.mtn|All Files (*.*)|*.*||";

// The batch conversion's folder of motion files.
inline constexpr const char* TmpMtnFolder = "TmpMtn";
