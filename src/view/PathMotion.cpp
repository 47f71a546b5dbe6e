/*
 * Reads ball and camera paths from text into per-frame tables and runs the Open dialogs around
 * that reading. NumberReader splits the text at white space and counts lines, so a failure can
 * name its line and the kind of problem that stopped it. readSegments turns a segment count, start
 * values and then pairs of an in-between count and end values into entries by linear steps. It
 * fills a scratch table that is copied over the target only once every number has read. The file
 * readers map open errors to a status, and the open commands report that status through the
 * prompter.
 */
#include "view/PathMotion.h"

#include "motion/DocumentSettings.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"
#include "platform/TextFormat.h"
#include "platform/WholeFileReading.h"
#include "view/DisplayValues.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Dialog filter: pairs of description and pattern separated by bars, ended by a double bar.
constexpr const char* BallFilter = "Ball Motion Files (*.txt)|*.txt|All Files (*.*)|*.*||";
constexpr const char* CameraFilter = "Camera Motion Files (*.txt)|*.txt|All Files (*.*)|*.*||";

// The same six characters as the C locale's white space, with no dependence on the current locale.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Numbers separated by white space, wherever the lines break; remembers the line of each.
class NumberReader {
public:
    explicit NumberReader(std::string_view text) : text_(text) {}

    PathProblem problem() const { return problem_; }
    int line() const { return line_; }

    // A word that is not a whole number from 0 to the int maximum sets BadCount; running out of
    // text sets MissingNumber through next.
    std::optional<int> count() {
        const auto word = next();
        if (!word)
            return std::nullopt;
        const auto value = parseIntInRange(*word, 0, std::numeric_limits<int>::max());
        if (!value)
            problem_ = PathProblem::BadCount;
        return value;
    }

    template <std::size_t K> std::optional<std::array<float, K>> values() {
        std::array<float, K> result{};
        for (float& value : result) {
            const auto word = next();
            if (!word)
                return std::nullopt;
            const auto real = parseReal(*word);
            // A value that parses but is beyond float's range is rejected here, so the later
            // narrowing to float cannot overflow.
            if (!real || std::fabs(*real) > std::numeric_limits<float>::max()) {
                problem_ = PathProblem::BadValue;
                return std::nullopt;
            }
            value = static_cast<float>(*real);
        }
        return result;
    }

private:
    // Newlines among the skipped blanks are counted first, so line_ is the line of the word
    // returned, or of the end of the text when none is left.
    std::optional<std::string_view> next() {
        while (at_ < text_.size() && isBlank(text_[at_])) {
            if (text_[at_] == '\n')
                ++line_;
            ++at_;
        }
        const std::size_t start = at_;
        while (at_ < text_.size() && !isBlank(text_[at_]))
            ++at_;
        if (at_ == start) {
            problem_ = PathProblem::MissingNumber;
            return std::nullopt;
        }
        return text_.substr(start, at_ - start);
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
    PathProblem problem_ = PathProblem::None;
};

// Each entry narrows the long double running values to float; the running sum itself stays wide.
void store(BallFrame& frame, const std::array<long double, 3>& v) {
    frame = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

void store(CameraFrame& frame, const std::array<long double, 5>& v) {
    frame = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
             static_cast<float>(v[3]), static_cast<float>(v[4])};
}

// Steps are added up in long double so that long segments drift less before each entry is
// narrowed.
template <std::size_t K> std::array<long double, K> widened(const std::array<float, K>& v) {
    std::array<long double, K> wide{};
    std::copy(v.begin(), v.end(), wide.begin());
    return wide;
}

// Only a too-large file gets its own status; every other read error counts as CannotOpen.
PathRead unread(const std::error_code& why) {
    PathRead read;
    read.status = isTooLarge(why) ? PathStatus::TooLarge : PathStatus::CannotOpen;
    return read;
}

// `read` comes by value so a ball look already read is carried into the failing result.
PathRead failed(const NumberReader& reader, PathRead read) {
    read.status = PathStatus::BadContent;
    read.problem = reader.problem();
    read.line = reader.line();
    return read;
}

// The segments after the start values, into a scratch table that replaces `table` at the end.
template <std::size_t K, typename Frame>
PathRead readSegments(NumberReader& reader, std::array<Frame, MaxFrames>& table, PathRead read) {
    const auto segments = reader.count();
    if (!segments)
        return failed(reader, read);
    const auto first = reader.values<K>();
    if (!first)
        return failed(reader, read);
    std::vector<Frame> scratch(MaxFrames);
    std::array<long double, K> start = widened(*first);
    std::size_t i = 0;
    // Stops early when the table is full; the segments not yet read are never looked at.
    for (int segment = 0; segment < *segments && i < scratch.size(); ++segment) {
        const auto between = reader.count();
        if (!between)
            return failed(reader, read);
        const auto end = reader.values<K>();
        if (!end)
            return failed(reader, read);
        std::array<long double, K> step{}, running = start;
        for (std::size_t k = 0; k < K; ++k)
            step[k] = ((*end)[k] - start[k]) / (static_cast<long double>(*between) + 1);
        // e is long long so counting up to an in-between count of the int maximum cannot overflow;
        // a count of 0 writes just the start value.
        for (long long e = 0; e <= *between && i < scratch.size(); ++e, ++i) {
            store(scratch[i], running);
            for (std::size_t k = 0; k < K; ++k)
                running[k] += step[k];
        }
        // The last segment holds its running values, the others start the next from the end read.
        start = segment + 1 == *segments ? running : widened(*end);
    }
    // Holds the final place to the end; with 0 segments every entry is the start values.
    for (; i < scratch.size(); ++i)
        store(scratch[i], start);
    std::copy(scratch.begin(), scratch.end(), table.begin());
    return read;
}

// The open error when the file cannot be opened, the line's problem when it does not read.
void reportPathRead(Prompter& prompter, const char* kind, const char* cannotOpen, FileKind fileKind,
                    const std::string& path, const PathRead& read) {
    if (read.status == PathStatus::CannotOpen)
        prompter.message(cannotOpen, MessageIcon::Warning);
    else if (read.status == PathStatus::TooLarge)
        prompter.message(tooLargeMessage(path, fileKind), MessageIcon::Warning);
    else if (read.status == PathStatus::BadContent)
        prompter.message(pathProblemMessage(kind, path, read), MessageIcon::Warning);
}

} // namespace

