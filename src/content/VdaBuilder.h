#pragma once
// Building one archive from a source folder: the walk collects the kind's files, and each file
// is copied block by block into the archive, which is written whole into the source folder.
// Memory holds the list of files and their entries, never their bytes. The outcome is shown
// through the prompter; the caller writes its own log lines.

#include "content/ContentSettings.h"
#include "content/VdaArchive.h"
#include "platform/Prompter.h"
#include "platform/WholeFileWriting.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

enum class VdaOutcome {
    Written,
    InvalidKind, // "Invalid Vda item"
    NoFolder,    // "NO file for making VDA"
    NoFile,      // " No File for Vda": an old archive stays
    TooLarge,    // more than 32-bit offsets can reach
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
    // Leaves out, with a message, the files that cannot be opened; false, with a message,
    // when the rest is more than one archive can hold.
    bool keepReadableFiles();
    // The archive of the collected files; the index of a file that failed while it was
    // copied, which was told and must be left out, when the archive has to be made again
    // without it.
    std::optional<std::size_t> WriteVdaEntries();
    enum class Added {
        Copied,       // its bytes, and its entry in the table
        LeftOut,      // not read to its end: told
        StreamFailed, // the archive's stream failed, which its commit tells
        TooMuch,      // it grew past what the archive can hold: told
    };
    // Copies the file's bytes at `position`, which then follows them.
    Added AddFileToVda(const Collected& file, std::FILE* archive, std::uint64_t& position,
                       std::string& table);
    void cannotOpen(const Collected& file, const std::error_code& why);
    void tooMuchData();
    // True when the archive was written, after telling any warning; false after telling the
    // failure.
    bool tellWritten(const WriteResult& written);

    Prompter& prompter_;
    const VdaKindInfo* kind_ = nullptr;
    std::vector<Collected> collected_;
    std::unordered_set<std::string> names_;
    VdaReport report_;
};

// The archive of one kind from its folder in the settings.
VdaReport MakeVda(int kind, const ContentSettings& settings, Prompter& prompter);
