// Every save of the program, failed at each step of its writes in turn (each call that puts a
// file on disk, one at a time, as a full disk or a failing device would), also where the file
// system has no unnamed files and where the target has a second name: afterwards every file is
// as it was before or as a whole save leaves it, nothing else is left in the folder, and the
// failure was reported. Each save also takes a file name of 250 bytes and writes through a
// symbolic link to the file it names; refuses a file the user may not write and a loop of links,
// with the system's reason; goes on after a folder sync that failed once the file was in place,
// with a warning; removes the temporaries that a killed save left beside its target and nothing
// else; leaves the file its owner, group, mode, attributes and other names; and opens nothing of
// a private file to a user it is closed to.
#include "content/ContentLog.h"
#include "content/ContentSettings.h"
#include "content/MsCopy.h"
#include "content/MwcFile.h"
#include "content/VdaArchive.h"
#include "content/VdaBuilder.h"
#include "model/KoruJoints.h"
#include "motion/DataImport.h"
#include "motion/EditedFlags.h"
#include "motion/KfmFile.h"
#include "motion/MarkedMidi.h"
#include "motion/MotionCsv.h"
#include "motion/MtnFile.h"
#include "motion/PoseFile.h"
#include "platform/FileCalls.h"
#include "platform/Paths.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"
#include "support/ChildProcess.h"
#include "support/FakeDocument.h"
#include "support/FileFacts.h"
#include "support/KeepingReader.h"
#include "support/ScratchFolder.h"
#include "support/StoppedSave.h"
#include "support/UnguardedLinks.h"
#include "view/BmpImage.h"
#include "view/MotionMovie.h"
#ifdef TARVIK_WITH_MOVIE_WRITER
#include "platform/AviMovieWriter.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// How the target is named: plainly, by 250 bytes, through a link, or with a second name beside
// it (which a save writes in place).
enum class Naming { Plain, Long, Link, SecondName };

constexpr std::size_t LongName = 250;

const std::vector<std::string> JointNames = [] {
    std::vector<std::string> names;
    for (const KoruJoint& joint : KoruJoints)
        names.emplace_back(joint.usbName);
    return names;
}();

// A version 1.2 pose of the twenty joints, each at `value` degrees.
std::string koruPose(int value) {
    std::string text = "#VELDKPF V1.2\n3.7 -2.2 15.9 80 100 -40\n20\n";
    for (const KoruJoint& joint : KoruJoints)
        text += std::string(joint.usbName) + " ,\n" + std::to_string(value) + ".000000\n";
    return text;
}

// One run of a save in a folder of its own, with a document whose windows, joints, settings
// and questions are in memory.
class Trial {
public:
    Trial(fs::path root, Naming naming) : root_(std::move(root)), naming_(naming) {
        fs::remove_all(root_);
        fs::create_directories(root_);
        PoseEdited = 0;
        MotionEdited = 0;
        CurrentFrame = 0;
    }

    // A file below the folder, its folders made.
    std::string put(const std::string& relative, const std::string& bytes) const {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(writeFileWhole(path.string(), bytes));
        return path.string();
    }
    std::string at(const std::string& relative) const { return (root_ / relative).string(); }
    std::string relative(const std::string& path) const {
        return fs::path(path).lexically_relative(root_).string();
    }
    std::string folder(const std::string& relative) const {
        fs::create_directories(root_ / relative);
        return at(relative);
    }
    // The name a user gives the saved file: 250 bytes long in the long-name runs.
    std::string name(const std::string& stem, const std::string& extension) const {
        if (naming_ != Naming::Long)
            return stem + extension;
        return stem + std::string(LongName - stem.size() - extension.size(), 'n') + extension;
    }
    // The file the user chooses in the save dialog, holding `old` bytes.
    std::string chosenFile(const std::string& stem, const std::string& extension,
                           const std::string& old) {
        const std::string target = put("out/" + name(stem, extension), old);
        prompter.files = {target};
        return target;
    }
    // An import's install folder holding an old keyframe file and an old pose, which the import
    // replaces once it is allowed to.
    std::string importFolder(const std::string& stem, const std::string& kfm,
                             const std::string& pose) {
        place = outFolder(stem);
        put(relative(place) + "/Kfm/" + kfm, "old motion");
        prompter.answers = {true};
        return put(relative(place) + "/Pse/" + pose, "old pose");
    }
    // A folder of a name of 250 bytes in the long-name runs, for saves that name their files
    // themselves.
    std::string outFolder(const std::string& stem) const {
        return folder(naming_ == Naming::Long ? stem + std::string(LongName - stem.size(), 'f')
                                              : stem);
    }

    // Two keyframes of the motion "walk.kfm" in the panel, with poses on disk.
    void twoKeyframes() {
        const std::string a =
            put("S/a.pse", writePose({1, 2, 3, 100, 0, 0}, {{FakeJoints::HeadTilt, 10}}));
        const std::string b =
            put("S/b.pse", writePose({0, 0, 0, 90, 0, 0}, {{FakeJoints::HeadTilt, -20}}));
        document.doc.KfmFileName = "walk.kfm";
        document.doc.MotionLoaded = true;
        document.windows.appendPose(a);
        document.windows.setLastInterval(6);
        document.windows.appendPose(b);
    }

