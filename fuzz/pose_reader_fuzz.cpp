// Any bytes given to the pose reader, with each reader's options, end in a result that keeps
// its limits.
#include "motion/PoseFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const PoseReadOptions& options :
         {InteractivePoseReading, FrameBuildPoseReading, AddPosePoseReading, ExportPoseReading}) {
        const PoseFile pose = readPose(text, options);
        if (pose.bodyCount < 0 || pose.bodyCount > 6 || pose.entries.size() > size)
            __builtin_trap();
        for (const PoseEntry& entry : pose.entries)
            if (entry.name.empty() || entry.name.size() > MaxPoseNameLength)
                __builtin_trap();
    }
    return 0;
}
