#pragma once
// The preview of one content entry and the media dropped on the main window: which motion,
// sound and LED files an entry names, found in the panel's folders; the sound played beside
// the motion and the LED files read into LedTimeline when Play starts.

#include "content/ContentLog.h"
#include "content/ContentSettings.h"
#include "content/LedReading.h"
#include "content/MwcFile.h"
#include "content/PreviewSound.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class PreviewHost;
class Prompter;
class SoundDevice;

// The log label of a light agent.
const char* lightLabel(int agentCode);

class ContentPreview {
public:
    // `host` may be null (a panel without a view), `sound` too (a silent preview).
    ContentPreview(const ContentSettings& settings, Prompter& prompter, ContentLog& log,
                   PreviewHost* host, SoundDevice* sound);

    // Previews the entry whose content ID the text starts with, from the tables of the last
    // compilation; refused while nothing was compiled.
    void PreviewMwcid(const std::string& text, const MwcTables& tables, bool contentCompiled);
    // Called once the entry's lines are in the log, before an autoplay starts: the panel
    // puts its command list back on its first item.
    std::function<void()> previewListed;

    // Play's first two steps, and the end of playback.
    void LoadLedPreview();
    void PlayPreviewSound(int frame);
    void StopPreviewSound();

    void SetDroppedSound(const std::string& path);
    void SetDroppedLed(const std::string& path);
    // The view's switch that sends dropped ".mid" files to LED data or to sound.
    void ShowMidiDropTarget(bool led);

    const std::string& soundPath() const { return soundPath_; }
    bool soundLoaded() const { return soundLoaded_ != 0; }
    const std::vector<LedSlot>& ledSlots() const { return ledSlots_; }
    bool droppedSound() const { return droppedSound_ != 0; }
    bool droppedLed() const { return droppedLed_ != 0; }
    bool motionFound() const { return motionFound_ != 0; }
    const PreviewSound& sound() const { return sound_; }

private:
    // The entry's commands: each appends its log line to `log` when its file is found.
    void previewMotion(const CMAgentCommand& command, std::string& log, bool& motionOpened);
    void previewSound(const CMAgentCommand& command, std::string& log);
    void previewLight(const CMAgentCommand& command, std::uint32_t agent, std::string& log);
    struct FoundFile {
        std::string name; // with the extension found
        std::string path;
        bool second = false; // found with the second extension
    };
    // The file with the first extension, else the second, below the folder; nothing after
    // "Can' find file" when neither is there.
    std::optional<FoundFile> findFile(const std::string& folder, const std::string& file,
                                      const char* const (&extensions)[2]);
    void droppedMediaLog();
    void setMidiDelayMode(bool on);

    const ContentSettings& settings_;
    Prompter& prompter_;
    ContentLog& log_;
    PreviewHost* host_;
    PreviewSound sound_;

    std::string soundPath_;
    int soundLoaded_ = 0;
    std::vector<LedSlot> ledSlots_;
    int motionFound_ = 0;
    int droppedSound_ = 0;
    int droppedLed_ = 0;
};
