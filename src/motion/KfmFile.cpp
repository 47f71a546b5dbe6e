/*
 * Reads, checks and writes the keyframe file's text. readKfm walks it with a cursor, taking the
 * count and then each keyframe's interval and path, and records where and why it stopped. writeKfm
 * lays out those items in the order readKfm takes them back. kfmPathFault catches a path that
 * reading would not return unchanged.
 */
#include "motion/KfmFile.h"

#include "motion/MotionNumbers.h"
#include "motion/TextCursor.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace {

int lineAt(std::string_view text, std::size_t position) {
    const std::string_view before = text.substr(0, std::min(position, text.size()));
    return 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
}

} // namespace

KfmFile readKfm(std::string_view text) {
    KfmFile file;
    TextCursor in(text);
    // Where the item that could not be read begins.
    const auto stopAt = [&](KfmStop stop, std::size_t position) {
        file.stop = stop;
        file.stopLine = lineAt(text, position);
    };
    // A '#' introduces one word of tag, which is skipped.
    if (in.peek() == '#') {
        in.advance();
        in.word(text.size());
    }
    in.skipBlanks();
    const std::size_t countAt = in.position();
    const auto count = in.integer();
    // A negative count is no count: such a file is not a keyframe file.
    if (!count || *count < 0) {
        // A number missing at the text's end means the file ended early; anything else there is no
        // count, and countRead stays false either way.
        stopAt(in.atEnd() ? KfmStop::EndedEarly : KfmStop::BadNumber, countAt);
        return file;
    }
    file.countRead = true;
    file.declaredCount = *count;
    for (int k = 0; k < file.declaredCount; ++k) {
        KfmKeyframe keyframe;
        // Each keyframe after the first is preceded by the interval that writeKfm writes before
        // its path.
        if (k > 0) {
            in.skipBlanks();
            const std::size_t intervalAt = in.position();
            // keyframes keeps those read so far, while declaredCount still tells how many were
            // announced.
            if (in.atEnd()) {
                stopAt(KfmStop::EndedEarly, intervalAt);
                return file;
            }
            const auto interval = in.integer();
            if (!interval || *interval < 0) {
                stopAt(KfmStop::BadNumber, intervalAt);
                return file;
            }
            keyframe.intervalBefore = *interval;
        }
        bool tooLong = false;
        auto path = in.word(MaxKfmPathLength, &tooLong);
        if (!path) {
            stopAt(tooLong ? KfmStop::PathTooLong : KfmStop::EndedEarly, in.position());
            return file;
        }
        keyframe.path = std::move(*path);
        // The rest of the path's line (a path with a blank keeps its part before the blank),
        // then the values line.
        in.skipLine();
        in.skipLine();
        file.keyframes.push_back(std::move(keyframe));
    }
    return file;
}

KfmPathFault kfmPathFault(std::string_view nativePath) {
    if (nativePath.empty())
        return KfmPathFault::Empty;
    // The first character that fails decides, and length is judged only after all characters pass,
    // so an overlong path with a blank gives Blank.
    for (const char c : nativePath) {
        if (TextCursor::isBlank(c))
            return KfmPathFault::Blank;
        if (c == '\\')
            return KfmPathFault::Backslash;
    }
    if (nativePath.size() > MaxKfmPathLength)
        return KfmPathFault::TooLong;
    return KfmPathFault::None;
}

std::string kfmPathRefusal(const std::string& posePath, KfmPathFault fault) {
    const std::string pose = "The pose path " + posePath;
    constexpr const char* NothingSaved = " Nothing was saved.";
    switch (fault) {
    // An empty message means no refusal.
    case KfmPathFault::None:
        return {};
    case KfmPathFault::Empty:
        return pose + " is the motion root itself: a keyframe file can't store an empty path." +
               NothingSaved;
    case KfmPathFault::Blank:
        return pose + " holds a blank, a tab or a line end: a keyframe file can't store it." +
               NothingSaved;
    case KfmPathFault::Backslash:
        return pose + " holds a '\\', which a keyframe file reads as a folder separator." +
               NothingSaved;
    case KfmPathFault::TooLong:
        return pose + " is longer than the " + formatInt(static_cast<long long>(MaxKfmPathLength)) +
               " characters a keyframe file can store." + NothingSaved;
    }
    return {};
}

std::string writeKfm(const std::vector<KfmWriteKeyframe>& keyframes) {
    std::string text = formatInt(static_cast<long long>(keyframes.size()));
    text += '\n';
    for (std::size_t k = 0; k < keyframes.size(); ++k) {
        // The line end that closes the previous values line comes here, before its interval, so
        // the text ends after the last blank: "2\nA\nv \n5\nB\nw ", where 5 is the first
        // keyframe's interval.
        if (k > 0) {
            text += '\n';
            text += formatInt(keyframes[k - 1].interval);
            text += '\n';
        }
        text += keyframes[k].path;
        text += '\n';
        for (const float degrees : keyframes[k].degrees) {
            text += formatReal(degreesToRadians(degrees));
            text += ' ';
        }
    }
    return text;
}
