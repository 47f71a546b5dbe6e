/*
 * Runs the panel's operations on its settings, log and status, and keeps the tables of the last
 * whole compilation for the preview. CompileMwc shows every message through the prompter and
 * replaces the tables and chooser items only when the compilation is complete. OnMakeFilesButton
 * compiles first when MWC is chosen, then builds each chosen archive, and writes the log once at
 * the end. The settings are loaded in the constructor before the preview is built from them, and
 * the property dialog's outcome comes back through applyProperty.
 */
#include "content/ContentsControl.h"

#include "content/ContentsOwner.h"
#include "content/VdaBuilder.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {
// The keyframe motion a document starts with, when there is no document to ask.
const char* const DefaultKfmFileName = "tarvik.kfm";
} // namespace

// preview_ keeps references to settings_ and log_, so both must be built first; the member order
// guarantees it. The owner doubles as the preview's host.
ContentsControl::ContentsControl(SettingsStore& store, Prompter& prompter, ContentsOwner* owner,
                                 SoundDevice* sound)
    : store_(store), prompter_(prompter), owner_(owner), settings_(ContentSettings::load(store)),
      preview_(settings_, prompter, log_, owner, sound) {}

// The callback is optional; an empty function is skipped.
void ContentsControl::setStatus(std::string text) {
    status_ = std::move(text);
    if (statusChanged)
        statusChanged();
}

MwcCompilation ContentsControl::CompileMwc(const std::string& configurationPath) {
    MwcCompilation result = compileMwcFile(configurationPath);
    for (const std::string& message : result.messages)
        prompter_.message(message, MessageIcon::Stop);
    for (const std::string& warning : result.warnings)
        prompter_.message(warning, MessageIcon::Warning);
    // A stopped compilation leaves tables_, previewItems_ and contentCompiled_ as they were, yet
    // previewItemsChanged below still fires.
    if (result.complete()) {
        tables_ = std::move(result.tables);
        previewItems_ = previewChooserItems(tables_);
        contentCompiled_ = 1;
    }
    if (previewItemsChanged)
        previewItemsChanged();
    return result;
}

// Returns 0 for a name cmAgentCode does not know, after a stop message.
std::uint32_t ContentsControl::GetCMAgentID(const std::string& name) {
    const std::optional<std::uint32_t> code = cmAgentCode(name);
    if (!code)
        prompter_.message(mwc_text::unknownAgent(name), MessageIcon::Stop);
    return code.value_or(0);
}

void ContentsControl::OnMakeFilesButton() {
    struct Archive {
        ContentKind content;
        int kind; // the archive builder's
        const char* log;
    };
    const Archive archives[] = {{MtnContent, VdaMotion, "netmtn.vda... "},
                                {SoundContent, VdaSound, "netaudio.vda... "},
                                {LedContent, VdaLed, "netled.vda... "}};
    // Yields the make choice of the archive's kind, nonzero meaning chosen; it serves both the
    // any_of test and the build loop.
    const auto chosen = [this](const Archive& archive) { return settings_.make[archive.content]; };
    std::string log = "Making...\r\n";
    // The window has stopped the preview's sound by now.
    if (settings_.make[MwcContent]) {
        log += "VRN-5.MWC...\r\n";
        const MwcCompilation compiled = CompileMwc(settings_.configurationPath);
        // Archives made now would go to the robot with a configuration that does not name them.
        if (!compiled.complete()) {
            log += mwcStopLine(compiled, settings_.configurationPath) + "\r\n";
            // The closing line says whether chosen archives were skipped as well: with Mtn ticked
            // it is the longer sentence.
            log += std::any_of(std::begin(archives), std::end(archives), chosen)
                       ? "VRN-5.MWC was not made, nor the archives."
                       : "VRN-5.MWC was not made.";
            log_.replace(std::move(log));
            return;
        }
    }
    // Every chosen archive is still tried after one fails; allMade only decides the closing line.
    bool allMade = true;
    for (const Archive& archive : archives) {
        if (!chosen(archive))
            continue;
        log += archive.log;
        // Any outcome but Written counts as not made; the builder shows its own message.
        if (MakeVda(archive.kind, settings_, prompter_).outcome != VdaOutcome::Written) {
            log += "not made; ";
            allMade = false;
        }
    }
    log += allMade ? "\r\ndone." : "\r\nNot every file was made.";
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
    // Without an owner the dialog shows a MIDI delay of 0.
    return {settings_, owner_ ? owner_->midiDelay() : 0};
}

void ContentsControl::applyProperty(const ContentsPropertyFields& fields) {
    // The check box owns previewWithSoundAndLed: its current value survives the dialog's settings,
    // and writeProperty does not store it.
    const int previewWithSoundAndLed = settings_.previewWithSoundAndLed;
    settings_ = fields.settings;
    settings_.previewWithSoundAndLed = previewWithSoundAndLed;
    if (owner_)
        owner_->setMidiDelay(fields.midiDelay);
    settings_.writeProperty(store_);
}

std::string ContentsControl::mwcClipboardText() const {
    // Falls back to the default motion name when there is no owner or the document has no motion.
    std::string kfm = owner_ ? owner_->kfmFileName() : std::string();
    if (kfm.empty())
        kfm = DefaultKfmFileName;
    const std::string noFile;
    const std::vector<LedSlot>& slots = preview_.ledSlots();
    // The sound path goes in only for a dropped sound, the first LED slot's path only for a
    // dropped LED file with at least one slot; otherwise an empty string.
    return ::mwcClipboardText(kfm, preview_.droppedSound() ? preview_.soundPath() : noFile,
                              preview_.droppedLed() && !slots.empty() ? slots.front().path
                                                                      : noFile);
}