    std::string reported() const {
        std::string text;
        for (const RecordingPrompter::Entry& entry : document.prompter.entries)
            if (entry.kind == RecordingPrompter::Entry::Message)
                text += entry.text + "\n";
        return text + extra;
    }

    FakeDocument document;
    RecordingPrompter& prompter = document.prompter;
    std::string extra; // what a save reports other than through a message box
    std::string place; // a folder the preparation made for the save

private:
    fs::path root_;
    Naming naming_;
};

struct SavePath {
    std::string name;
    // Makes the sources and the files the save replaces; returns the file a link may stand
    // for (the user's chosen file, or one the save names itself).
    std::function<std::string(Trial&)> prepare;
    std::function<void(Trial&)> save;
    // The imports may also leave their keyframe file whole but listing only the poses written
    // before the one that failed.
    bool shortensKeyframeFile = false;
};

// A keyframe file that lists fewer poses than the one of the whole save.
bool fewerPoses(const std::string& path, const std::string& content, const std::string& whole) {
    const auto count = [](const std::string& text) {
        return std::atoi(text.c_str() + std::string("file ").size());
    };
    return path.ends_with(".kfm") && content.rfind("file ", 0) == 0 &&
           count(content) < count(whole);
}

void PrintTo(const SavePath& path, std::ostream* out) {
    *out << path.name;
}

// The save's own message for a target it may not open, which follows the system's reason;
// empty where the save shows the reason alone (the copies, as a failed copy does).
std::string cannotOpenMessage(const std::string& save, const std::string& target) {
    if (save == "Pose" || save == "MakeKeyframe" || save == "KeyframeFile" || save == "Csv" ||
        save == "WalkImport" || save == "JointDataImport")
        return "Can't open file: " + target;
    if (save == "MarkedMidi" || save == "Bmp" || save.starts_with("MotionFile_"))
        return "Can't open the file";
    if (save == "CompiledContentFile")
        return "Error: Can't open output file " + target + " ";
    if (save.starts_with("Archive_"))
        return "VDA:Can't Write " + target;
    if (save == "SymmetricConversion")
        return "Error: Can't Delete Pse file";
    if (save.starts_with("Movie"))
        return "Can't Open AVI File";
    return {};
}

// The conversion reads the pose it then replaces: a loop of links is a pose it cannot open.
bool readsItsTarget(const std::string& save) {
    return save == "SymmetricConversion";
}

