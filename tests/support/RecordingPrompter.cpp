/*
 * Each prompter call appends an Entry. Questions and dialogs answer from the front of their
 * scripted queue, and fall back to No or to a cancel when that queue is empty. texts() filters the
 * entries back down to messages and questions, and clear() empties the logs.
 */
#include "RecordingPrompter.h"

void RecordingPrompter::message(const std::string& text, MessageIcon icon) {
    entries.push_back({Entry::Message, text, icon});
}

bool RecordingPrompter::ask(const std::string& text, MessageIcon icon) {
    entries.push_back({Entry::Question, text, icon});
    // With no scripted answer left, the question is still recorded and is answered No.
    if (answers.empty())
        return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::string> RecordingPrompter::chooseFile(const FileDialogOptions& options) {
    // For a file dialog the entry's text is the filter; the full options are kept in fileDialogs.
    entries.push_back({Entry::File, options.filter, MessageIcon::None});
    fileDialogs.push_back(options);
    if (files.empty())
        return std::nullopt;
    auto file = files.front();
    files.pop_front();
    return file;
}

std::optional<std::string> RecordingPrompter::chooseFolder(const std::string& title,
                                                           const std::string& startFolder) {
    entries.push_back({Entry::Folder, title, MessageIcon::None});
    folderStarts.push_back(startFolder);
    if (folders.empty())
        return std::nullopt;
    // A scripted nullopt cancels just as an empty queue does, but it uses up its place in the
    // queue.
    auto folder = folders.front();
    folders.pop_front();
    return folder;
}

std::vector<std::string> RecordingPrompter::texts() const {
    std::vector<std::string> result;
    for (const Entry& entry : entries)
        if (entry.kind == Entry::Message || entry.kind == Entry::Question)
            result.push_back(entry.text);
    return result;
}

void RecordingPrompter::clear() {
    // The scripted queues are left as they are, so answers queued before clear() still apply after
    // it.
    entries.clear();
    fileDialogs.clear();
    folderStarts.clear();
}