// Four look values (red, green, blue, radius) come before the segments; a failure there returns no
// look.
PathRead readBallPath(std::string_view text, BallTable& table) {
    NumberReader reader(text);
    const auto look = reader.values<4>();
    if (!look)
        return failed(reader, {});
    PathRead read;
    read.look = {(*look)[0], (*look)[1], (*look)[2], (*look)[3]};
    return readSegments<3>(reader, table, read);
}

PathRead readCameraPath(std::string_view text, CameraTable& table) {
    NumberReader reader(text);
    return readSegments<5>(reader, table, {});
}

PathRead ReadBallMotion(const std::string& path, BallTable& table) {
    std::string text;
    if (const std::error_code why = readFileWholeWithReason(path, text, FileKind::BallPath))
        return unread(why);
    return readBallPath(text, table);
}

PathRead ReadCameraMotion(const std::string& path, CameraTable& table) {
    std::string text;
    if (const std::error_code why = readFileWholeWithReason(path, text, FileKind::CameraPath))
        return unread(why);
    const PathRead read = readCameraPath(text, table);
    // CameraMotionLoaded is set only when the path read; a failed read leaves it as it was.
    if (read)
        CameraMotionLoaded = 1;
    return read;
}

std::string pathProblemMessage(const char* kind, const std::string& path, const PathRead& read) {
    // Any problem other than a missing number or a bad count gives the not-a-number text.
    const char* what = read.problem == PathProblem::MissingNumber ? "a number is missing"
                       : read.problem == PathProblem::BadCount
                           ? "the count is not a whole number of 0 or more"
                           : "the value is not a number";
    return std::string(kind) + " file " + path + ", line " + formatInt(read.line) + ": " + what;
}

bool openBallMotion(Prompter& prompter, SettingsStore& settings,
                    const std::function<void(const BallLook&)>& setBall) {
    const auto path = prompter.chooseFile(
        openFileDialog(BallFilter, settings.getString(FileSection, BallFilePathKey, "")));
    if (!path)
        return false;
    // The folder is remembered before reading, so it stays remembered even when the file then
    // fails to read.
    settings.setString(FileSection, BallFilePathKey, folderWithSeparator(*path));
    const PathRead read = ReadBallMotion(*path);
    // No message is shown when the path read.
    reportPathRead(prompter, "Ball", BallFileOpenError, FileKind::BallPath, *path, read);
    if (read)
        setBall(read.look);
    return static_cast<bool>(read);
}

bool openCameraMotion(Prompter& prompter, SettingsStore& settings,
                      const std::function<void()>& showFrameZero) {
    const auto path = prompter.chooseFile(
        openFileDialog(CameraFilter, settings.getString(FileSection, CameraFilePathKey, "")));
    if (!path)
        return false;
    // Frame 0 is made current before the reading, whether or not the file then reads.
    showFrameZero();
    settings.setString(FileSection, CameraFilePathKey, folderWithSeparator(*path));
    const PathRead read = ReadCameraMotion(*path);
    reportPathRead(prompter, "Camera", CameraFileOpenError, FileKind::CameraPath, *path, read);
    return static_cast<bool>(read);
}
