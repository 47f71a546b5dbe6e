/*
 * Turns text tables into a motion: walk data (a legs table of twelve integer columns, optionally
 * paired with a body table of six real columns) or joint data (twenty real columns) becomes pose
 * files under the chosen folder's Pse subfolder and a keyframe file under its Kfm subfolder.
 * makeWalkMotion and makeMotionFromJointData ask for the tables and the folder, remember the
 * folders in the settings, and hand over to the install functions. Those ask before replacing the
 * keyframe file, read the tables, build every pose in memory, then let writeImport check the
 * paths, write the poses and the keyframe file. RecordReader records the line where a table's
 * reading stopped, which the closing reports name.
 */
#include "motion/DataImport.h"

#include "motion/CannotOpen.h"
#include "motion/DocumentSettings.h"
#include "motion/KfmFile.h"
#include "motion/MotionNumbers.h"
#include "motion/PoseFile.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/SaveReport.h"
#include "platform/SettingsStore.h"
#include "platform/TextFormat.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <new>

namespace {

constexpr const char* LegsFilter = "Legs Data Files (*.txt)|*.txt|All Files (*.*)|*.*||";
constexpr const char* BodyFilter = "Body Data Files (*.txt)|*.txt|All Files (*.*)|*.*||";
constexpr const char* JointDataFilter = "Joint Data Files (*.txt)|*.txt|All Files (*.*)|*.*||";
// Starts the walk pose names and the walk keyframe file's name alike, so both files of one walk
// share it.
constexpr const char* WalkPrefix = "walk#walk_kel_";

// Each record must have at least this many words; any words past the count on a line are ignored.
constexpr std::size_t LegsColumns = 12;
constexpr std::size_t BodyColumns = 6;
constexpr std::size_t JointDataColumns = 20;

// Microradians to degrees with the factor in single precision, the product in double: one
// radian (1,000,000) is written 57.295645.
const double LegsFactor = static_cast<float>((180.0 / MotionPi) * 1e-6);

// The legs table's columns in order.
constexpr std::array<const char*, LegsColumns> LegsJoints = {
    "/r4/c1-Joint2:41", "/r4/c1/c2-Joint2:42", "/r4/c1/c2/c3-Joint2:43",
    "/r2/c1-Joint2:21", "/r2/c1/c2-Joint2:22", "/r2/c1/c2/c3-Joint2:23",
    "/r5/c1-Joint2:51", "/r5/c1/c2-Joint2:52", "/r5/c1/c2/c3-Joint2:53",
    "/r3/c1-Joint2:31", "/r3/c1/c2-Joint2:32", "/r3/c1/c2/c3-Joint2:33"};

// The head's rest pose in the walk's poses; the ears and the tail stay at 0.
const std::map<std::string, double> WalkFixedValues = {{"/r1/c1-Joint2:11", -35.0},
                                                       {"/r1/c1/c2/c3-Joint2:13", 35.0},
                                                       {"/r1/c1/c2/c3/c4-Joint2:14", -3.0}};

// The same six characters that std::isspace counts as blanks in the C locale.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// One record a line; lines of nothing but blanks are no records.
class RecordReader {
public:
    // Holds only a view, so the text must outlive the reader.
    explicit RecordReader(std::string_view text) : text_(text) {}

    // The line's first `count` words; nothing at the end of the text or for a shorter line.
    std::optional<std::vector<std::string_view>> next(std::size_t count) {
        // Loops so that blank lines are passed over and the next line with words is returned.
        while (at_ < text_.size()) {
            // A last line without a newline gets npos from find, clamped to the text's end; at_
            // then passes the size and the next call ends at once.
            const std::size_t end = std::min(text_.find('\n', at_), text_.size());
            const std::string_view line = text_.substr(at_, end - at_);
            at_ = end + 1;
            // Counts blank lines too, so line_ is the 1-based line number within the file.
            ++line_;
            std::vector<std::string_view> words;
            std::size_t i = 0;
            // Stops collecting after `count` words, which is why extra columns never matter.
            while (i < line.size() && words.size() < count) {
                while (i < line.size() && isBlank(line[i]))
                    ++i;
                const std::size_t start = i;
                while (i < line.size() && !isBlank(line[i]))
                    ++i;
                if (i > start)
                    words.push_back(line.substr(start, i - start));
            }
            if (words.empty())
                continue;
            // A line with words but too few of them is marked bad and ends the reading.
            if (words.size() < count) {
                markBad();
                return std::nullopt;
            }
            return words;
        }
        // Text exhausted: badLine_ keeps whatever was marked earlier, normally 0.
        return std::nullopt;
    }

