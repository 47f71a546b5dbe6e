#include "content/ContentsControl.h"

#include "content/ContentsOwner.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"

#include <utility>

namespace {
// The keyframe motion a document starts with, when there is no document to ask.
const char* const DefaultKfmFileName = "tarvik.kfm";

// A dropped LED file drives every lamp: mode, face, back, live and ear, in this order.
constexpr std::uint32_t DroppedLedAgents[] = {0x3000, 0x3030, 0x3070, 0x3003, 0x3060};
} // namespace

ContentsControl::ContentsControl(SettingsStore& store, Prompter& prompter, ContentsOwner* owner)
    : store_(store), prompter_(prompter), owner_(owner), settings_(ContentsSettings::load(store)) {}

void ContentsControl::setLog(std::string text) {
    log_ = std::move(text);
    if (logChanged)
        logChanged();
}

void ContentsControl::appendLog(const std::string& lines) {
    setLog(log_ + lines);
}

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
    // A compilation that stops before the counts leaves the previous tables.
    if (result.tablesMade) {
        tables_ = std::move(result.tables);
        previewItems_ = previewChooserItems(tables_);
    }
}

std::uint32_t ContentsControl::GetCMAgentID(const std::string& name) {
    const std::optional<std::uint32_t> code = cmAgentCode(name);
    if (!code)
        prompter_.message(mwc_text::unknownAgent(name), MessageIcon::Stop);
    return code.value_or(0);
}

void ContentsControl::OnMakeFilesButton() {
    std::string log = "Making...\r\n";
    // The preview's sound stops here once the preview plays one.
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
    const Archive archives[] = {{MtnContent, 1, "netmtn.vda... "},
                                {SoundContent, 2, "netaudio.vda... "},
                                {LedContent, 4, "netled.vda... "}};
    for (const Archive& archive : archives) {
        if (!settings_.make[archive.content])
            continue;
        log += archive.log;
        if (makeVda)
            makeVda(archive.kind, log);
    }
    log += "\r\ndone.";
    setLog(std::move(log));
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

void ContentsControl::SetDroppedSound(const std::string& path) {
    soundPath_ = path;
    soundLoaded_ = 1;
    droppedSound_ = 1;
    droppedMediaLog();
}

void ContentsControl::SetDroppedLed(const std::string& path) {
    ledSlots_.clear();
    for (std::uint32_t agent : DroppedLedAgents)
        ledSlots_.push_back({path, 1, agent});
    droppedLed_ = 1;
    droppedMediaLog();
}

void ContentsControl::ShowMidiDropTarget(bool led) {
    setLog(led ? "Dropped .mid File For LED Data" : "Dropped .mid File For Sound Data");
}

void ContentsControl::droppedMediaLog() {
    std::string log;
    if (droppedSound_)
        log += "Sound : " + fileNameOf(soundPath_) + "\r\n";
    if (droppedLed_ && !ledSlots_.empty())
        log += "LED   : " + fileNameOf(ledSlots_.front().file) + "\r\n";
    setLog(std::move(log));
}

std::string ContentsControl::mwcClipboardText() const {
    std::string kfm = owner_ ? owner_->kfmFileName() : std::string();
    if (kfm.empty())
        kfm = DefaultKfmFileName;
    const std::string noFile;
    return ::mwcClipboardText(kfm, droppedSound_ ? soundPath_ : noFile,
                              droppedLed_ && !ledSlots_.empty() ? ledSlots_.front().file : noFile);
}
