/*
 * Builds the robot's joint tree once, from a model description file or from text, and draws it in
 * place. The constructor hands its prompter to the model code, and a failed read reaches the user
 * through it as a warning. The destructor empties the tree's coordinate and part lists and
 * withdraws the prompter only if it is still the one installed. ApplyPlacement stacks the body
 * moves and turns on the target before drawing from the root.
 */
#include "model/rkRobot.h"

#include "model/DrawTarget.h"
#include "model/ModelMessages.h"
#include "model/rkCoordinate.h"
#include "model/rkPart.h"

namespace {

// The robot stands on the floor with this lift, in scene metres, and faces the default eye
// at this turn about the vertical axis.
constexpr double Lift = 0.25;
constexpr double BaseTurnDegrees = 130;

} // namespace

rkRobot::rkRobot(Prompter& prompter) : prompter_(prompter) {
    setModelPrompter(&prompter_);
}

rkRobot::rkRobot(Prompter& prompter, const std::string& modelFile) : rkRobot(prompter) {
    Load(modelFile);
}

rkRobot::~rkRobot() {
    tree_.coordinates.clear();
    tree_.parts.clear();
    if (modelPrompter() == &prompter_)
        setModelPrompter(nullptr);
}

void rkRobot::Load(const std::string& modelFile) {
    if (hasTree())
        return;
    build(readModelDescriptionFile(modelFile));
}

void rkRobot::LoadFromText(std::string_view text) {
    if (hasTree())
        return;
    build(readModelDescription(text));
}

void rkRobot::build(const ModelFileReadResult& read) {
    if (!read.description) {
        prompter_.message(modelFileMessage(read.error), MessageIcon::Warning);
        return;
    }
    tree_ = buildRobotModel(*read.description);
}

void rkRobot::ApplyPlacement(DrawTarget& target, int modelType) const {
    // Body values are divided by 1000, so a height of 200 lifts the robot 0.2 + 0.25 = 0.45.
    target.translate(0, body.height / 1000.0 + Lift, 0);
    target.translate(body.x / 1000.0, 0, 0);
    target.translate(0, 0, body.z / 1000.0);
    if (baseTurn_ == 0)
        target.rotate(BaseTurnDegrees, 0, 1, 0);
    target.rotate(body.roll, 0, 0, -1);
    target.rotate(body.pitch, 1, 0, 0);
    target.rotate(body.yaw, 0, 1, 0);
    if (tree_.root)
        tree_.root->draw(target, modelType);
}
