#include "content/ContentsControl.h"

#include "content/ContentsOwner.h"
#include "content/VdaBuilder.h"
#include "platform/Prompter.h"

#include <utility>

namespace {
// The keyframe motion a document starts with, when there is no document to ask.
const char* const DefaultKfmFileName = "tarvik.kfm";
} // namespace

ContentsControl::ContentsControl(SettingsStore& store, Prompter& prompter, ContentsOwner* owner,
                                 SoundDevice* sound)
    : store_(store), prompter_(prompter), owner_(owner), settings_(ContentSettings::load(store)),
      preview_(settings_, prompter, log_, owner, sound) {}

void ContentsControl::setStatus(std::string text) {
    status_ = std::move(text);
    if (statusChanged)
        statusChanged();
}

void ContentsControl::CompileMwc(const std::string& configurationPath) {
    previewItems_.clear();
    MwcCompilation result = compileMwcFile(configurationPath);
    for (const std::string& message : result.messages)
        prompter_.message(message, MessageIcon::Stop);
    for (const std::string& warning : result.warnings)
        prompter_.message(warning, MessageIcon::Warning);
    // A compilation that stops before the counts leaves the previous tables.
    if (result.tablesMade) {
        tables_ = std::move(result.tables);
        previewItems_ = previewChooserItems(tables_);
    }
    if (previewItemsChanged)
        previewItemsChanged();
}

std::uint32_t ContentsControl::GetCMAgentID(const std::string& name) {
    const std::optional<std::uint32_t> code = cmAgentCode(name);
    if (!code)
        prompter_.message(mwc_text::unknownAgent(name), MessageIcon::Stop);
    return code.value_or(0);
}

void ContentsControl::OnMakeFilesButton() {
    std::string log = "Making...\r\n";
    // The window has stopped the preview's sound by now.
    if (settings_.make[MwcContent]) {
        log += "VRN-5.MWC...\r\n";
        CompileMwc(settings_.configurationPath);
        // Whatever the compiler reported: the preview works on what the tables hold.
        contentCompiled_ = 1;
    }
    struct Archive {
        ContentKind content;
        int kind; // the archive builder's
        const char* log;
    };
    const Archive archives[] = {{MtnContent, VdaMotion, "netmtn.vda... "},
                                {SoundContent, VdaSound, "netaudio.vda... "},
                                {LedContent, VdaLed, "netled.vda... "}};
    for (const Archive& archive : archives) {
        if (!settings_.make[archive.content])
            continue;
        log += archive.log;
        MakeVda(archive.kind, settings_, prompter_);
    }
    log += "\r\ndone.";
    log_.replace(std::move(log));
}

MsCopyOutcome ContentsControl::OnMsCopyButton() {
    return runMsCopy(settings_, log_, prompter_);
}

void ContentsControl::setPreviewWithSoundAndLed(bool on) {
    settings_.previewWithSoundAndLed = on ? 1 : 0;
    settings_.writePreviewWithSoundAndLed(store_);
}

ContentsPropertyFields ContentsControl::propertyFields() const {
    return {settings_, owner_ ? owner_->midiDelay() : 0};
}

void ContentsControl::applyProperty(const ContentsPropertyFields& fields) {
    const int previewWithSoundAndLed = settings_.previewWithSoundAndLed;
    settings_ = fields.settings;
    settings_.previewWithSoundAndLed = previewWithSoundAndLed;
    if (owner_)
        owner_->setMidiDelay(fields.midiDelay);
    settings_.writeProperty(store_);
}

std::string ContentsControl::mwcClipboardText() const {
    std::string kfm = owner_ ? owner_->kfmFileName() : std::string();
    if (kfm.empty())
        kfm = DefaultKfmFileName;
    const std::string noFile;
    const std::vector<LedSlot>& slots = preview_.ledSlots();
    return ::mwcClipboardText(kfm, preview_.droppedSound() ? preview_.soundPath() : noFile,
                              preview_.droppedLed() && !slots.empty() ? slots.front().path
                                                                      : noFile);
}
