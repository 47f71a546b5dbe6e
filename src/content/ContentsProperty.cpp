/*
 * Edits a copy of the property fields, which the caller reads back through fields(). The
 * constructor and setAutoload keep one rule: autoplay is never set while autoload is off, and
 * setAutoplay does nothing then. The MIDI delay is tracked loosely while typing and checked
 * strictly by midiDelayRefusal on OK.
 */
#include "content/ContentsProperty.h"

#include "panels/DialogNumber.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"

#include <utility>

ContentsProperty::ContentsProperty(ContentsPropertyFields fields) : fields_(std::move(fields)) {
    // Clears a stored autoplay when autoload is off, so the dialog opens obeying its own rule.
    if (!fields_.settings.autoload)
        fields_.settings.autoplay = 0;
}

bool ContentsProperty::archiveKindEnabled(ContentKind kind) const {
    // MWC has no archive kind, so its group never enables.
    return kind != MwcContent && fields_.settings.copy[kind] != 0;
}

void ContentsProperty::setAutoload(bool on) {
    fields_.settings.autoload = on ? 1 : 0;
    if (!on)
        fields_.settings.autoplay = 0;
}

void ContentsProperty::setAutoplay(bool on) {
    if (autoplayEnabled())
        fields_.settings.autoplay = on ? 1 : 0;
}

// Stops at the first non-digit: "12ab" gives 12, while "-5" and "" give 0.
void ContentsProperty::midiDelayTextChanged(std::string_view text) {
    int value = 0;
    for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Past the largest valid delay the value is refused on OK anyway; keep it in range.
        if (value > MaxMidiDelay * 10)
            value = MaxMidiDelay * 10;
    }
    fields_.midiDelay = value;
}

std::optional<std::string> ContentsProperty::midiDelayRefusal(std::string_view text) {
    const std::optional<int> value = parseDialogInt(text);
    if (!value)
        return std::string(NotAnIntegerText);
    // Both bounds are inclusive: 0 and 10000 pass, 10001 is refused.
    if (*value < 0 || *value > MaxMidiDelay)
        return integerRangeText(0, MaxMidiDelay);
    return std::nullopt;
}

bool ContentsProperty::chooseConfiguration(Prompter& prompter) {
    const std::optional<std::string> chosen =
        prompter.chooseFile(openFileDialog("MWC CFG Files (*.cfg)|*.cfg|All Files (*.*)|*.*||",
                                           folderOf(fields_.settings.configurationPath)));
    // A cancelled chooser returns false and leaves the path unchanged.
    if (!chosen)
        return false;
    fields_.settings.configurationPath = *chosen;
    return true;
}

bool ContentsProperty::chooseFolder(ContentKind kind, Prompter& prompter) {
    // Indexed by ContentKind; the MwcContent entry is empty.
    const char* const titles[] = {"", "Set Mtn Folder", "Set Sound Folder", "Set LED Folder"};
    std::string& folder = fields_.settings.path(kind);
    const std::optional<std::string> chosen = prompter.chooseFolder(titles[kind], folder);
    if (!chosen)
        return false;
    folder = *chosen;
    return true;
}