// Turns the trial's folder over to a user who is not root, as the user's own files are, and
// becomes that user; as a normal user the files are the user's already.
bool becomeAUserOf(const fs::path& folder) {
    if (::geteuid() != 0)
        return true;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return false;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (::lchown(it->path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
            return false;
    return ::lchown(folder.c_str(), nobody->pw_uid, nobody->pw_gid) == 0 &&
           ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
           ::setuid(nobody->pw_uid) == 0;
}

enum class Guard { WriteProtected, LinkLoop };

std::vector<SavePath> savePaths() {
    std::vector<SavePath> paths = {
        {"Pose", [](Trial& t) { return t.chosenFile("pose", ".pse", "old pose"); },
         [](Trial& t) { t.document.doc.OnFileSavePse(); }},
        // Make Keyframe saves the pose to a path of its own, once the user allows replacing it.
        {"MakeKeyframe",
         [](Trial& t) {
             t.prompter.answers = {true};
             return t.put("out/" + t.name("key", ".pse"), "old pose");
         },
         [](Trial& t) { t.document.doc.SavePseFile(t.at("out/" + t.name("key", ".pse"))); }},
        {"KeyframeFile",
         [](Trial& t) {
             t.twoKeyframes();
             return t.chosenFile("walk", ".kfm", "old motion");
         },
         [](Trial& t) { t.document.doc.OnFileSaveKfm(); }},
        {"Csv", [](Trial& t) { return t.chosenFile("motiondata", ".csv", "old"); },
         [](Trial& t) {
             exportMotionCsv(
                 t.prompter, 12, [](int) {}, t.document.joints);
         }},
        {"MarkedMidi", [](Trial& t) { return t.chosenFile("walk", ".mid", "old"); },
         [](Trial& t) {
             exportMarkedMidi(t.prompter, t.document.settings, "walk.kfm",
                              {{"a.pse", 10}, {"b.pse", 4}});
         }},
        {"Bmp", [](Trial& t) { return t.chosenFile("image", ".bmp", "old"); },
         [](Trial& t) {
             static const std::vector<std::uint8_t> rgb(3 * 101 * 40, 7);
             saveScreenImage(t.prompter, t.document.settings, [] {
                 return ScreenPixels{101, 40, rgb};
             });
         }},
        {"CompiledContentFile",
         [](Trial& t) {
             t.place = t.outFolder("cfg");
             EXPECT_TRUE(writeFileWhole(t.place + "/mwc.cfg", "#MWC 1.0\n0 7\n"));
             const std::string target = mwcOutputPath(t.place + "/mwc.cfg");
             EXPECT_TRUE(writeFileWhole(target, "old compiled"));
             return target;
         },
         [](Trial& t) {
             const MwcCompilation compiled = compileMwcFile(t.place + "/mwc.cfg");
             for (const std::string& message : compiled.messages)
                 t.extra += message + "\n";
             for (const std::string& warning : compiled.warnings)
                 t.extra += warning + "\n";
         }},
        {"CardCopy",
         [](Trial& t) {
             t.place = t.outFolder("card");
             const std::string card = t.relative(t.place);
             t.folder(card + "/VELD-K/MW/CONF");
             t.folder(card + "/VELD-K/MW/DATA/E");
             t.put("cfg/mwc.cfg", "#MWC 1.0\n");
             t.put("cfg/VRN-5.MWC", "compiled");
             t.put("mtn/NETMTN.VDA", "motions");
             t.put("sound/NETAUDIO.VDA", "sounds");
             t.put("led/NETLED.VDA", "lamps");
             t.put(card + "/VELD-K/MW/DATA/E/SYSAUDIO.VDA", "old sounds");
             return t.put(card + "/VELD-K/MW/DATA/E/SYSMTN.VDA", "old motions");
         },
         [](Trial& t) {
             ContentSettings settings;
             settings.configurationPath = t.at("cfg/mwc.cfg");
             settings.mtnFolder = t.at("mtn");
             settings.soundFolder = t.at("sound");
             settings.ledFolder = t.at("led");
             settings.memoryCardDrive = t.place + "/";
             settings.copy = {1, 1, 1, 1};
             ContentLog log;
             runMsCopy(settings, log, t.prompter);
             t.extra = log.text();
         }},
        {"MotionInstall",
         [](Trial& t) {
             t.twoKeyframes();
             t.document.windows.rootTicked = true;
             const std::string folder = t.outFolder("motions");
             t.prompter.folders = {folder};
             t.prompter.answers = {true, true};
             const std::string relative = t.relative(folder);
             t.put(relative + "/Kfm/walk.kfm", "old motion");
             return t.put(relative + "/Pse/walk_00.pse", "old pose copy");
         },
         [](Trial& t) { t.document.doc.OnInstallMotion(); }},
        {"SymmetricConversion",
         [](Trial& t) {
             const std::string a = t.put("S/" + t.name("a", ".pse"), koruPose(10));
             t.document.windows.appendPose(a);
             t.document.windows.appendPose(t.put("S/b.pse", koruPose(-20)));
             t.document.doc.MotionLoaded = true;
             t.prompter.answers = {true};
             return a;
         },
         [](Trial& t) { t.document.doc.OnSymmetricConvert(); }},
        {"WalkImport",
         [](Trial& t) {
             t.put("Trot.txt", "0 0 0 0 0 0 0 0 0 0 0 0\n1 2 3 4 5 6 7 8 9 10 11 12\n"
                               "0 0 0 0 0 0 0 0 0 0 0 0\n");
             t.put("body.txt", "1 2 3 0.5 0 0\n");
             return t.importFolder("walks", "walk#walk_kel_trot.kfm", "walk#walk_kel_trot_01.pse");
         },
         [](Trial& t) {
             installWalkMotion(t.prompter, t.at("Trot.txt"), t.at("body.txt"), t.place, JointNames);
         },
         true},
        {"JointDataImport",
         [](Trial& t) {
             std::string record;
             for (int c = 0; c < 20; ++c)
                 record += std::to_string(c) + " ";
             t.put("Sit_Down.txt", record + "\n" + record + "\n");
             return t.importFolder("joints", "sitdown.kfm", "sitdown_00.pse");
         },
         [](Trial& t) {
             installJointDataMotion(t.prompter, t.at("Sit_Down.txt"), t.place, JointNames);
         },
         true},
    };
    for (const MtnPart part : MtnParts)
        paths.push_back({std::string("MotionFile_") + mtnLayout(part).prefix,
                         [part](Trial& t) {
                             t.twoKeyframes();
                             return t.chosenFile(std::string(mtnLayout(part).prefix) + "walk",
                                                 ".mtn", "old");
                         },
                         [part](Trial& t) { t.document.doc.OnExportMtn(part); }});
    const std::pair<int, const char*> archives[] = {
        {VdaMotion, "a.mtn"}, {VdaSound, "a.wav"}, {VdaLed, "a.led"}};
    for (const auto& [kind, source] : archives)
        paths.push_back(
            {std::string("Archive_") + vdaKindInfo(kind)->archiveName,
             [kind, source](Trial& t) {
                 t.place = t.outFolder("src");
                 EXPECT_TRUE(writeFileWhole(t.place + "/" + source, std::string(3000, 'd')));
                 const std::string target = t.place + "/" + vdaKindInfo(kind)->archiveName;
                 EXPECT_TRUE(writeFileWhole(target, "old archive"));
                 return target;
             },
             [kind](Trial& t) { VdaBuilder(t.prompter).MakeVda(kind, t.place); }});
#ifdef TARVIK_WITH_MOVIE_WRITER
    for (const char* encoder : {UncompressedMovieKey, "mjpeg"}) {
        struct Chooser : MovieCompressorChooser {
            std::string key;
            std::optional<MovieCompression> choose(const std::vector<MovieEncoder>&) override {
                MovieCompression compression;
                compression.encoder = key;
                return compression;
            }
        };
        struct Frames : MovieFrameSource {
            void drawFrame(int frame, std::vector<std::uint8_t>& rgb) override {
                for (std::size_t i = 0; i < rgb.size(); ++i)
                    rgb[i] = static_cast<std::uint8_t>(i * 7 + frame);
            }
            void setStatusText(const std::string&) override {}
        };
        paths.push_back(
            {std::string(encoder) == UncompressedMovieKey ? "MovieUncompressed" : "MovieCompressed",
             [](Trial& t) { return t.chosenFile("motion", ".avi", "old movie"); },
             [encoder](Trial& t) {
                 Chooser chooser;
                 chooser.key = encoder;
                 Frames frames;
                 AviMovieWriter writer;
                 saveMotionMovie(t.prompter, t.document.settings, chooser, movieEncodersFor(64, 48),
                                 writer, frames, MotionMovieSize{64, 48, 18});
             }});
    }
#endif
    return paths;
}

// Every file, link and folder below the folder, with a file's bytes and a link's target.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::path(entry.path()).lexically_relative(root).string();
        if (entry.is_symlink()) {
            found[relative] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            found[relative] = "folder";
        } else {
            std::string bytes;
            readFileWhole(entry.path().string(), bytes);
            found[relative] = "file " + bytes;
        }
    }
    return found;
}

