// Any file names in a content entry (from the input: one command a line, its first byte
// choosing a motion, sound or light agent, the rest the file's name) make the preview take
// only files that lie below their kind's folder: the keyframe motion below the Mtn folder, the
// sound below the Sound folder, the LED files below the LED folder, each by its own name.
#include "content/ContentLog.h"
#include "content/ContentPreview.h"
#include "content/PreviewHost.h"
#include "support/QuietPrompter.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

class RecordingHost : public PreviewHost {
public:
    void SetMidiDelayMode(bool) override {}
    void OpenKfmFile(const std::string& path) override { opened.push_back(path); }
    void OnPlay() override {}
    std::vector<std::string> opened;
};

void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// Removes the tree when the fuzzer ends.
struct TreeRemoval {
    fs::path root;
    ~TreeRemoval() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

// The three kind folders side by side, with files at several depths, a folder the search
// passes over, a link back up the tree and one to the folder of another kind.
ContentSettings makeTree() {
    const fs::path root =
        fs::temp_directory_path() / ("tarvik-preview-search-fuzz-" + std::to_string(::getpid()));
    static TreeRemoval removal{root};
    fs::remove_all(root);
    touch(root / "motions" / "walk.kfm");
    touch(root / "motions" / "sub" / "sit.kfm");
    touch(root / "motions" / "Pse" / "hidden.kfm");
    touch(root / "motions2" / "other.kfm");
    touch(root / "sounds" / "tune.mid");
    touch(root / "sounds" / "tune.wav");
    touch(root / "sounds" / "deep" / "er" / "bark.wav");
    touch(root / "leds" / "face.led");
    touch(root / "leds" / "more" / "tail.mid");
    touch(root / "secret.kfm");
    touch(root / "secret.mid");
    touch(root / "secret.led");
    fs::create_directory_symlink(".", root / "leds" / "loop");
    fs::create_directory_symlink("../sounds", root / "leds" / "sounds");
    ContentSettings settings;
    settings.mtnFolder = (root / "motions").string();
    settings.soundFolder = (root / "sounds").string();
    settings.ledFolder = (root / "leds").string();
    settings.autoload = 1;
    return settings;
}

// The path lies below the folder, names no step back up and ends in the name looked for.
bool takenFrom(const std::string& path, const std::string& folder, const std::string& name) {
    const std::string prefix = folder + "/";
    if (path.rfind(prefix, 0) != 0 || path.find("/../") != std::string::npos ||
        path.find("/./") != std::string::npos)
        return false;
    return fs::path(path).filename() == name && fs::is_regular_file(path);
}

bool takenWithEither(const std::string& path, const std::string& folder,
                     const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (takenFrom(path, folder, name))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ContentSettings settings = makeTree();
    static const char* const Agents[] = {"cmagentMOTIONPERFORMER", "cmagentSOUNDPERFORMER",
                                         "cmagentFACELIGHT"};
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    MwcTables tables;
    std::vector<std::string> motionNames, soundNames, ledNames;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty())
            continue;
        CMAgentCommand command;
        const int kind = static_cast<unsigned char>(line[0]) % 3;
        command.agent = Agents[kind];
        command.file = std::string(line.substr(1));
        if (kind == 0 && command.file.size() >= 2)
            motionNames.push_back(command.file.substr(2) + ".kfm");
        if (kind == 1) {
            soundNames.push_back(command.file + ".mid");
            soundNames.push_back(command.file + ".wav");
        }
        if (kind == 2) {
            ledNames.push_back(command.file + ".led");
            ledNames.push_back(command.file + ".mid");
        }
        tables.commands.push_back(std::move(command));
    }
    tables.entries.push_back({1, static_cast<std::int32_t>(tables.commands.size()), 0});

    QuietPrompter prompter;
    ContentLog log;
    RecordingHost host;
    ContentPreview preview(settings, prompter, log, &host, nullptr);
    preview.PreviewMwcid("1", tables, true);

    for (const std::string& path : host.opened)
        if (!takenWithEither(path, settings.mtnFolder, motionNames))
            __builtin_trap();
    if (preview.soundLoaded() &&
        !takenWithEither(preview.soundPath(), settings.soundFolder, soundNames))
        __builtin_trap();
    for (const LedSlot& slot : preview.ledSlots())
        if (!takenWithEither(slot.path, settings.ledFolder, ledNames))
            __builtin_trap();
    return 0;
}
