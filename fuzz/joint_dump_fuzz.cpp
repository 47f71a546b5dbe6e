// Any bytes from the robot's console, read as a joint dump, give at most 18 finite joints with
// names that fit their line, and the byte-at-a-time reader agrees with the whole reading.
#include "link/JointDump.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const JointDump dump = readJointDump(bytes);
    if (dump.joints.size() > static_cast<std::size_t>(DumpJointCount) || dump.used > size ||
        (dump.complete && dump.bad) ||
        dump.complete != (dump.joints.size() == static_cast<std::size_t>(DumpJointCount)))
        __builtin_trap();
    for (std::size_t i = 0; i < dump.joints.size(); ++i) {
        const DumpJoint& joint = dump.joints[i];
        if (joint.position != static_cast<int>(i) || joint.name.empty() ||
            joint.name.size() >= DumpJointLineLimit || !std::isfinite(joint.degrees))
            __builtin_trap();
    }
    // Fed byte by byte, the reader stops at the same place.
    JointDumpReader reader;
    std::size_t joints = 0;
    for (std::size_t at = 0; at < dump.used; ++at) {
        const JointDumpReader::Step step = reader.feed(bytes[at]);
        if (step == JointDumpReader::Step::Joint)
            ++joints;
        if (step == JointDumpReader::Step::Bad && at + 1 != dump.used)
            __builtin_trap();
    }
    if (joints != dump.joints.size())
        __builtin_trap();
    return 0;
}