struct SaveRun {
    std::map<std::string, std::string> before, after;
    std::string reported;
    std::string target;
};

class SaveFaults : public ::testing::TestWithParam<SavePath> {
protected:
    void TearDown() override {
        fileCalls::watch({});
        fileCalls::clearFailures();
    }

    SaveRun run(Naming naming, std::optional<std::pair<FileCall, int>> fault = std::nullopt) {
        Trial trial(scratch.path() / "trial", naming);
        SaveRun result;
        result.target = GetParam().prepare(trial);
        if (naming == Naming::Link) {
            // The target moves to another folder and a link takes its place.
            const fs::path real = scratch.path() / "trial" / "real" / "target";
            fs::create_directories(real.parent_path());
            if (fs::exists(result.target))
                fs::rename(result.target, real);
            fs::create_symlink(real, result.target);
        }
        if (naming == Naming::SecondName)
            fs::create_hard_link(result.target, scratch.path() / "trial" / "second name");
        result.before = snapshot(scratch.path() / "trial");
        fileCalls::resetCounts();
        if (fault)
            fileCalls::failNth(fault->first, fault->second, ENOSPC);
        if (!unnamedFiles)
            fileCalls::withoutUnnamedFiles();
        GetParam().save(trial);
        fileCalls::clearFailures();
        result.after = snapshot(scratch.path() / "trial");
        result.reported = trial.reported();
        return result;
    }

    // A save to a target the user may not write (mode 0444 in a folder the user may write) or
    // that is a loop of two links, run in a child process as that user.
    SaveRun runGuarded(Guard guard) {
        const fs::path root = scratch.path() / "trial";
        Trial trial(root, Naming::Plain);
        SaveRun result;
        result.target = GetParam().prepare(trial);
        const fs::path target = result.target;
        if (guard == Guard::LinkLoop) {
            const fs::path other = target.parent_path() / ("loop-" + target.filename().string());
            fs::remove(target);
            fs::create_symlink(other.filename(), target);
            fs::create_symlink(target.filename(), other);
        } else {
            fs::permissions(target, ReadOnly);
        }
        result.before = snapshot(root);
        result.reported = inChild(
            [&] {
                GetParam().save(trial);
                return trial.reported();
            },
            [&] { return becomeAUserOf(root); });
        result.after = snapshot(root);
        return result;
    }

