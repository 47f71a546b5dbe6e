#include "motion/KfmFile.h"

#include "motion/MotionNumbers.h"
#include "motion/TextCursor.h"
#include "platform/TextFormat.h"

KfmFile readKfm(std::string_view text) {
    KfmFile file;
    TextCursor in(text);
    // A '#' introduces one word of tag, which is skipped.
    if (in.peek() == '#') {
        in.advance();
        in.word(text.size());
    }
    const auto count = in.integer();
    if (!count) {
        file.stop = in.atEnd() ? KfmStop::EndedEarly : KfmStop::BadNumber;
        return file;
    }
    file.countRead = true;
    file.declaredCount = *count;
    for (int k = 0; k < file.declaredCount; ++k) {
        KfmKeyframe keyframe;
        if (k > 0) {
            in.skipBlanks();
            if (in.atEnd()) {
                file.stop = KfmStop::EndedEarly;
                return file;
            }
            const auto interval = in.integer();
            if (!interval) {
                file.stop = KfmStop::BadNumber;
                return file;
            }
            keyframe.intervalBefore = *interval;
        }
        bool tooLong = false;
        auto path = in.word(MaxKfmPathLength, &tooLong);
        if (!path) {
            file.stop = tooLong ? KfmStop::PathTooLong : KfmStop::EndedEarly;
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

std::string writeKfm(const std::vector<KfmWriteKeyframe>& keyframes) {
    std::string text = formatInt(static_cast<long long>(keyframes.size()));
    text += '\n';
    for (std::size_t k = 0; k < keyframes.size(); ++k) {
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
