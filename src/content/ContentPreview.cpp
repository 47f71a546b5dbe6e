#include "content/ContentPreview.h"

#include "content/FolderSearch.h"
#include "content/PreviewHost.h"
#include "model/Timelines.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// A dropped LED file drives every lamp: mode, face, back, live and ear, in this order.
constexpr LedAgent DroppedLedAgents[] = {ModeLight, FaceLight, BackLight, LiveLight, EarLight};

// The kinds of agent, the high four bits of the code's low 16.
constexpr std::uint32_t AgentKindMask = 0xF000;
constexpr std::uint32_t MotionAgents = 0x1000;
constexpr std::uint32_t SoundAgents = 0x2000;
constexpr std::uint32_t LightAgents = 0x3000;

// A light command's first parameter is its repeat count; -1 stands for endless.
constexpr int EndlessInConfiguration = -1;

// The motion file a_walk has its keyframe motion in walk.kfm.
constexpr std::size_t MotionPrefixLength = 2;

// The leading number of the chooser's text, 0 when it has none.
std::int32_t mwcidOf(const std::string& text) {
    const std::optional<long long> number = scanInt(text);
    if (!number)
        return 0;
    return static_cast<std::int32_t>(
        std::clamp<long long>(*number, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

const char* lightLabel(int agentCode) {
    switch (agentCode) {
    case 0x3000:
        return "ModeLED";
    case 0x3030:
        return "FaceLED";
    case 0x3050:
        return "TailLED";
    case 0x3070:
        return "BackLED";
    case 0x3002:
        return "SpotLED";
    case 0x3060:
        return "EarLED";
    case 0x3020:
        return "MouthLED";
    case 0x3003:
        return "LiveLED";
    default:
        return "UnknownLED";
    }
}

ContentPreview::ContentPreview(const ContentSettings& settings, Prompter& prompter, ContentLog& log,
                               PreviewHost* host, SoundDevice* sound)
    : settings_(settings), prompter_(prompter), log_(log), host_(host), sound_(sound, prompter) {}

void ContentPreview::setMidiDelayMode(bool on) {
    if (host_)
        host_->SetMidiDelayMode(on);
}

void ContentPreview::PreviewMwcid(const std::string& text, const MwcTables& tables,
                                  bool contentCompiled) {
    if (!contentCompiled) {
        prompter_.message("Please Make MWC at first", MessageIcon::Stop);
        return;
    }
    const std::int32_t id = mwcidOf(text);
    motionFound_ = 0;
    soundLoaded_ = 0;
    ledSlots_.clear();
    setMidiDelayMode(false);

    const auto entry = std::find_if(tables.entries.begin(), tables.entries.end(),
                                    [id](const MwcIdEntry& e) { return e.MWCID == id; });
    if (entry == tables.entries.end()) {
        prompter_.message("Invalid MWCID", MessageIcon::Stop);
        log_.replace({});
        return;
    }

    std::string log;
    bool motionOpened = false;
    for (std::int32_t i = 0; i < entry->commandCount; ++i) {
        // A compilation that stopped early leaves entries whose commands were never stored.
        const std::int64_t index = std::int64_t(entry->firstCommand) + i;
        if (index < 0 || index >= std::int64_t(tables.commands.size()))
            break;
        const CMAgentCommand& command = tables.commands[std::size_t(index)];
        const std::uint32_t agent = cmAgentCode(command.agent).value_or(0);
        switch (agent & AgentKindMask) {
        case MotionAgents:
            if (!motionFound_)
                previewMotion(command, log, motionOpened);
            break;
        case SoundAgents:
            if (!soundLoaded_)
                previewSound(command, log);
            break;
        case LightAgents:
            if (ledSlots_.size() < std::size_t(MaxLedSlots))
                previewLight(command, agent, log);
            break;
        default:
            break;
        }
    }
    log_.replace(std::move(log));
    if (previewListed)
        previewListed();
    if (motionOpened && settings_.autoplay && host_)
        host_->OnPlay();
    droppedSound_ = 0;
    droppedLed_ = 0;
}

void ContentPreview::previewMotion(const CMAgentCommand& command, std::string& log,
                                   bool& motionOpened) {
    log += "Motion: " + command.file + ".mtn\r\n";
    motionFound_ = 1;
    // A name too short for its prefix names no keyframe motion.
    if (!settings_.autoload || command.file.size() < MotionPrefixLength)
        return;
    const std::string kfm = command.file.substr(MotionPrefixLength) + ".kfm";
    std::string path;
    if (!FindFileInFolder(settings_.mtnFolder, kfm, path, prompter_))
        return;
    if (host_) {
        host_->OpenKfmFile(path);
        motionOpened = true;
    }
}

std::optional<ContentPreview::FoundFile>
ContentPreview::findFile(const std::string& folder, const std::string& file,
                         const char* const (&extensions)[2]) {
    // Only what the search found is used: a name from the configuration never makes a path
    // of its own.
    FoundFile found;
    for (int i = 0; i < 2; ++i) {
        found.name = file + extensions[i];
        if (FindFileInFolder(folder, found.name, found.path, prompter_)) {
            found.second = i == 1;
            return found;
        }
    }
    prompter_.message("Can' find file " + joinPath(folder, file), MessageIcon::Stop);
    return std::nullopt;
}

void ContentPreview::previewSound(const CMAgentCommand& command, std::string& log) {
    const std::optional<FoundFile> found =
        findFile(settings_.soundFolder, command.file, {".mid", ".wav"});
    if (!found)
        return;
    // Kept as users know it: a found wave sound holds the motion's clock back, a MIDI one
    // does not (a dropped sound is the other way round).
    if (found->second)
        setMidiDelayMode(true);
    soundPath_ = found->path;
    log += "Sound : " + found->name + "\r\n";
    soundLoaded_ = 1;
}

void ContentPreview::previewLight(const CMAgentCommand& command, std::uint32_t agent,
                                  std::string& log) {
    const std::optional<FoundFile> found =
        findFile(settings_.ledFolder, command.file, {".led", ".mid"});
    if (!found)
        return;
    const int repeat = command.p1 == EndlessInConfiguration ? 0 : command.p1;
    ledSlots_.push_back({found->path, repeat, int(agent)});
    log += std::string(lightLabel(int(agent))) + ": " + found->name + "\r\n";
}

void ContentPreview::LoadLedPreview() {
    ::LoadLedPreview(ledSlots_, settings_.previewWithSoundAndLed != 0, LedTimeline, prompter_,
                     log_);
}

void ContentPreview::PlayPreviewSound(int frame) {
    if (!soundLoaded_ || !settings_.previewWithSoundAndLed)
        return;
    sound_.play(soundPath_, frame);
}

void ContentPreview::StopPreviewSound() {
    sound_.stop();
}

void ContentPreview::SetDroppedSound(const std::string& path) {
    soundPath_ = path;
    soundLoaded_ = 1;
    droppedSound_ = 1;
    droppedMediaLog();
    // A dropped MIDI sound holds the motion's clock back; a dropped wave does not.
    setMidiDelayMode(previewSoundKindOf(path) == PreviewSoundKind::Midi);
}

void ContentPreview::SetDroppedLed(const std::string& path) {
    ledSlots_.clear();
    // Each repeated once.
    for (LedAgent agent : DroppedLedAgents)
        ledSlots_.push_back({path, 1, agent});
    droppedLed_ = 1;
    droppedMediaLog();
}

void ContentPreview::droppedMediaLog() {
    std::string log;
    if (droppedSound_)
        log += "Sound : " + fileNameOf(soundPath_) + "\r\n";
    if (droppedLed_ && !ledSlots_.empty())
        log += "LED   : " + fileNameOf(ledSlots_.front().path) + "\r\n";
    log_.replace(std::move(log));
}

void ContentPreview::ShowMidiDropTarget(bool led) {
    log_.replace(led ? "Dropped .mid File For LED Data" : "Dropped .mid File For Sound Data");
}