    // A save with temporaries beside its target: one that a save killed in its middle left,
    // one that another program's save writes now, and files of the user's that look like ours.
    SaveRun runAmongTemporaries(std::string& killed, std::string& written,
                                std::vector<std::string>& lookAlikes) {
        const fs::path root = scratch.path() / "trial";
        Trial trial(root, Naming::Plain);
        SaveRun result;
        result.target = GetParam().prepare(trial);
        const fs::path folder = fs::path(result.target).parent_path();
        const std::string relative = folder.lexically_relative(root).string() + "/";
        // Running first: the killed one's save would clear what an ended program left.
        const RunningSave running((folder / "y.pse").string());
        written = relative + running.name;
        killed = relative + leftByAKilledSave((folder / "x.pse").string());
        for (const char* name : {".tarvik-2024-01-15", ".tarvik-1999-12-31", ".tarvik-99999-1-2",
                                 ".tarvik-1-2-3", ".tarvik-x-0-0"}) {
            const fs::path path = folder / name;
            std::ofstream(path) << "the user's " << name;
            fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(2));
            lookAlikes.push_back(relative + name);
        }
        result.before = snapshot(root);
        GetParam().save(trial);
        result.after = snapshot(root);
        result.reported = trial.reported();
        return result;
    }

    // The save of a target that is another user's (1001, of group 2000), carries a note and an
    // ACL, and has a second name: by root, or in a child process by another member of its
    // group, who then owns every other file of the trial. The facts of the target before the
    // save, and after it under both names.
    struct Owned {
        FileFacts before, after, second;
        std::string reported;
    };
    Owned runOnAnothersFile(bool byAMember) {
        const fs::path root = scratch.path() / "trial";
        Trial trial(root, Naming::Plain);
        const std::string target = GetParam().prepare(trial);
        const std::string second = (root / "second name").string();
        const OtherUser member{1002, 1002, {1002, 2000}};
        Owned owned;
        const mode_t mode = byAMember ? 0664 : 0640;
        const std::string note = "recorded on the robot";
        const std::string acl = accessAcl(6, 1003, 4, mode >> 3 & 7, 6, 0);
        if (byAMember) {
            for (const auto& entry : fs::recursive_directory_iterator(root))
                EXPECT_EQ(::lchown(entry.path().c_str(), member.id, 2000), 0);
            EXPECT_EQ(::chown(root.c_str(), member.id, 2000), 0);
        }
        EXPECT_EQ(::chown(target.c_str(), 1001, 2000), 0);
        EXPECT_EQ(::chmod(target.c_str(), mode), 0);
        EXPECT_EQ(::setxattr(target.c_str(), "user.origin", note.data(), note.size(), 0), 0);
        EXPECT_EQ(::setxattr(target.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0),
                  0);
        EXPECT_EQ(::link(target.c_str(), second.c_str()), 0);
        owned.before = factsOf(target);
        owned.reported = inChild(
            [&] {
                GetParam().save(trial);
                return trial.reported();
            },
            [&] { return !byAMember || become(member); });
        owned.after = factsOf(target);
        owned.second = factsOf(second);
        return owned;
    }

    // A save whose target, in a sticky folder anyone may write, is a link of `linkOwner` to a
    // file of the saver's (root) in a private folder, or to a new file there; the folder is
    // `folderOwner`'s. The kernel is told not to guard such links, so the program alone does.
    struct Planted {
        SaveRun run;
        std::string real;   // the private file the link leads to
        std::string before; // its bytes before the save; empty where it did not exist
    };
    Planted runThroughALinkInASharedFolder(uid_t linkOwner, uid_t folderOwner, bool toANewFile) {
        const fs::path root = scratch.path() / "trial";
        Trial trial(root, Naming::Plain);
        Planted planted;
        SaveRun& result = planted.run;
        result.target = GetParam().prepare(trial);
        const fs::path target = result.target;
        const fs::path secret = root / "private";
        fs::create_directories(secret);
        EXPECT_EQ(::chmod(secret.c_str(), 0700), 0);
        planted.real = (secret / (toANewFile ? "planted" : "notes.txt")).string();
        if (fs::exists(target)) {
            if (toANewFile)
                fs::remove(target);
            else
                fs::rename(target, planted.real);
        }
        planted.before = toANewFile ? std::string() : factsOf(planted.real).bytes;
        fs::create_symlink(planted.real, target);
        EXPECT_EQ(::lchown(target.c_str(), linkOwner, linkOwner), 0);
        EXPECT_EQ(::chown(target.parent_path().c_str(), folderOwner, folderOwner), 0);
        EXPECT_EQ(::chmod(target.parent_path().c_str(), 01777), 0);
        result.before = snapshot(root);
        {
            const UnguardedLinks unguarded;
            GetParam().save(trial);
        }
        result.after = snapshot(root);
        result.reported = trial.reported();
        return planted;
    }

    // Every call of the save failed in turn, on targets named so: afterwards every file is as it
    // was or as the whole save leaves it, and the failure was reported, unless the save was
    // done all the same (a file written in place is on disk before its folder is synced).
    void expectEveryFailedStepLeavesOldOrWholeFiles(Naming naming) {
        const SaveRun clean = run(naming);
        ASSERT_NE(clean.before, clean.after) << "the save wrote nothing: " << clean.reported;
        std::map<FileCall, int> calls;
        for (const FileCall call : EveryFileCall)
            calls[call] = fileCalls::countOf(call);
        for (const FileCall call : EveryFileCall) {
            for (int nth = 1; nth <= calls[call]; ++nth) {
                SCOPED_TRACE("failing call " + std::to_string(nth) + " of kind " + nameOf(call));
                const SaveRun failed = run(naming, std::make_pair(call, nth));
                const bool done = naming != Naming::Plain && failed.after == clean.after;
                EXPECT_TRUE(done || failed.reported != clean.reported) << "not reported";
                for (const auto& [path, content] : failed.after) {
                    const auto old = clean.before.find(path);
                    const auto whole = clean.after.find(path);
                    const bool asBefore = old != clean.before.end() && old->second == content;
                    const bool asSaved = whole != clean.after.end() && whole->second == content;
                    const bool shortened = GetParam().shortensKeyframeFile &&
                                           whole != clean.after.end() &&
                                           fewerPoses(path, content, whole->second);
                    EXPECT_TRUE(asBefore || asSaved || shortened)
                        << path << " is neither old nor whole";
                }
                for (const auto& [path, content] : clean.before)
                    EXPECT_TRUE(failed.after.count(path)) << path << " is gone";
                if (naming == Naming::SecondName) {
                    EXPECT_EQ(failed.after.at("second name"),
                              failed.after.at(fs::path(failed.target)
                                                  .lexically_relative(scratch.path() / "trial")
                                                  .string()));
                }
            }
        }
    }

    bool unnamedFiles = true;
    static constexpr fs::perms ReadOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    ScratchFolder scratch;
};

