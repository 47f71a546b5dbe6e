#pragma once
// What a command run on the document's behalf works with: the document, its questions, its
// settings and where it reads poses from. A command's class is made for one run.

class CTarvikDoc;
class PoseSource;
class Prompter;
class SettingsStore;

class DocumentTool {
public:
    DocumentTool(CTarvikDoc& doc, Prompter& prompter, SettingsStore& settings, PoseSource& poses)
        : doc_(doc), prompter_(prompter), settings_(settings), poses_(poses) {}

protected:
    CTarvikDoc& doc_;
    Prompter& prompter_;
    SettingsStore& settings_;
    PoseSource& poses_;
};
