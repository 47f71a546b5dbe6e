/*
 * Packs every file of one content kind found under a folder into its archive, written through a
 * temporary file beside the final one. The scan walks the folder and its subfolders depth-first in
 * name order and collects the matching files, leaving out names that are too long or already seen.
 * The builder then opens each file to measure it, and streams the data past a table whose size is
 * fixed by the file count. It writes the table last. A file that fails during the copy restarts
 * the write without that file. The report records the outcome and the counts.
 */
#include "content/VdaBuilder.h"

#include "platform/BlockCopy.h"
#include "platform/Paths.h"
#include "platform/SaveReport.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& name, std::string_view suffix) {
    return !suffix.empty() && name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string withoutLastExtension(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Entries of one folder in byte order of their names, so every run builds the same archive;
// nothing when the folder cannot be walked.
std::optional<std::vector<fs::directory_entry>> entriesInNameOrder(const fs::path& folder) {
    std::error_code error;
    // The error_code forms return failures as values rather than throwing.
    fs::directory_iterator it(folder, error);
    if (error)
        return std::nullopt;
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        // An error partway through keeps the entries read so far, sorted.
        if (error)
            break;
        entries.push_back(*it);
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.path().filename().native() < b.path().filename().native();
    });
    return entries;
}

} // namespace

VdaReport VdaBuilder::MakeVda(int kind, const std::string& sourceFolder) {
    // All per-run state is reset, so one builder can make several archives in turn.
    report_ = {};
    collected_.clear();
    names_.clear();

    kind_ = vdaKindInfo(kind);
    if (!kind_) {
        prompter_.message("Invalid Vda item", MessageIcon::Stop);
        report_.outcome = VdaOutcome::InvalidKind;
        return report_;
    }
    // Set before the scan, so the NoFolder and NoFile reports also carry the archive path.
    report_.archivePath = joinPath(sourceFolder, kind_->archiveName);

    const auto top = entriesInNameOrder(sourceFolder);
    if (sourceFolder.empty() || !top) {
        prompter_.message("NO file for making VDA", MessageIcon::Stop);
        report_.outcome = VdaOutcome::NoFolder;
        return report_;
    }
    for (const fs::directory_entry& entry : *top)
        scanEntry(entry);

    if (collected_.empty()) {
        prompter_.message(" No File for Vda", MessageIcon::Stop);
        report_.outcome = VdaOutcome::NoFile;
        return report_;
    }

    if (keepReadableFiles()) {
        // A file that fails while it is copied already has its slot in the table: the archive
        // is made again without it. Each round leaves one more file out, so the rounds end.
        while (const std::optional<std::size_t> failed = WriteVdaEntries())
            collected_.erase(collected_.begin() + static_cast<std::ptrdiff_t>(*failed));
    }
    collected_.clear();
    if (report_.outcome == VdaOutcome::Written && report_.duplicates)
        prompter_.message("Finished! but there are duplication file name.", MessageIcon::Warning);
    return report_;
}

void VdaBuilder::ScanVdaFolder(const fs::path& folder) {
    const auto entries = entriesInNameOrder(folder);
    if (!entries)
        return; // a subfolder that cannot be walked is passed by
    for (const fs::directory_entry& entry : *entries)
        scanEntry(entry);
}

void VdaBuilder::scanEntry(const fs::directory_entry& entry) {
    std::error_code error;
    // symlink_status does not follow links, so a link to a folder is not a directory here and is
    // never recursed into, and a link cannot lead the walk into a loop.
    const fs::file_status own = entry.symlink_status(error);
    if (error)
        return;
    if (fs::is_directory(own)) {
        ScanVdaFolder(entry.path());
        return;
    }
    // A link to a file packs the file; a link to a folder is not walked.
    const bool file =
        fs::is_symlink(own) ? fs::is_regular_file(entry.status(error)) : fs::is_regular_file(own);
    if (!file || error)
        return;
    const std::string name = entry.path().filename().string();
    // The match is case-sensitive, and endsWith is false for an empty suffix, so the motion kind's
    // empty second extension collects nothing.
    if (endsWith(name, kind_->extension) || endsWith(name, kind_->alsoCollected))
        collect(entry.path(), name);
}

void VdaBuilder::collect(const fs::path& path, const std::string& name) {
    if (name.size() > VdaMaxNameLength) {
        // The name field could not hold it; leaving it out keeps the count true.
        prompter_.message("VDA:File name too long, left out " + path.string(),
                          MessageIcon::Warning);
        ++report_.nameTooLong;
        return;
    }
    // Names are compared whole, extension included, across all subfolders; the walk's depth-first
    // name order decides which one is first.
    if (!names_.insert(name).second) {
        report_.duplicates = true; // the first file met under a name wins
        return;
    }
    collected_.push_back({path.string(), name});
}

