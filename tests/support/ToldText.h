#pragma once
// What a reader told the user, as one text a table of cases can hold.

#include "support/RecordingPrompter.h"

#include <string>

// Every message and question, in order, joined by '|'.
inline std::string told(const RecordingPrompter& prompter) {
    std::string text;
    for (const std::string& line : prompter.texts())
        text += (text.empty() ? "" : "|") + line;
    return text;
}

// An expected text with each %s standing for the file's path.
inline std::string withPath(std::string text, const std::string& path) {
    for (std::size_t at = text.find("%s"); at != std::string::npos;
         at = text.find("%s", at + path.size()))
        text.replace(at, 2, path);
    return text;
}
