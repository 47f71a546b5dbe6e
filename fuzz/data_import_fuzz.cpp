// Any walk or joint data table (the walk's legs table, then after a NUL byte its body table)
// gives poses that every pose reader reads back whole: the 1.2 header, six body values and
// the twenty joints in key order with finite values, under the install folder's "Pse". The
// keyframe file lists each of them.
#include "model/KoruJoints.h"
#include "motion/DataImport.h"
#include "motion/KfmFile.h"
#include "motion/PoseFile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::string Folder = "/install/walks";

std::vector<std::string> keyOrderNames() {
    std::vector<std::string> names;
    for (const KoruJoint& joint : KoruJoints)
        names.emplace_back(joint.usbName);
    return names;
}

void checkPoses(const std::vector<ImportedPose>& poses, const std::vector<std::string>& names,
                std::size_t size) {
    if (poses.size() > size / 2 + 1)
        __builtin_trap();
    for (const ImportedPose& pose : poses) {
        if (pose.path.rfind(Folder + "/Pse/", 0) != 0 ||
            pose.storedPath.rfind("\\walks\\Pse\\", 0) != 0)
            __builtin_trap();
        for (const PoseReadOptions& options :
             {InteractivePoseReading, AddPosePoseReading, ExportPoseReading}) {
            const PoseFile read = readPose(pose.text, options);
            if (read.stop != PoseStop::Complete || read.header != PoseHeader::Version12 ||
                !read.hasFullBody() || read.declaredCount != static_cast<int>(names.size()) ||
                read.entries.size() != names.size())
                __builtin_trap();
            for (std::size_t i = 0; i < names.size(); ++i)
                if (read.entries[i].name != names[i] || !std::isfinite(read.entries[i].degrees))
                    __builtin_trap();
        }
    }
    const KfmFile keyframes = readKfm(importKeyframeText(poses, poses.size()));
    if (!keyframes.countRead || keyframes.stop != KfmStop::Complete ||
        keyframes.keyframes.size() != poses.size())
        __builtin_trap();
    for (std::size_t i = 0; i < poses.size(); ++i)
        if (keyframes.keyframes[i].path != poses[i].storedPath)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::string> names = keyOrderNames();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view legs = input.substr(0, split);
    const std::string_view body =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    checkPoses(
        walkPoses(legs, split == std::string_view::npos ? nullptr : &body, Folder, "walk", names),
        names, size);
    checkPoses(jointDataPoses(input, Folder, "walk", names), names, size);
    return 0;
}
