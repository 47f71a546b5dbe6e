/*
 * The list is plain text, so a test can write each entry and compare what is read back. The folder
 * lambda pads at the front only, so each folder keeps its own ending, whether that is a slash, a
 * blank or no slash at all.
 */
#pragma once
// Every section and key the program keeps in its settings file, each with a value a user may
// have come to (none the program's default): folders with letters beyond ASCII, backslashes,
// quotes, blanks inside and at the ends, ',' ';' '=' and a leading '@'; whole numbers; reals as
// "%f" writes them. `folderLength` pads each folder to about that many bytes, for a file larger
// than a page.

#include <string>
#include <vector>

// One entry of the settings file; the value is kept as text whether it is a folder, a whole number
// or a real.
struct UserSetting {
    // The same section name comes back in many entries; within the list, a section and key pair
    // does not repeat.
    std::string section;
    std::string key;
    std::string value;
};

// With the default 0 no path is padded, since no size is below 0.
inline std::vector<UserSetting> everySetting(std::size_t folderLength = 0) {
    // Whole copies of one segment go in at the front until the path is long enough. A 30-byte path
    // with folderLength 100 gets copies until its size is 100 or more, so it can end up longer
    // than asked by up to a segment less one byte.
    const auto folder = [folderLength](std::string path) {
        // size counts bytes, so letters beyond ASCII count more than once towards folderLength, in
        // the path and in the segment alike.
        while (path.size() < folderLength)
            path.insert(0, "/home/ana/Übungen für den Koru");
        // The path comes back unchanged when it already reaches folderLength.
        return path;
    };
    // Not every value goes through folder: ImageFilePath keeps its leading '@' at the very start,
    // and MSDrive stays as written. CameraFilePath's leading blank is added after padding, so it
    // is still the first byte. The reals carry six decimals, and the whole numbers are written
    // without them.
    return {
        {"4000FILE", "PseFilePath", folder("/home/ana/Bewegungen/Übung 1/")},
        {"4000FILE", "KfmFilePath", folder("/home/ana/motions/kfm files/")},
        {"4000FILE", "MtnFilePath", folder("C:\\Koru\\mtn\\")},
        {"4000FILE", "MarkedFilePath", folder("/home/ana/midi/ marked /")},
        {"4000FILE", "KfmToMtnFolder", folder("/home/ana/öffentlich/mtn")},
        {"4000FILE", "InstallFolder", folder("/media/ana/KORU STICK/VELD-K/MW/DATA/P")},
        {"4000FILE", "WalkData", folder("/home/ana/walk,data;=/")},
        {"4000FILE", "WalkMtn", folder("/home/ana/walk mtn")},
        {"4000FILE", "JointData", folder("/home/ana/日本語/joints/")},
        {"4000FILE", "JointMtn", folder("/home/ana/joint \"quoted\" mtn")},
        {"4000FILE", "BallFilePath", folder("/home/ana/ball\\paths/")},
        {"4000FILE", "ImageFilePath", "@images/"},
        {"4000FILE", "AnimFilePath", folder("/home/ana/movies/ ")},
        {"4000FILE", "CameraFilePath", " " + folder("/home/ana/camera/")},
        {"4000FILE", "MWC", folder("/home/ana/content/koru.cfg")},
        {"4000FILE", "Mtn", folder("/home/ana/content/mtn/")},
        {"4000FILE", "Sound", folder("/home/ana/content/sound/")},
        {"4000FILE", "LED", folder("/home/ana/content/led/")},
        {"4000FILE", "MSDrive", "/media/ana/MEMORY STICK"},
        {"4000MAKE", "MWC", "1"},
        {"4000MAKE", "Mtn", "1"},
        {"4000MAKE", "Sound", "1"},
        {"4000MAKE", "LED", "1"},
        {"4000SEND", "MWC", "1"},
        {"4000SEND", "Mtn", "1"},
        {"4000SEND", "Sound", "1"},
        {"4000SEND", "LED", "1"},
        {"4000NET", "IPAddress0", "127"},
        {"4000NET", "IPAddress1", "0"},
        {"4000NET", "IPAddress2", "0"},
        {"4000NET", "IPAddress3", "7"},
        {"4000PREVIEW", "SoundAndLED", "0"},
        {"4000PREVIEW", "AutoloadKfm", "1"},
        {"4000PREVIEW", "AutoplayMWCID", "1"},
        {"4000MSCOPY", "MWC", "1"},
        {"4000MSCOPY", "Mtn", "1"},
        {"4000MSCOPY", "Sound", "1"},
        {"4000MSCOPY", "LED", "1"},
        {"4000VDATYPE", "Mtn", "1"},
        {"4000VDATYPE", "Sound", "1"},
        {"4000VDATYPE", "LED", "1"},
        {"4000View", "NewModelType", "1"},
        {"4000View", "ColorType", "4"},
        {"4000View", "2ndKoruOffsetX", "-2.250000"},
        {"4000View", "2ndKoruOffsetZ", "0.750000"},
        {"4000View", "2ndKoruRotationX", "90.000000"},
        {"4000View", "UserBGColorR", "0.100000"},
        {"4000View", "UserBGColorG", "0.200000"},
        {"4000View", "UserBGColorB", "0.300000"},
        {"4000View", "UserKORUColorR", "0.250000"},
        {"4000View", "UserKORUColorG", "0.500000"},
        {"4000View", "UserKORUColorB", "0.750000"},
        {"4000View", "GroundColorR", "0.400000"},
        {"4000View", "GroundColorG", "0.450000"},
        {"4000View", "GroundColorB", "0.500000"},
        {"4000View", "UserViewPoint1EyeX", "12.500000"},
        {"4000View", "UserViewPoint1EyeY", "-3.000000"},
        {"4000View", "UserViewPoint1EyeZ", "40.000000"},
        {"4000View", "UserViewPoint1RotX", "15.000000"},
        {"4000View", "UserViewPoint1RotY", "-30.000000"},
        {"4000View", "DefaultRobotAddress", "127.0.0.7"},
        {"PREVIEW", "RenderMode", "0"},
        {"PREVIEW", "MoveWithDialogs", "1"},
        {"PREVIEW", "GroundMode", "2"},
        {"PREVIEW", "MIDIDelay", "120"},
        {"Dialog", "ViewMotionDialog", "0"},
        {"Dialog", "ViewPoseDialog", "0"},
        {"Dialog", "ViewContentsDialog", "0"},
        {"4000MotionDialog", "IntNumDefault", "1"},
        {"4000MotionDialog", "PseFilePath", folder("/home/ana/posen/")},
        {"4000MOTION_ROOT", "LOOP", "1"},
        {"4000MOTION_ROOT", "UseMOTION_ROOT", "1"},
        {"4000MOTION_ROOT", "Folder", folder("/home/ana/Koru motions")},
        {"4000PoseDialog", "ShowValueFloat", "1"},
        {"4000PoseDialog", "ShowPartName", "1"},
        {"Link", "OwnerPassword", "vextplum"},
        {"Link", "LogonText", "homble zedru"},
    };
}
