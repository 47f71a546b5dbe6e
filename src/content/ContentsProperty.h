#pragma once
// The Contents Property dialog's logic without its window: the fields it edits, the rules
// that enable its boxes, and the choices of files and folders.

#include "content/ContentsControl.h"

#include <optional>
#include <string>
#include <string_view>

class Prompter;

inline constexpr int MaxMidiDelay = 10000;

class ContentsProperty {
public:
    explicit ContentsProperty(ContentsPropertyFields fields);

    const ContentsPropertyFields& fields() const { return fields_; }
    ContentSettings& settings() { return fields_.settings; }

    // "System" and "User" of the Motion, Sound and LED groups only where that group's copy is
    // ticked; their values stay when they are disabled.
    bool archiveKindEnabled(ContentKind kind) const;
    // "autoplay for MWCID" only while "autoload kfm" is ticked; unticking autoload clears it.
    bool autoplayEnabled() const { return fields_.settings.autoload != 0; }
    void setAutoload(bool on);
    void setAutoplay(bool on);

    // The edit's text as it changes: its leading digits, 0 when there are none.
    void midiDelayTextChanged(std::string_view text);
    // On OK: the refusal to show, or nothing when the text is a delay of 0 to 10000.
    static std::optional<std::string> midiDelayRefusal(std::string_view text);
    void setMidiDelay(int milliseconds) { fields_.midiDelay = milliseconds; }

    // "Set" of the MWC group: a ".cfg" file, starting in the current file's folder.
    bool chooseConfiguration(Prompter& prompter);
    // "Set" of the Motion, Sound or LED group: a folder, starting at the current one.
    bool chooseFolder(ContentKind kind, Prompter& prompter);

private:
    ContentsPropertyFields fields_;
};
