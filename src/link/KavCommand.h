#pragma once
// The command port: "CMDP" with up to six semantics records from the PC, "RDY " from the robot.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

struct SemanticsRecord {
    std::uint16_t serial = 0; // the panel's send counter, low 16 bits
    std::uint32_t value = 0;  // a content ID or a special command value
};

namespace kavcmd {

inline constexpr std::size_t RecordSize = 116;
inline constexpr std::size_t MaxRecords = 6;
inline constexpr std::size_t HeaderSize = 8;
inline constexpr std::size_t MaxMessageSize = HeaderSize + RecordSize * MaxRecords;
inline constexpr int TooManyRecords = -2;
inline constexpr int WrongTag = -1;

using MessageBuffer = std::array<std::uint8_t, MaxMessageSize>;

// The 116 bytes of one record: only serial and value vary, the robot reads the rest as sent.
void writeSemanticsRecord(const SemanticsRecord& record, std::uint8_t* out);

// The message's length, or TooManyRecords with nothing written.
int buildCommandMessage(std::span<const SemanticsRecord> records, MessageBuffer& out);

} // namespace kavcmd

// Collects the robot's 8-byte "RDY " messages. After a wrong tag nothing more is taken.
class ReadyReader {
public:
    enum class Status { NeedMore, Ready, WrongTag, Stopped };

    // Takes bytes up to the end of one message; `taken` says how many.
    Status feed(const std::uint8_t* data, std::size_t size, std::size_t& taken);
    std::uint32_t value() const { return value_; }
    // Bytes still missing from the current message; 0 once reading has ended.
    std::size_t wanted() const { return stopped_ ? 0 : buffer_.size() - filled_; }
    void reset();

private:
    std::array<std::uint8_t, 8> buffer_{};
    std::size_t filled_ = 0;
    std::uint32_t value_ = 0;
    bool stopped_ = false;
};
