/*
 * Builds the binary motion file in memory for one part of the robot. mtnBytes looks up the part's
 * layout and writes the fixed header, then three sections through the little-endian Bytes writer:
 * section 1 holds the names, section 2 the joint locators and section 3 the keyframe records.
 * Sections 1 and 2 work out their size before writing and are padded with zeros to it, so each
 * next section starts where the declared size says. Each record carries only the layout's run of
 * joints, taken from the full registry-ordered record.
 */
#include "motion/MtnFile.h"

#include "platform/Paths.h"

#include <algorithm>

namespace {

// Indexed by MtnPart's value, so the order must follow the enum's: All, Head, Legs, Tail, Mouth,
// Ears. Each part exports jointCount consecutive registry joints starting at firstJoint.
constexpr std::array<MtnLayout, 6> Layouts = {{
    {MtnPart::All, "a_", "KPL-4000", 2, 0, KoruJointCount},
    {MtnPart::Head, "h_", "KPL-4000_Head", 1, 0, 3},
    {MtnPart::Legs, "l_", "KPL-4000_Legs", 1, KoruLeftFrontLeg, 12},
    {MtnPart::Tail, "t_", "KPL-4000_Tail", 1, KoruTailTilt, 2},
    {MtnPart::Mouth, "m_", "KPL-4000_Mouth", 1, KoruMouth, 1},
    // The robot knows the ears' motions by the singular name.
    {MtnPart::Ears, "e_", "KPL-4000_Ear", 1, KoruLeftEar, 2},
}};

constexpr const char* Maker = "Tolq Corporation";
constexpr std::uint16_t FrameMillisecondsField = 16;

class Bytes {
public:
    void u8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    // Low byte first, and u32 writes its low half first, so 0x01020304 goes out as 04 03 02 01.
    void u16(std::uint16_t value) {
        u8(static_cast<std::uint8_t>(value));
        u8(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    // A negative angle goes out as its two's complement bits: -1 becomes ff ff ff ff.
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    // A length byte and the characters, without terminator; a text the byte cannot count is
    // cut at 255 characters.
    void text(std::string_view value) {
        value = value.substr(0, std::min<std::size_t>(value.size(), 255));
        u8(static_cast<std::uint8_t>(value.size()));
        bytes_.append(value);
    }
    void raw(std::string_view value) { bytes_.append(value); }
    void padTo(std::size_t size) {
        while (bytes_.size() < size)
            u8(0);
    }
    std::size_t size() const { return bytes_.size(); }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// The multiple of four at or above size: 41 gives 44, and 44 stays 44.
std::uint32_t roundUpTo4(std::size_t size) {
    return static_cast<std::uint32_t>((size + 3) / 4 * 4);
}

// Must count exactly what text() writes, the length byte included, or the precomputed section
// sizes would not match the bytes written.
std::size_t textSize(std::string_view value) {
    return 1 + std::min<std::size_t>(value.size(), 255);
}

} // namespace

// The position indexes the registry without a check, so it must lie within it.
std::string mtnJointLocator(int position) {
    return "PRM:" + std::string(KoruJoints[static_cast<std::size_t>(position)].usbName);
}

const MtnLayout& mtnLayout(MtnPart part) {
    return Layouts[static_cast<std::size_t>(part)];
}

std::string mtnBytes(MtnPart part, std::string_view kfmFileName,
                     const std::vector<MtnRecord>& records) {
    const MtnLayout& layout = mtnLayout(part);
    const std::string motionName = std::string(layout.prefix) + baseNameOf(kfmFileName);
    // The robot reads a 16-bit keyframe count.
    const std::size_t count = std::min<std::size_t>(records.size(), 0xffff);
    Bytes out;

    // The fixed header is 28 bytes, with the kind at offset 18 and the keyframe count at 20;
    // section 1 starts right after it.
    out.raw("VMTN");
    out.u32(0);
    out.u32(24);
    out.u32(4);
    out.u16(1);
    out.u16(layout.kind);
    out.u16(static_cast<std::uint16_t>(count));
    out.u16(FrameMillisecondsField);
    out.u32(0);

    const std::size_t section1At = out.size();
    // The 8 covers this section's own id and size words. For example, a six-character motion name,
    // the 16-character maker and an eight-character robot name give 8 + 7 + 17 + 9 = 41, rounded
    // up to 44, so three zero bytes follow.
    const std::uint32_t section1Size =
        roundUpTo4(8 + textSize(motionName) + textSize(Maker) + textSize(layout.robotName));
    out.u32(1);
    out.u32(section1Size);
    out.text(motionName);
    out.text(Maker);
    out.text(layout.robotName);
    out.padTo(section1At + section1Size);

    const std::size_t section2At = out.size();
    std::size_t locators = 0;
    for (int j = 0; j < layout.jointCount; ++j)
        locators += textSize(mtnJointLocator(layout.firstJoint + j));
    const std::uint32_t section2Size = roundUpTo4(8 + 2 + locators);
    out.u32(2);
    out.u32(section2Size);
    out.u16(static_cast<std::uint16_t>(layout.jointCount));
    for (int j = 0; j < layout.jointCount; ++j)
        out.text(mtnJointLocator(layout.firstJoint + j));
    out.padTo(section2At + section2Size);

    out.u32(3);
    // Each record is four words (frames, roll, pitch, yaw) plus one word per exported joint. Ten
    // keyframes of the three-joint head give 8 + 10 × 4 × 7 = 288.
    out.u32(static_cast<std::uint32_t>(8 + count * 4 * (4 + layout.jointCount)));
    for (std::size_t k = 0; k < count; ++k) {
        const MtnRecord& record = records[k];
        // The first record's frames are written as 0, whatever the record holds.
        out.u32(k == 0 ? 0 : record.frames);
        out.i32(record.roll);
        out.i32(record.pitch);
        out.i32(record.yaw);
        for (int j = 0; j < layout.jointCount; ++j)
            out.i32(record.joints[static_cast<std::size_t>(layout.firstJoint + j)]);
    }
    // A motion without keyframes has always ended with one zero word after the keyframe
    // section's header; kept so that such files keep their bytes.
    if (count == 0)
        out.u32(0);
    return out.take();
}