TEST_P(SaveFaults, EveryFailedStepLeavesOldOrWholeFilesAndIsReported) {
    run(Naming::Plain);
    ASSERT_GT(fileCalls::countOf(FileCall::Rename), 0);
    expectEveryFailedStepLeavesOldOrWholeFiles(Naming::Plain);
}

// Where the file system has no unnamed files the new file is named from its creation on.
TEST_P(SaveFaults, EveryFailedStepWithoutUnnamedFilesLeavesOldOrWholeFiles) {
    unnamedFiles = false;
    expectEveryFailedStepLeavesOldOrWholeFiles(Naming::Plain);
}

// A target with a second name is written in place: a failed step puts the old bytes back, under
// both names.
TEST_P(SaveFaults, EveryFailedStepInPlaceLeavesOldOrWholeFilesUnderBothNames) {
    expectEveryFailedStepLeavesOldOrWholeFiles(Naming::SecondName);
}

TEST_P(SaveFaults, ANameOf250BytesSaves) {
    const SaveRun plain = run(Naming::Plain);
    const SaveRun longName = run(Naming::Long);
    EXPECT_EQ(longName.reported.empty(), plain.reported.empty()) << longName.reported;
    const std::string target =
        fs::path(longName.target).lexically_relative(scratch.path() / "trial").string();
    EXPECT_NE(longName.before.at(target), longName.after.at(target));
    EXPECT_EQ(longName.after.size(), plain.after.size());
}

TEST_P(SaveFaults, ATargetThatIsALinkIsReplacedWhereItPoints) {
    const SaveRun plain = run(Naming::Plain);
    const SaveRun linked = run(Naming::Link);
    const std::string target =
        fs::path(linked.target).lexically_relative(scratch.path() / "trial").string();
    EXPECT_EQ(linked.reported, plain.reported);
    EXPECT_EQ(linked.after.at(target), linked.before.at(target)); // still the link
    EXPECT_EQ(linked.after.at("real/target"), plain.after.at(target));
    EXPECT_EQ(linked.after.size(), plain.after.size() + 2); // the folder "real" and its file
}

TEST_P(SaveFaults, AWriteProtectedFileIsRefusedWithTheSystemsReasonAndKept) {
    const SaveRun guarded = runGuarded(Guard::WriteProtected);
    ASSERT_NE(guarded.reported, "not prepared") << "could not run as a user who is not root";
    const std::string target =
        fs::path(guarded.target).lexically_relative(scratch.path() / "trial").string();
    EXPECT_EQ(guarded.after.at(target), guarded.before.at(target));
    EXPECT_EQ(fs::status(guarded.target).permissions() & fs::perms::mask, ReadOnly);
    const std::string message = cannotOpenMessage(GetParam().name, guarded.target);
    const std::string told = std::string(std::strerror(EACCES)) + "\n" + message;
    EXPECT_NE(guarded.reported.find(told), std::string::npos) << guarded.reported;
}

TEST_P(SaveFaults, ALoopOfLinksIsRefusedWithTheSystemsReasonAndKept) {
    const SaveRun guarded = runGuarded(Guard::LinkLoop);
    const fs::path target = fs::path(guarded.target).lexically_relative(scratch.path() / "trial");
    const fs::path other = target.parent_path() / ("loop-" + target.filename().string());
    EXPECT_EQ(guarded.after.at(target.string()), guarded.before.at(target.string()));
    EXPECT_EQ(guarded.after.at(other.string()), guarded.before.at(other.string()));
    const std::string told = readsItsTarget(GetParam().name)
                                 ? "Can't open file: " + guarded.target
                                 : std::string(std::strerror(ELOOP)) + "\n" +
                                       cannotOpenMessage(GetParam().name, guarded.target);
    EXPECT_NE(guarded.reported.find(told), std::string::npos) << guarded.reported;
}

