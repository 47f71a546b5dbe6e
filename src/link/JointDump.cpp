/*
 * Reads the joint dump one byte at a time: feed collects a line up to its limit and hands it at LF
 * to endLine, which skips header lines, then alternates name and angle lines and yields a joint at
 * each angle. readJointDump runs one reader over a buffer and stops at the first bad line or at
 * the eighteenth joint.
 */
#include "link/JointDump.h"

#include "motion/TextCursor.h"

JointDumpReader::Step JointDumpReader::feed(char byte) {
    // A finished reader ignores further bytes, and a bad one keeps answering Bad.
    if (stage_ == Stage::Done || stage_ == Stage::Bad)
        return stage_ == Stage::Bad ? Step::Bad : Step::More;
    if (byte == '\n')
        return endLine();
    line_.push_back(byte);
    // With the 64-byte limit a name line may hold 63 bytes: the 63rd passes (63 + 1 = 64), and the
    // 64th fails before its LF comes.
    const std::size_t limit = stage_ == Stage::Header ? DumpHeaderLineLimit : DumpJointLineLimit;
    // The LF still to come would make the line longer than its limit.
    if (line_.size() + 1 > limit) {
        stage_ = Stage::Bad;
        return Step::Bad;
    }
    return Step::More;
}

JointDumpReader::Step JointDumpReader::endLine() {
    std::string line;
    line.swap(line_);
    switch (stage_) {
    case Stage::Header:
        // Any line not starting with "20" counts as header, however many of them come.
        if (line.compare(0, 2, "20") == 0)
            stage_ = Stage::Name;
        return Step::More;
    case Stage::Name: {
        TextCursor cursor(line);
        auto name = cursor.word(DumpJointLineLimit);
        if (!name) {
            stage_ = Stage::Bad;
            return Step::Bad;
        }
        name_ = std::move(*name);
        stage_ = Stage::Angle;
        return Step::More;
    }
    case Stage::Angle: {
        TextCursor cursor(line);
        auto degrees = cursor.realAsFloat();
        if (!degrees) {
            stage_ = Stage::Bad;
            return Step::Bad;
        }
        joint_ = DumpJoint{position_, std::move(name_), *degrees};
        name_.clear();
        ++position_;
        stage_ = position_ == DumpJointCount ? Stage::Done : Stage::Name;
        return Step::Joint;
    }
    case Stage::Done:
    case Stage::Bad:
        break;
    }
    return Step::More;
}

JointDump readJointDump(std::string_view bytes) {
    JointDump dump;
    JointDumpReader reader;
    for (char byte : bytes) {
        // Counted before feeding, so used includes the LF that ends the 18th angle line, or the
        // byte that made the reading bad.
        ++dump.used;
        const JointDumpReader::Step step = reader.feed(byte);
        if (step == JointDumpReader::Step::Bad) {
            dump.bad = true;
            return dump;
        }
        if (step == JointDumpReader::Step::Joint) {
            dump.joints.push_back(reader.joint());
            if (reader.done()) {
                dump.complete = true;
                return dump;
            }
        }
    }
    return dump;
}