    // The line of the last record read is no record after all.
    void markBad() { badLine_ = line_; }
    // The line of the record that ended the reading; 0 when it ended with the text.
    int badLine() const { return badLine_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    // Number of the last line consumed.
    int line_ = 0;
    // Stays 0 until markBad is called.
    int badLine_ = 0;
};

// Every word must parse as an integer within the int32 range, or the whole record is rejected.
std::optional<std::vector<double>> integers(const std::vector<std::string_view>& words) {
    std::vector<double> values;
    for (std::string_view word : words) {
        const auto value = parseInt(word);
        if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
            *value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        values.push_back(static_cast<double>(*value));
    }
    return values;
}

// As "%f" reads into a float.
std::optional<std::vector<double>> floats(const std::vector<std::string_view>& words) {
    // Rejects a word whose magnitude exceeds the largest float; an accepted value is rounded to
    // float precision and then widened back.
    std::vector<double> values;
    for (std::string_view word : words) {
        const auto value = parseReal(word);
        if (!value || std::fabs(*value) > std::numeric_limits<float>::max())
            return std::nullopt;
        values.push_back(static_cast<float>(*value));
    }
    return values;
}

// A record whose words are there but are not numbers is also marked bad, so the report names its
// line; nullopt ends the table for the caller.
std::optional<std::vector<double>> readRecord(RecordReader& reader, std::size_t count,
                                              bool asIntegers) {
    const auto words = reader.next(count);
    if (!words)
        return std::nullopt;
    auto values = asIntegers ? integers(*words) : floats(*words);
    if (!values)
        reader.markBad();
    return values;
}

// Pads to at least two digits: 3 gives "03", 12 gives "12", 123 stays "123".
std::string twoDigits(std::size_t n) {
    std::string digits = formatInt(static_cast<long long>(n));
    return digits.size() < 2 ? "0" + digits : digits;
}

// The path the pose is written to, and the backslash form the keyframe file stores, which begins
// at the folder's last name: for a folder "/x/walks", "\walks\Pse\" followed by the file name.
ImportedPose importedPose(const std::string& folder, const std::string& fileName,
                          std::string text) {
    return {joinPath(joinPath(folder, "Pse"), fileName),
            installFolderForm(folder) + "\\Pse\\" + fileName, std::move(text)};
}

// For motion "fast" and n = 4 the name is WalkPrefix + "fast_04.pse".
std::string walkPoseName(const std::string& motionName, std::size_t n) {
    return WalkPrefix + motionName + "_" + twoDigits(n) + ".pse";
}

// The body line of a walk pose from b1 to b6, each result truncated toward zero.
BodyPosture walkBody(const std::vector<double>& b) {
    // Each value is truncated before any offset is applied, so the height is truncated first and
    // 1000 is subtracted afterwards.
    const auto truncated = [](double value) { return static_cast<double>(truncateToInt32(value)); };
    BodyPosture body;
    body[BodyRoll] = truncated(b[5] * -180.0 / MotionPi);
    body[BodyPitch] = truncated(b[4] * 180.0 / MotionPi);
    body[BodyYaw] = truncated(b[3] * 180.0 / MotionPi);
    // b[2] = 105.37 gives 1053 after truncation, then 53; a body record of zeros gives a height of
    // -1000.
    body[BodyHeight] = truncated(b[2] * 10.0) - 1000.0;
    body[BodyX] = truncated(b[0] * 10.0);
    body[BodyZ] = truncated(b[1] * -10.0);
    return body;
}

// On failure the warning is built from the reason the read gave, and nothing is returned.
std::optional<std::string> readTable(Prompter& prompter, const std::string& path, FileKind kind) {
    std::string text;
    if (const std::error_code why = readFileWholeWithReason(path, text, kind)) {
        prompter.message(unreadFileMessage(path, kind, why, cannotOpen(path)),
                         MessageIcon::Warning);
        return std::nullopt;
    }
    return text;
}

// Asks before replacing the keyframe file, then reads the table. The table's text when the
// import goes on.
std::optional<std::string> openImport(Prompter& prompter, const std::string& tablePath,
                                      FileKind kind, const std::string& keyframePath) {
    // An error from exists makes it report false, which counts here as no file to replace.
    std::error_code ignored;
    // Answering No stops the import before the table is even read.
    if (std::filesystem::exists(keyframePath, ignored) &&
        !prompter.ask("File " + replacedFileName(keyframePath) + " exists, Overwrite it?",
                      MessageIcon::Warning))
        return std::nullopt;
    return readTable(prompter, tablePath, kind);
}

// 1 gives "1 pose"; 0 and 3 take the plural, "0 poses" and "3 poses".
std::string countOf(std::size_t n, const char* one, const char* many) {
    return formatInt(static_cast<long long>(n)) + " " + (n == 1 ? one : many);
}

// Ours: where a table's reading ended early and what came of it: `posesRead` records were
// read, and the keyframe file written lists `poses`. A table read to its end says nothing
// unless it held no record at all.
void reportTableEnd(Prompter& prompter, const std::string& path, int badLine, std::size_t columns,
                    std::size_t posesRead, std::size_t poses) {
    if (badLine == 0 && posesRead > 0)
        return;
    std::string text = badLine == 0
                           ? "No record was read from " + path + "."
                           : "Line " + formatInt(badLine) + " of " + path + " is not a record of " +
                                 formatInt(static_cast<long long>(columns)) + " numbers.";
    if (poses == 0)
        text += " No motion was written.";
    else
        text += " The motion holds the " + countOf(poses, "pose", "poses") + " read before it.";
    prompter.message(text, MessageIcon::Warning);
}

// Ours: the poses of a table took more memory than there is; nothing was written.
void reportNoMemory(Prompter& prompter, const std::string& path) {
    prompter.message("There is not enough memory for the poses of " + path +
                         ". No motion was written.",
                     MessageIcon::Warning);
}

// Ours: the body table ended at a bad record; the poses after it get body numbers of 0.
void reportBodyEnd(Prompter& prompter, const std::string& path, int badLine) {
    // A body table that simply runs out before the legs table leaves this at 0, so those zero body
    // numbers pass without a message.
    if (badLine == 0)
        return;
    prompter.message("Line " + formatInt(badLine) + " of " + path + " is not a record of " +
                         formatInt(static_cast<long long>(BodyColumns)) +
                         " numbers. The poses from there on have body numbers of 0.",
                     MessageIcon::Warning);
}

// Creates the subfolders, writes the poses and then the keyframe file listing those written;
// with no pose to list, a pose whose path the keyframe file could not give back, or a keyframe
// file that can't be created, nothing is written, not even the subfolders.
ImportOutcome writeImport(Prompter& prompter, const std::vector<ImportedPose>& poses,
                          const std::string& folder, const std::string& keyframePath) {
    // A default outcome (nothing started, nothing written) is what every early return gives back.
    ImportOutcome outcome;
    if (poses.empty())
        return outcome;
    // Every pose's path is checked before anything is written, so one bad path leaves the disk
    // untouched.
    for (const ImportedPose& pose : poses)
        if (const KfmPathFault fault = kfmPathFault(installedNativeTail(folder, pose.path));
            fault != KfmPathFault::None) {
            prompter.message(kfmPathRefusal(pose.path, fault), MessageIcon::Warning);
            return outcome;
        }
    // True means a refusal message was already shown and nothing may be written.
    if (tellInstallRefusal(prompter, folder, keyframePath))
        return outcome;
    // The subfolders are made only after all the checks have passed; started marks that writing
    // has begun.
    makeInstallFolders(folder);
    outcome.started = true;
    // Poses are written in order and the first failed write stops the loop, so posesWritten counts
    // an unbroken prefix of the poses.
    for (const ImportedPose& pose : poses) {
        if (!tellWrite(prompter, pose.path, writeFileWhole(pose.path, pose.text),
                       cannotOpen(pose.path), MessageIcon::Warning))
            break;
        ++outcome.posesWritten;
    }
    // With no pose written there is nothing to list, so no keyframe file is made.
    if (outcome.posesWritten == 0)
        return outcome;
    // The keyframe file lists only the prefix that was written: with 10 poses and a failure at the
    // fifth, it lists 4.
    outcome.keyframeFileWritten =
        tellWrite(prompter, keyframePath,
                  writeFileWhole(keyframePath, importKeyframeText(poses, outcome.posesWritten)),
                  cannotOpen(keyframePath), MessageIcon::Warning);
    return outcome;
}

// The poses the written keyframe file lists: a failed write ends the motion early.
std::size_t posesInMotion(const ImportOutcome& outcome) {
    return outcome.keyframeFileWritten ? outcome.posesWritten : 0;
}

} // namespace

// "Walk_Fast.TXT" gives "walkfast"; a name without a dot is returned unchanged, with its case and
// underscores kept, and ".txt" gives an empty name.
std::string importMotionName(const std::string& tablePath) {
    const std::string name = fileNameOf(tablePath);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return name;
    std::string motion = toLowerAscii(name.substr(0, dot));
    motion.erase(std::remove(motion.begin(), motion.end(), '_'), motion.end());
    return motion;
}

void makeInstallFolders(const std::string& folder) {
    // Errors are ignored, an existing folder is fine, and parent folders are not created.
    std::error_code ignored;
    std::filesystem::create_directory(joinPath(folder, "Kfm"), ignored);
    std::filesystem::create_directory(joinPath(folder, "Pse"), ignored);
}

bool tellInstallRefusal(Prompter& prompter, const std::string& folder,
                        const std::string& keyframePath) {
    std::error_code ignored;
    // Something other than a folder where the poses go would take none of them, and nothing
    // is made beside it.
    const std::string poseFolder = joinPath(folder, "Pse");
    // symlink_status makes even a dangling link count as present, while is_directory follows the
    // link; either way, anything that is not a folder is refused.
    if (std::filesystem::exists(std::filesystem::symlink_status(poseFolder, ignored)) &&
        !std::filesystem::is_directory(poseFolder, ignored)) {
        prompter.message(poseFolder +
                             " is not a folder, so the poses can't be written into it. Nothing "
                             "was installed.",
                         MessageIcon::Warning);
        return true;
    }
    const std::string kfmFolder = joinPath(folder, "Kfm");
    // When Kfm exists, the question is whether the keyframe file itself may be written; otherwise
    // it is whether the Kfm folder can be made.
    if (std::filesystem::exists(std::filesystem::symlink_status(kfmFolder, ignored)))
        return tellSaveRefusal(prompter, keyframePath, cannotOpen(keyframePath),
                               MessageIcon::Warning);
    return tellRefusal(prompter, folderRefusal(kfmFolder), cannotOpen(keyframePath),
                       MessageIcon::Warning);
}

std::string installFolderForm(const std::string& folder) {
    // "/home/u/walks/" gives "\walks" once the trailing separator is removed.
    return "\\" + fileNameOf(withoutTrailingSeparator(folder));
}

// Trailing slashes are stripped from the folder while keeping at least one character, so "/" stays
// as it is.
std::string installedNativeTail(const std::string& folder, const std::string& path) {
    std::string_view within = folder;
    while (within.size() > 1 && within.back() == '/')
        within.remove_suffix(1);
    const std::size_t separator = within.rfind('/');
    // The index found in the folder is applied to the path, which works because the pose paths
    // begin with the folder: folder "/data/walks/" and path "/data/walks/Pse/a.pse" give
    // "/walks/Pse/a.pse".
    return path.substr(separator == std::string_view::npos ? 0 : separator);
}

std::vector<ImportedPose> walkPoses(std::string_view legs, const std::string_view* body,
                                    const std::string& folder, const std::string& motionName,
                                    const std::vector<std::string>& jointNames, TableEnds* ends) {
    // Both tables are read in step, one record each per pass, so body record k always pairs with
    // legs record k.
    RecordReader legsReader(legs);
    RecordReader bodyReader(body ? *body : std::string_view());
    // Becomes false once the body table has ended, and every later pose then uses zero body
    // numbers.
    bool bodyLeft = body != nullptr;
    std::vector<ImportedPose> poses;
    for (std::size_t record = 0;; ++record) {
        const auto values = readRecord(legsReader, LegsColumns, true);
        // A body record that does not read ends the body table: every body number is 0 then.
        std::vector<double> b(BodyColumns, 0.0);
        if (bodyLeft) {
            const auto bodyValues = readRecord(bodyReader, BodyColumns, false);
            if (bodyValues) {
                b = *bodyValues;
            } else {
                bodyLeft = false;
                // Past the legs table's last record the body record is read and never used.
                if (values && ends)
                    ends->bodyBadLine = bodyReader.badLine();
            }
        }
        if (!values) {
            if (ends)
                ends->badLine = legsReader.badLine();
            break;
        }
        // Only even-numbered records become poses, and body records are still consumed for odd
        // ones: five legs records give poses _00, _01 and _02, from records 0, 2 and 4.
        if (record % 2 == 1)
            continue;
        std::map<std::string, double> angles;
        // Each legs angle is stored by joint name, converted from microradians to degrees with
        // LegsFactor.
        for (std::size_t column = 0; column < LegsColumns; ++column)
            angles[LegsJoints[column]] = (*values)[column] * LegsFactor;
        std::vector<PreciseJointValue> joints;
        // The pose lists the joints in jointNames order; a name found in neither the legs columns
        // nor the fixed head values gets 0.
        for (const std::string& name : jointNames) {
            auto found = angles.find(name);
            auto fixed = WalkFixedValues.find(name);
            joints.push_back({name, found != angles.end()            ? found->second
                                    : fixed != WalkFixedValues.end() ? fixed->second
                                                                     : 0.0});
        }
        // Without a body table the pose gets BodyPosture{}, but with an exhausted one it gets
        // walkBody of zeros, whose height is -1000.
        const BodyPosture bodyLine = body ? walkBody(b) : BodyPosture{};
        poses.push_back(importedPose(folder, walkPoseName(motionName, poses.size()),
                                     writePrecisePose(bodyLine, joints)));
    }
    return poses;
}

std::vector<ImportedPose> jointDataPoses(std::string_view table, const std::string& folder,
                                         const std::string& motionName,
                                         const std::vector<std::string>& jointNames,
                                         TableEnds* ends) {
    RecordReader reader(table);
    std::vector<ImportedPose> poses;
    // Every record is used; the loop ends at the first record that does not read or at the end of
    // the text.
    while (const auto values = readRecord(reader, JointDataColumns, false)) {
        std::vector<PreciseJointValue> joints;
        for (std::size_t i = 0; i < jointNames.size(); ++i)
            joints.push_back({jointNames[i], i < JointDataColumns ? (*values)[i] : 0.0});
        poses.push_back(importedPose(folder, motionName + "_" + twoDigits(poses.size()) + ".pse",
                                     writePrecisePose(BodyPosture{}, joints)));
    }
    if (ends)
        ends->badLine = reader.badLine();
    return poses;
}

std::string walkKeyframePath(const std::string& folder, const std::string& motionName) {
    return joinPath(joinPath(folder, "Kfm"), WalkPrefix + motionName + ".kfm");
}

std::string jointDataKeyframePath(const std::string& folder, const std::string& motionName) {
    return joinPath(joinPath(folder, "Kfm"), motionName + ".kfm");
}

std::string importKeyframeText(const std::vector<ImportedPose>& poses, std::size_t count) {
    // count is clamped to the poses there are.
    count = std::min(count, poses.size());
    std::string text = formatInt(static_cast<long long>(count)) + "\n";
    for (std::size_t n = 0; n < count; ++n) {
        // A "0" line separates the entries and comes before every pose but the first: count 2
        // gives "2", path 0, zeros, "0", path 1, zeros.
        if (n > 0)
            text += "0\n";
        text += poses[n].storedPath;
        text += "\n";
        // Fifteen zeros: the readers skip the values line.
        text += "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n";
    }
    return text;
}

ImportOutcome installWalkMotion(Prompter& prompter, const std::string& legsPath,
                                const std::optional<std::string>& bodyPath,
                                const std::string& folder,
                                const std::vector<std::string>& jointNames) {
    // The keyframe path comes from the legs table's name, never the body table's.
    const std::string keyframePath = walkKeyframePath(folder, importMotionName(legsPath));
    const auto legs = openImport(prompter, legsPath, FileKind::WalkData, keyframePath);
    if (!legs)
        return {};
    std::optional<std::string> body;
    if (bodyPath) {
        // A body table that can't be read stops the import after its message, before any pose is
        // built or written.
        body = readTable(prompter, *bodyPath, FileKind::WalkData);
        if (!body)
            return {};
    }
    // The view points into `body`, which outlives the call to walkPoses.
    const std::string_view bodyText = body ? std::string_view(*body) : std::string_view();
    TableEnds ends;
    std::vector<ImportedPose> poses;
    // Running out of memory while building the poses is reported, and nothing is written.
    try {
        poses = walkPoses(*legs, body ? &bodyText : nullptr, folder, importMotionName(legsPath),
                          jointNames, &ends);
    } catch (const std::bad_alloc&) {
        reportNoMemory(prompter, legsPath);
        return {};
    }
    const ImportOutcome outcome = writeImport(prompter, poses, folder, keyframePath);
    // The write messages come first, then the body table's end, then the legs table's end.
    if (bodyPath)
        reportBodyEnd(prompter, *bodyPath, ends.bodyBadLine);
    reportTableEnd(prompter, legsPath, ends.badLine, LegsColumns, poses.size(),
                   posesInMotion(outcome));
    return outcome;
}

ImportOutcome installJointDataMotion(Prompter& prompter, const std::string& tablePath,
                                     const std::string& folder,
                                     const std::vector<std::string>& jointNames) {
    const std::string keyframePath = jointDataKeyframePath(folder, importMotionName(tablePath));
    const auto table = openImport(prompter, tablePath, FileKind::JointData, keyframePath);
    if (!table)
        return {};
    TableEnds ends;
    std::vector<ImportedPose> poses;
    try {
        poses = jointDataPoses(*table, folder, importMotionName(tablePath), jointNames, &ends);
    } catch (const std::bad_alloc&) {
        reportNoMemory(prompter, tablePath);
        return {};
    }
    const ImportOutcome outcome = writeImport(prompter, poses, folder, keyframePath);
    reportTableEnd(prompter, tablePath, ends.badLine, JointDataColumns, poses.size(),
                   posesInMotion(outcome));
    return outcome;
}

ImportOutcome makeWalkMotion(Prompter& prompter, SettingsStore& settings,
                             const std::vector<std::string>& jointNames) {
    const auto legs = prompter.chooseFile(
        openFileDialog(LegsFilter, settings.getString(FileSection, WalkDataKey, "")));
    if (!legs)
        return {};
    // The folder is remembered as soon as it is chosen, so cancelling a later dialog still keeps
    // it.
    settings.setString(FileSection, WalkDataKey, folderWithSeparator(*legs));
    // Cancelling the body dialog is not a stop: the walk is then made without body numbers.
    const auto body = prompter.chooseFile(openFileDialog(BodyFilter, folderWithSeparator(*legs)));
    const auto folder =
        prompter.chooseFolder(InstallFolderTitle, settings.getString(FileSection, WalkMtnKey, ""));
    // Cancelling the install folder ends the command with the default, empty outcome.
    if (!folder)
        return {};
    settings.setString(FileSection, WalkMtnKey, *folder);
    return installWalkMotion(prompter, *legs, body, *folder, jointNames);
}

ImportOutcome makeMotionFromJointData(Prompter& prompter, SettingsStore& settings,
                                      const std::vector<std::string>& jointNames) {
    const auto table = prompter.chooseFile(
        openFileDialog(JointDataFilter, settings.getString(FileSection, JointDataKey, "")));
    if (!table)
        return {};
    // Remembered at once, as with the walk tables, before the folder dialog can be cancelled.
    settings.setString(FileSection, JointDataKey, folderWithSeparator(*table));
    const auto folder =
        prompter.chooseFolder(InstallFolderTitle, settings.getString(FileSection, JointMtnKey, ""));
    if (!folder)
        return {};
    settings.setString(FileSection, JointMtnKey, *folder);
    return installJointDataMotion(prompter, *table, *folder, jointNames);
}
