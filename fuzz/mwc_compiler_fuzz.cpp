// Any text given to the content compiler ends in a result whose tables and bytes keep the
// limits the robot's file sets, never outside the input.
#include "content/MwcFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const MwcCompilation result =
        compileMwcText(std::string_view(reinterpret_cast<const char*>(data), size));
    const MwcTables& tables = result.tables;
    if (tables.commands.size() > tables.declaredCommands || tables.entries.size() > size ||
        tables.commands.size() > size)
        __builtin_trap();
    // The header alone, the header with the counts, or the counts followed by the chunks.
    const std::size_t head = result.bytes.size() < 16 ? result.bytes.size() : 16;
    if (head != 0 && head != 8 && head != 16)
        __builtin_trap();
    if (head < 16 && (!tables.entries.empty() || result.complete()))
        __builtin_trap();
    std::size_t expectedBytes = head + 12 * tables.entries.size();
    long long first = 0;
    for (const MwcIdEntry& entry : tables.entries) {
        if (entry.commandCount < 0 || entry.firstCommand != first)
            __builtin_trap();
        first += entry.commandCount;
    }
    for (const CMAgentCommand& command : tables.commands) {
        if (command.agent.size() > MaxCMAgentNameLength ||
            command.file.size() > MaxCMAgentNameLength)
            __builtin_trap();
        expectedBytes += 25 + command.file.size();
    }
    if (result.bytes.size() != expectedBytes)
        __builtin_trap();
    if (result.complete() && tables.entries.size() != tables.declaredEntries)
        __builtin_trap();
    return 0;
}
