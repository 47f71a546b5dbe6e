#pragma once
// Building one archive from a source folder: the walk collects the kind's files, each file is
// read and given its entry, and the archive is written whole into the source folder. The
// outcome is shown through the prompter; the caller writes its own log lines.

#include "content/ContentSettings.h"
#include "content/VdaArchive.h"
#include "platform/Prompter.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

enum class VdaOutcome {
    Written,
    InvalidKind, // "Invalid Vda item"
    NoFolder,    // "NO file for making VDA"
    NoFile,      // " No File for Vda": an old archive stays
    TooLarge,    // more than 32-bit offsets can reach
    NoMemory,    // the files or the archive made of them did not fit in memory
    WriteFailed, // the system's text, then ours
};

struct VdaReport {
    VdaOutcome outcome = VdaOutcome::Written;
    std::string archivePath;
    std::size_t entries = 0;     // in the archive written
    std::size_t notOpened = 0;   // files left out because they could not be read
    std::size_t nameTooLong = 0; // files left out at scan time
    bool duplicates = false;     // later files of a name met before were left out
};

class VdaBuilder {
public:
    explicit VdaBuilder(Prompter& prompter) : prompter_(prompter) {}

    VdaReport MakeVda(int kind, const std::string& sourceFolder);

private:
    struct Collected {
        std::string path;
        std::string name; // with its extension
    };

    // Visits a folder's entries in name order, a subfolder completely where it is met. Links
    // to folders are not followed.
    void ScanVdaFolder(const std::filesystem::path& folder);
    void scanEntry(const std::filesystem::directory_entry& entry);
    void collect(const std::filesystem::path& path, const std::string& name);
    // False when the data passed what one archive can hold.
    bool WriteVdaEntries();
    // The bytes taken, or -1 when the file cannot be read.
    long long AddFileToVda(const Collected& file);

    Prompter& prompter_;
    const VdaKindInfo* kind_ = nullptr;
    std::vector<Collected> collected_;
    std::unordered_set<std::string> names_;
    std::vector<VdaEntry> entries_;
    std::uint64_t dataSize_ = 0;
    VdaReport report_;
};

// The archive of one kind from its folder in the settings.
VdaReport MakeVda(int kind, const ContentSettings& settings, Prompter& prompter);
