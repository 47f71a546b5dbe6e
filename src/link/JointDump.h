#pragma once
// The robot console's joint dump, its reply to a lone CR: header lines, the last of which
// begins with "20", then 18 joints, each a name line read as "%s ," and an angle line read as
// "%f" (degrees). Lines end at LF; a header line holds at most 256 bytes and a name or angle
// line at most 64, each counting its LF. Anything else stops the reading: the console's
// replies are untrusted bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int DumpJointCount = 18;
inline constexpr std::size_t DumpHeaderLineLimit = 256;
inline constexpr std::size_t DumpJointLineLimit = 64;

struct DumpJoint {
    int position = 0; // 0 to 17, its place in the dump
    std::string name;
    float degrees = 0;
};

// Takes the dump one byte at a time, as it comes off the socket.
class JointDumpReader {
public:
    enum class Step {
        More,  // nothing complete yet
        Joint, // joint() holds the pair just read; done() tells whether it was the last
        Bad,   // a line too long, a name missing, an angle that does not read or is not finite
    };

    Step feed(char byte);
    const DumpJoint& joint() const { return joint_; }
    bool done() const { return stage_ == Stage::Done; }

private:
    enum class Stage { Header, Name, Angle, Done, Bad };
    Step endLine();

    Stage stage_ = Stage::Header;
    std::string line_;
    std::string name_;
    int position_ = 0;
    DumpJoint joint_;
};

struct JointDump {
    std::vector<DumpJoint> joints; // in dump order, as far as they were read
    bool complete = false;         // all 18 read
    bool bad = false;              // stopped by a bad line
    std::size_t used = 0;          // bytes taken, up to the end of the 18th angle line
};

// The whole reading over bytes in memory.
JointDump readJointDump(std::string_view bytes);
