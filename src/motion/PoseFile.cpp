/*
 * Reads and writes the text pose format. readPose walks the text with a TextCursor through an
 * optional header line that sets the version, a body of six or four numbers (or none without a
 * header), a declared entry count, then that many name and value pairs. Any problem sets stop and
 * returns what was read so far. writePose and writePrecisePose emit the version 1.2 form that
 * readPose reads back, and applyPoseEntries sets each entry's motor by name.
 */
#include "motion/PoseFile.h"

#include "model/ModelMessages.h"
#include "motion/MotionNumbers.h"
#include "motion/TextCursor.h"
#include "platform/TextFormat.h"

namespace {

// The version digit is the 13th character of the header line, counting the '#'.
constexpr std::size_t VersionDigitAt = 12;

// bodyCount rises with each value read, so after a bad number it tells how many body values came
// before it.
bool readBody(TextCursor& in, PoseFile& pose, int wanted, PoseNumbers numbers) {
    for (int i = 0; i < wanted; ++i) {
        double value = 0;
        if (numbers == PoseNumbers::Integers) {
            const auto number = in.integer();
            if (!number)
                return false;
            value = *number;
        } else {
            const auto number = in.realAsFloat();
            if (!number)
                return false;
            value = *number;
        }
        pose.body[i] = value;
        pose.bodyCount = i + 1;
    }
    return true;
}

} // namespace

// No header means no body line. A version 1.2 header, or any header when bodyByVersion is off,
// means six values; an older header with it on means four.
int PoseFile::expectedBodyCount(const PoseReadOptions& options) const {
    if (header == PoseHeader::None)
        return 0;
    if (!options.bodyByVersion || header == PoseHeader::Version12)
        return 6;
    return 4;
}

PoseFile readPose(std::string_view text, const PoseReadOptions& options) {
    PoseFile pose;
    TextCursor in(text);

    // With firstLineIsHeader set, any first line is taken as the header, even one without '#'. In
    // "#VELDKPF V1.2" the character at index 12 is '2', so that header reads as Version12.
    if (options.firstLineIsHeader || in.peek() == '#') {
        const std::string header = in.line();
        pose.header = (header.size() > VersionDigitAt && header[VersionDigitAt] == '2')
                          ? PoseHeader::Version12
                          : PoseHeader::Older;
        // A limit of 0 means no limit; the header's version stays set even when reading stops
        // here.
        if (options.headerLimit != 0 && header.size() > options.headerLimit) {
            pose.stop = PoseStop::HeaderTooLong;
            return pose;
        }
    }

    if (!readBody(in, pose, pose.expectedBodyCount(options), options.bodyNumbers)) {
        pose.stop = PoseStop::BadNumber;
        return pose;
    }

    const auto count = in.integer();
    if (!count) {
        // A missing count is EndedEarly only at the end of the text; anything else in its place is
        // a bad number.
        pose.stop = in.atEnd() ? PoseStop::EndedEarly : PoseStop::BadNumber;
        return pose;
    }
    pose.declaredCount = *count;

    // A count of zero or less reads no entries.
    for (int i = 0; i < pose.declaredCount; ++i) {
        bool tooLong = false;
        auto name = in.word(MaxPoseNameLength, &tooLong);
        if (!name) {
            pose.stop = tooLong ? PoseStop::NameTooLong : PoseStop::EndedEarly;
            return pose;
        }
        // The comma is optional, so the written "name ,\n value" form and pairs without a comma
        // both read.
        in.skipOptional(',');
        in.skipBlanks();
        // A value missing at the end of the text is EndedEarly rather than a bad number.
        if (in.atEnd()) {
            pose.stop = PoseStop::EndedEarly;
            return pose;
        }
        const auto value = in.realAsFloat();
        if (!value) {
            pose.stop = PoseStop::BadNumber;
            return pose;
        }
        pose.entries.push_back({std::move(*name), *value});
    }
    return pose;
}

// Nothing is returned for a 1.2 header or the silent style. The interactive style reports a
// missing header with its own text, and every other case gets PoseNotVersion12.
std::string poseHeaderMessage(PoseHeader header, PoseHeaderMessages style) {
    if (header == PoseHeader::Version12 || style == PoseHeaderMessages::Silent)
        return {};
    if (style == PoseHeaderMessages::Interactive && header == PoseHeader::None)
        return PoseNotVersion1x;
    return PoseNotVersion12;
}

void applyPoseEntries(const PoseFile& pose, JointAccess& joints) {
    const GatheredUnknownJoints gathered;
    for (const PoseEntry& entry : pose.entries)
        joints.setMotor(entry.name, entry.degrees);
}

namespace {

template <typename Value>
std::string poseText(const BodyPosture& body, const std::vector<Value>& joints) {
    std::string text = "#VELDKPF V1.2\n";
    // Body values come out as truncated integers separated by single spaces, with no space before
    // roll.
    truncatedBody(body).forEach([&text](BodyValue which, std::int32_t value) {
        if (which != BodyRoll)
            text += ' ';
        text += formatInt(value);
    });
    text += '\n';
    text += formatInt(static_cast<long long>(joints.size()));
    text += '\n';
    for (const Value& joint : joints) {
        text += joint.name;
        // Each name and its value go on separate lines; readPose takes the comma as optional and
        // skips the blanks before the value.
        text += " ,\n";
        text += formatReal(joint.degrees);
        text += '\n';
    }
    return text;
}

} // namespace

std::string writePose(const BodyPosture& body, const std::vector<JointValue>& joints) {
    return poseText(body, joints);
}

std::string writePrecisePose(const BodyPosture& body,
                             const std::vector<PreciseJointValue>& joints) {
    return poseText(body, joints);
}