// After the rename the save is done: a folder that cannot be synced is a warning with the
// system's reason, and the command goes on as after a save, to the files a whole save leaves.
TEST_P(SaveFaults, AFolderSyncThatFailsAfterTheRenameIsAWarningAndTheSaveGoesOn) {
    const SaveRun clean = run(Naming::Plain);
    const int syncs = fileCalls::countOf(FileCall::SyncFolder);
    ASSERT_GT(syncs, 0);
    for (int nth = 1; nth <= syncs; ++nth) {
        SCOPED_TRACE("failing folder sync " + std::to_string(nth));
        const SaveRun failed = run(Naming::Plain, std::make_pair(FileCall::SyncFolder, nth));
        EXPECT_EQ(failed.after, clean.after);
        EXPECT_NE(failed.reported.find(", but the file may not yet be safe on disk: " +
                                       std::string(std::strerror(ENOSPC)) + "\n"),
                  std::string::npos)
            << failed.reported;
    }
}

TEST_P(SaveFaults, ATemporaryAKilledSaveLeftIsRemovedAndOneInUseIsKept) {
    const SaveRun plain = run(Naming::Plain);
    std::string killed, written;
    std::vector<std::string> lookAlikes;
    const SaveRun among = runAmongTemporaries(killed, written, lookAlikes);
    EXPECT_TRUE(among.before.count(killed)) << killed;
    EXPECT_FALSE(among.after.count(killed));
    EXPECT_EQ(among.after.at(written), "file half a save");
    for (const std::string& lookAlike : lookAlikes)
        EXPECT_EQ(among.after.at(lookAlike), among.before.at(lookAlike));
    EXPECT_EQ(among.reported, plain.reported);
}

// In a sticky folder that anyone may write, another user's link to a file of the saver's (or
// to a new file in the saver's private folder) does not turn the save onto that file: the save
// is refused with the link and where it leads, and nothing is written there; the saver's own link
// and the folder owner's are followed as anywhere else.
TEST_P(SaveFaults, ALinkAnotherUserPlantedInASharedFolderIsRefusedAndNamed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the other user's link is made by root";
    const SaveRun plain = run(Naming::Plain);
    const std::string saved = plain.after.at(
        fs::path(plain.target).lexically_relative(scratch.path() / "trial").string());
    struct LinkCase {
        const char* name;
        uid_t linkOwner;
        uid_t folderOwner;
        bool toANewFile;
        bool followed;
    };
    const LinkCase cases[] = {
        {"another user's link to the saver's file", 1001, 0, false, false},
        {"another user's link to a new file", 1001, 0, true, false},
        {"another user's link in a third user's folder", 1001, 1002, false, false},
        {"the saver's own link", 0, 1001, false, true},
        {"the folder owner's link", 1001, 1001, false, true},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Planted planted =
            runThroughALinkInASharedFolder(c.linkOwner, c.folderOwner, c.toANewFile);
        const std::string told = planted.run.target + " is a link to " + planted.real +
                                 " that another user made in a shared folder: a save does not "
                                 "follow it.\n";
        if (c.followed) {
            EXPECT_EQ("file " + factsOf(planted.real).bytes, saved);
            EXPECT_EQ(planted.run.reported.find(told), std::string::npos) << planted.run.reported;
            continue;
        }
        const std::string link =
            fs::path(planted.run.target).lexically_relative(scratch.path() / "trial").string();
        EXPECT_EQ(planted.run.after.at(link), planted.run.before.at(link));
        EXPECT_EQ(factsOf(planted.real).bytes, planted.before);
        EXPECT_EQ(fs::exists(planted.real), !c.toANewFile);
        // The conversion reads the pose first: a link to no file is a pose it cannot open.
        if (!(c.toANewFile && readsItsTarget(GetParam().name))) {
            EXPECT_NE(planted.run.reported.find(told), std::string::npos) << planted.run.reported;
        }
    }
}

// Whoever saves it, the user keeps the file they had: its owner, group, mode, note, ACL and
// its second name, which shows the new bytes too.
TEST_P(SaveFaults, TheSavedFileKeepsItsOwnerGroupModeAttributesAndNames) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the other users' files are made by root";
    const std::string saved = factsOf(run(Naming::Plain).target).bytes;
    for (const bool byAMember : {false, true}) {
        SCOPED_TRACE(byAMember ? "saved by a member of the file's group" : "saved by root");
        const Owned owned = runOnAnothersFile(byAMember);
        FileFacts expected = owned.before;
        expected.bytes = saved;
        EXPECT_EQ(owned.after, expected) << owned.reported;
        EXPECT_EQ(owned.second, expected);
    }
}

