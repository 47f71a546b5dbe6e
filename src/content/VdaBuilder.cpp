#include "content/VdaBuilder.h"

#include "content/LastError.h"
#include "platform/Paths.h"
#include "platform/SaveReport.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"

#include <algorithm>
#include <new>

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
    fs::directory_iterator it(folder, error);
    if (error)
        return std::nullopt;
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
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
    report_ = {};
    collected_.clear();
    names_.clear();
    entries_.clear();
    dataSize_ = 0;

    kind_ = vdaKindInfo(kind);
    if (!kind_) {
        prompter_.message("Invalid Vda item", MessageIcon::Stop);
        report_.outcome = VdaOutcome::InvalidKind;
        return report_;
    }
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

    bool fits = false;
    std::optional<std::string> bytes;
    try {
        fits = WriteVdaEntries();
        collected_.clear();
        if (fits)
            bytes = vdaBytes(entries_);
    } catch (const std::bad_alloc&) {
        // Ours: the files read so far, or the archive made of them, took all the memory.
        collected_.clear();
        entries_.clear();
        prompter_.message("VDA:Not enough memory to make " + report_.archivePath,
                          MessageIcon::Stop);
        report_.outcome = VdaOutcome::NoMemory;
        return report_;
    }
    if (!bytes) {
        prompter_.message("VDA:Too much data for one archive, not written " + report_.archivePath,
                          MessageIcon::Stop);
        report_.outcome = VdaOutcome::TooLarge;
        entries_.clear();
        return report_;
    }
    report_.entries = entries_.size();
    entries_.clear();

    const WriteResult written = writeFileWhole(report_.archivePath, *bytes);
    if (!tellWrite(prompter_, report_.archivePath, written,
                   "VDA:Can't Write " + report_.archivePath, MessageIcon::Stop)) {
        report_.outcome = VdaOutcome::WriteFailed;
        return report_;
    }
    if (report_.duplicates)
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
    if (!names_.insert(name).second) {
        report_.duplicates = true; // the first file met under a name wins
        return;
    }
    collected_.push_back({path.string(), name});
}

bool VdaBuilder::WriteVdaEntries() {
    entries_.reserve(collected_.size());
    for (const Collected& file : collected_) {
        if (AddFileToVda(file) < 0)
            continue;
        if (!vdaFits(entries_.size(), dataSize_))
            return false;
    }
    return true;
}

long long VdaBuilder::AddFileToVda(const Collected& file) {
    VdaEntry entry;
    if (const std::error_code why =
            readFileWholeWithReason(file.path, entry.data, FileKind::ArchiveEntry)) {
        prompter_.message(unreadFileMessage(file.path, FileKind::ArchiveEntry, why,
                                            "VDA:Can't Open " + file.path),
                          MessageIcon::Warning);
        ++report_.notOpened;
        return -1;
    }
    const std::size_t dot = file.name.find_last_of('.');
    entry.tag = *vdaTagFor(kind_->code, file.name.substr(dot));
    entry.name = withoutLastExtension(file.name);
    dataSize_ += entry.data.size();
    const long long size = static_cast<long long>(entry.data.size());
    entries_.push_back(std::move(entry));
    return size;
}

VdaReport MakeVda(int kind, const ContentSettings& settings, Prompter& prompter) {
    const std::string noFolder;
    const std::string& folder = kind == VdaMotion  ? settings.mtnFolder
                                : kind == VdaSound ? settings.soundFolder
                                : kind == VdaLed   ? settings.ledFolder
                                                   : noFolder;
    VdaBuilder builder(prompter);
    return builder.MakeVda(kind, folder);
}