bool VdaBuilder::keepReadableFiles() {
    std::vector<Collected> readable;
    std::uint64_t dataSize = 0;
    for (Collected& file : collected_) {
        CopySource source;
        // Each file is opened here only to measure it; a file that cannot be opened is reported,
        // counted and dropped before the table is sized.
        if (const std::error_code why = source.open(file.path, FileKind::ArchiveEntry)) {
            cannotOpen(file, why);
            continue;
        }
        dataSize += source.size();
        readable.push_back(std::move(file));
    }
    collected_ = std::move(readable);
    // Uses the sizes as measured now; a file that grows before its copy is caught in AddFileToVda.
    if (vdaFits(collected_.size(), dataSize))
        return true;
    tooMuchData();
    return false;
}

std::optional<std::size_t> VdaBuilder::WriteVdaEntries() {
    TemporaryBeside archive;
    if (const WriteResult created = archive.create(report_.archivePath); !created) {
        tellWritten(created);
        return std::nullopt;
    }
    std::FILE* out = archive.file();
    // The table follows the data it points to, so it is kept until the data is written.
    std::string table = vdaHeader(static_cast<std::uint32_t>(collected_.size()));
    // Data starts after the header and one entry per collected file, so the count must be final
    // before copying.
    std::uint64_t position = vdaDataStart(collected_.size());
    // A failure of the stream stays in it, and the commit reports it.
    bool streamFailed = ::fseeko(out, static_cast<off_t>(position), SEEK_SET) != 0;
    for (std::size_t i = 0; i < collected_.size() && !streamFailed; ++i) {
        switch (AddFileToVda(collected_[i], out, position, table)) {
        case Added::Copied:
            break;
        case Added::LeftOut:
            // Returns without committing, because dropping the file changes the header's count and
            // every later offset; the caller erases index i and writes again.
            return i;
        case Added::StreamFailed:
            streamFailed = true;
            break;
        case Added::TooMuch:
            // tooMuchData has already set the outcome to TooLarge; nothing is committed.
            return std::nullopt;
        }
    }
    // The header and table go last, at offset 0; after a stream failure they are skipped, and the
    // commit reports the failure.
    if (!streamFailed && ::fseeko(out, 0, SEEK_SET) == 0)
        std::fwrite(table.data(), 1, table.size(), out);
    // The entry count is recorded only when the commit succeeds.
    if (tellWritten(archive.commit()))
        report_.entries = collected_.size();
    return std::nullopt;
}

VdaBuilder::Added VdaBuilder::AddFileToVda(const Collected& file, std::FILE* archive,
                                           std::uint64_t& position, std::string& table) {
    CopySource source;
    if (const std::error_code why = source.open(file.path, FileKind::ArchiveEntry)) {
        cannotOpen(file, why);
        return Added::LeftOut;
    }
    // The copy may add at most the bytes that keep the archive's end within 32 bits of offset from
    // the current position.
    const CopySource::Copied copied = source.copyTo(archive, VdaMaxArchiveSize - position);
    if (copied.writeFailed)
        return Added::StreamFailed;
    if (isTooLarge(copied.readFailure)) {
        // It grew since it was measured: the rest no longer fits.
        tooMuchData();
        return Added::TooMuch;
    }
    if (copied.readFailure) {
        cannotOpen(file, copied.readFailure);
        return Added::LeftOut;
    }
    // A collected name ends in one of the kind's extensions, and each starts with a dot, so a dot
    // is found and vdaTagFor yields a tag.
    const std::size_t dot = file.name.find_last_of('.');
    table += vdaEntryBytes(*vdaTagFor(kind_->code, file.name.substr(dot)),
                           withoutLastExtension(file.name), static_cast<std::uint32_t>(position),
                           static_cast<std::uint32_t>(copied.bytes));
    // The entry and the next offset use the bytes actually copied, not the size measured earlier.
    position += copied.bytes;
    return Added::Copied;
}

void VdaBuilder::cannotOpen(const Collected& file, const std::error_code& why) {
    prompter_.message(
        unreadFileMessage(file.path, FileKind::ArchiveEntry, why, "VDA:Can't Open " + file.path),
        MessageIcon::Warning);
    // Counts files dropped both while measuring and while copying.
    ++report_.notOpened;
}

void VdaBuilder::tooMuchData() {
    prompter_.message("VDA:Too much data for one archive, not written " + report_.archivePath,
                      MessageIcon::Stop);
    report_.outcome = VdaOutcome::TooLarge;
}

bool VdaBuilder::tellWritten(const WriteResult& written) {
    if (tellWrite(prompter_, report_.archivePath, written, "VDA:Can't Write " + report_.archivePath,
                  MessageIcon::Stop))
        return true;
    // Only a failed write sets WriteFailed; a successful one leaves the outcome as it stands.
    report_.outcome = VdaOutcome::WriteFailed;
    return false;
}

VdaReport MakeVda(int kind, const ContentSettings& settings, Prompter& prompter) {
    const std::string noFolder;
    // A code that names no kind gets an empty folder, but the builder refuses the kind before it
    // looks at the folder.
    const std::string& folder = kind == VdaMotion  ? settings.mtnFolder
                                : kind == VdaSound ? settings.soundFolder
                                : kind == VdaLed   ? settings.ledFolder
                                                   : noFolder;
    VdaBuilder builder(prompter);
    return builder.MakeVda(kind, folder);
}
