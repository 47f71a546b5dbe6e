#pragma once
// The Contents Control panel's logic without its window: the settings, the log and status
// texts every operation of the panel reports through, the content tables of the last
// compilation, the dropped media, "Make Files", "MS Copy" and the property command's outcome.

#include "content/ContentLog.h"
#include "content/ContentPreview.h"
#include "content/ContentSettings.h"
#include "content/LedReading.h"
#include "content/MsCopy.h"
#include "content/MwcFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ContentsOwner;
class Prompter;
class SettingsStore;
class SoundDevice;

// The property dialog's fields: the settings it edits and the view's MIDI delay.
struct ContentsPropertyFields {
    ContentSettings settings;
    int midiDelay = 0;
};

class ContentsControl {
public:
    // Reads the settings. `owner` may be null: the panel then works without a view; `sound`
    // too: the preview is then silent.
    ContentsControl(SettingsStore& store, Prompter& prompter, ContentsOwner* owner,
                    SoundDevice* sound = nullptr);

    const ContentSettings& settings() const { return settings_; }

    // --- Log and status ---
    ContentLog& log() { return log_; }
    const ContentLog& log() const { return log_; }
    const std::string& statusText() const { return status_; }
    void setStatus(std::string text);
    // Called after every change of the status text.
    std::function<void()> statusChanged;

    // --- Content ---
    // Compiles the configuration file; messages go to the prompter with the stop icon. Only a
    // whole compilation replaces the tables and the preview chooser's items, as only it
    // replaces the compiled file: a stopped one leaves them as they were.
    MwcCompilation CompileMwc(const std::string& configurationPath);
    // Called after every compilation: only then do the preview chooser's items change.
    std::function<void()> previewItemsChanged;
    // The agent's code; 0 after a message for a name not in the table.
    std::uint32_t GetCMAgentID(const std::string& name);
    const MwcTables& tables() const { return tables_; }
    const std::vector<std::string>& previewItems() const { return previewItems_; }
    int contentCompiled() const { return contentCompiled_; }

    // "Make Files": compiles and builds the archives the make choices name, then writes the
    // log once; the compiler's and the builder's failures are their own messages. A stopped
    // compilation ends it, with the file and the reason in the log; an archive not made is
    // said on its line, and the log then does not end in "done.".
    void OnMakeFilesButton();
    // "MS Copy": the chosen files onto the memory card, reported in the log. The window
    // disables its button around it.
    MsCopyOutcome OnMsCopyButton();

    // --- Enable rules ---
    bool makeFilesEnabled() const { return settings_.anyMake(); }
    bool msCopyEnabled() const { return settings_.anyCopy(); }

    // --- Settings the panel writes ---
    void setPreviewWithSoundAndLed(bool on);
    std::string GetIPAddress() const { return settings_.addressText(); }
    ContentsPropertyFields propertyFields() const;
    // The property dialog's OK: takes its values, hands the MIDI delay to the view and writes
    // the settings.
    void applyProperty(const ContentsPropertyFields& fields);

    // --- Preview and dropped media ---
    ContentPreview& preview() { return preview_; }
    const ContentPreview& preview() const { return preview_; }
    // The entry of the preview chooser's text, from the last compilation's tables.
    void PreviewMwcid(const std::string& text) {
        preview_.PreviewMwcid(text, tables_, contentCompiled_ != 0);
    }
    void SetDroppedSound(const std::string& path) { preview_.SetDroppedSound(path); }
    void SetDroppedLed(const std::string& path) { preview_.SetDroppedLed(path); }
    // The configuration text of the current motion and the dropped files.
    std::string mwcClipboardText() const;
    const std::string& soundPath() const { return preview_.soundPath(); }
    bool soundLoaded() const { return preview_.soundLoaded(); }
    const std::vector<LedSlot>& ledSlots() const { return preview_.ledSlots(); }
    // The view's key switched where a dropped ".mid" file goes: LED data or sound.
    void ShowMidiDropTarget(bool led) { preview_.ShowMidiDropTarget(led); }

private:
    SettingsStore& store_;
    Prompter& prompter_;
    ContentsOwner* owner_;
    ContentSettings settings_;

    ContentLog log_{"Please push \r\n[Make Files] button \r\nto make MWC information"};
    std::string status_ = "Disconnected";

    MwcTables tables_;
    std::vector<std::string> previewItems_;
    int contentCompiled_ = 0;

    // After the settings and the log, which it reads and writes.
    ContentPreview preview_;
};
