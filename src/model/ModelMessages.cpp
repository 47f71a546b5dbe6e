#include "model/ModelMessages.h"

#include "platform/TextFormat.h"

#include <algorithm>
#include <vector>

namespace {

Prompter* currentPrompter = nullptr;

// The different names a message lists, the first among them.
constexpr std::size_t ListedUnknownJoints = 5;

// The entries whose names were not found while a GatheredUnknownJoints lives.
struct UnknownJoints {
    int depth = 0;
    long long count = 0;
    std::vector<std::string> first; // the first few different names
    bool moreNames = false;         // other names beyond them
} gathering;

int untoldDepth = 0;

// The registry's own words for the first name, then how many entries there were, and the
// first few names.
std::string unknownJointsMessage(const UnknownJoints& unknown) {
    std::string text = "rkCoordinate::setMotor: Can't find USB Name: " + unknown.first.front();
    if (unknown.count == 1)
        return text;
    text += "\nIn all " + formatInt(unknown.count) +
            " entries name joints that the robot does not have (";
    for (std::size_t k = 0; k < unknown.first.size(); ++k)
        text += (k > 0 ? ", " : "") + unknown.first[k];
    if (unknown.moreNames)
        text += ", ...";
    return text + "); their values were not applied.";
}

void gather(UnknownJoints& unknown, const std::string& name) {
    ++unknown.count;
    if (std::find(unknown.first.begin(), unknown.first.end(), name) != unknown.first.end())
        return;
    if (unknown.first.size() < ListedUnknownJoints)
        unknown.first.push_back(name);
    else
        unknown.moreNames = true;
}

} // namespace

void setModelPrompter(Prompter* prompter) {
    currentPrompter = prompter;
}

Prompter* modelPrompter() {
    return currentPrompter;
}

void showModelMessage(const std::string& text, MessageIcon icon) {
    if (currentPrompter)
        currentPrompter->message(text, icon);
}

GatheredUnknownJoints::GatheredUnknownJoints() {
    ++gathering.depth;
}

GatheredUnknownJoints::~GatheredUnknownJoints() {
    if (--gathering.depth > 0 || gathering.count == 0)
        return;
    const std::string text = unknownJointsMessage(gathering);
    gathering = {};
    showModelMessage(text, MessageIcon::Information);
}

UntoldUnknownJoints::UntoldUnknownJoints() {
    ++untoldDepth;
}

UntoldUnknownJoints::~UntoldUnknownJoints() {
    --untoldDepth;
}

void reportUnknownJoint(const std::string& name) {
    if (untoldDepth > 0)
        return;
    if (gathering.depth > 0) {
        gather(gathering, name);
        return;
    }
    UnknownJoints one;
    gather(one, name);
    showModelMessage(unknownJointsMessage(one), MessageIcon::Information);
}