// While the save writes over a private file, a reader as nobody that tries every file of the
// trial after each call of the save, and keeps what it opened, gets nothing it could not read
// before the save or after it; on a file system with unnamed files and on one without.
TEST_P(SaveFaults, NoFileOfTheSaveIsOpenToAUserThePrivateTargetIsClosedTo) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the reader becomes nobody";
    const fs::path root = scratch.path() / "trial";
    const auto everyFile = [&] {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file() && !entry.is_symlink())
                files.push_back(entry.path().string());
        return files;
    };
    const auto readableNow = [&](std::set<std::string>& readable) {
        KeepingReader reader;
        for (const std::string& file : everyFile())
            reader.open(file);
        for (const std::string& bytes : reader.contents())
            readable.insert(bytes);
    };
    for (const bool unnamedFiles : {true, false}) {
        SCOPED_TRACE(unnamedFiles ? "with unnamed files" : "without unnamed files");
        Trial trial(root, Naming::Plain);
        const std::string target = GetParam().prepare(trial);
        ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
        std::set<std::string> readable = {""};
        readableNow(readable);
        KeepingReader watching;
        ASSERT_TRUE(watching.started());
        if (!unnamedFiles)
            fileCalls::withoutUnnamedFiles();
        int looks = 0;
        fileCalls::watch([&](FileCall) {
            ++looks;
            for (const std::string& file : everyFile())
                watching.open(file);
        });
        GetParam().save(trial);
        fileCalls::watch({});
        fileCalls::clearFailures();
        readableNow(readable);
        EXPECT_GT(looks, 0);
        for (const std::string& bytes : watching.contents())
            EXPECT_TRUE(readable.count(bytes))
                << "read " << bytes.size() << " bytes: " << bytes.substr(0, 60);
    }
}

INSTANTIATE_TEST_SUITE_P(EverySave, SaveFaults, ::testing::ValuesIn(savePaths()),
                         [](const ::testing::TestParamInfo<SavePath>& path) {
                             std::string name = path.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace

namespace {

// The messages of a run, each with its icon.
std::vector<RecordingPrompter::Entry> messagesOf(const RecordingPrompter& prompter) {
    std::vector<RecordingPrompter::Entry> messages;
    for (const RecordingPrompter::Entry& entry : prompter.entries)
        if (entry.kind == RecordingPrompter::Entry::Message)
            messages.push_back(entry);
    return messages;
}

class FolderSyncAfterTheRename : public ::testing::Test {
protected:
    void TearDown() override { fileCalls::clearFailures(); }

    ScratchFolder scratch;
};

} // namespace

TEST_F(FolderSyncAfterTheRename, FailingLeavesSaveKfmDoneTheMotionNamedAndNoLongerEdited) {
    Trial trial(scratch.path() / "trial", Naming::Plain);
    trial.twoKeyframes();
    const std::string target = trial.chosenFile("run", ".kfm", "old motion");
    MotionEdited = 1;
    fileCalls::failNth(FileCall::SyncFolder, 1, EIO);
    trial.document.doc.OnFileSaveKfm();
    EXPECT_EQ(MotionEdited, 0);
    EXPECT_EQ(trial.document.doc.KfmFileName, "run.kfm");
    EXPECT_EQ(trial.document.windows.title, "run.kfm - Tarvik");
    EXPECT_EQ(messagesOf(trial.prompter),
              (std::vector<RecordingPrompter::Entry>{
                  {RecordingPrompter::Entry::Message,
                   "Saved " + target +
                       ", but the file may not yet be safe on disk: " + std::strerror(EIO),
                   MessageIcon::Warning}}));
}

TEST_F(FolderSyncAfterTheRename, FailingOnTheFirstPoseLetsSymmetricConvertGoOnToTheEnd) {
    Trial trial(scratch.path() / "trial", Naming::Plain);
    const std::string a = trial.put("S/a.pse", koruPose(10));
    const std::string b = trial.put("S/b.pse", koruPose(-20));
    trial.document.windows.appendPose(a);
    trial.document.windows.appendPose(b);
    trial.document.doc.MotionLoaded = true;
    trial.prompter.answers = {true};
    fileCalls::failNth(FileCall::SyncFolder, 1, EIO);
    trial.document.doc.OnSymmetricConvert();
    // Both poses mirrored: the body line of each is reflected.
    for (const std::string& pose : {a, b}) {
        std::string text;
        ASSERT_TRUE(readFileWhole(pose, text));
        EXPECT_EQ(text.substr(0, text.find('\n', 14) + 1), "#VELDKPF V1.2\n-3 -2 -15 80 40 -100\n")
            << pose;
    }
    const std::vector<std::string>& log = trial.document.windows.log;
    EXPECT_NE(std::find(log.begin(), log.end(), "rebuild"), log.end());
    EXPECT_EQ(
        messagesOf(trial.prompter),
        (std::vector<RecordingPrompter::Entry>{
            {RecordingPrompter::Entry::Message,
             "Saved " + a + ", but the file may not yet be safe on disk: " + std::strerror(EIO),
             MessageIcon::Warning}}));
}
