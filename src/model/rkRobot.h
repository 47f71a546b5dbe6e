#pragma once
// The robot as the view shows it: the joint tree read from the model description file and
// the body posture that places the whole robot in the scene.

#include "model/BodyPosture.h"
#include "model/ModelBuilder.h"

#include <string>
#include <string_view>

class DrawTarget;
class Prompter;
class rkPart;

class rkRobot {
public:
    // Reads the model description file at `modelFile` (see modelFilePath) and builds the
    // tree; failures are told through `prompter` and leave the robot without a tree.
    rkRobot(Prompter& prompter, const std::string& modelFile);
    // A robot without a tree, for a caller that loads it from text.
    explicit rkRobot(Prompter& prompter);
    // Takes the tree's nodes out of the registries.
    ~rkRobot();
    rkRobot(const rkRobot&) = delete;
    rkRobot& operator=(const rkRobot&) = delete;

    // Builds the tree when the whole file reads; a robot that has its tree keeps it.
    void Load(const std::string& modelFile);
    void LoadFromText(std::string_view text);

    // Multiplies the placement onto the target's current matrix and draws the tree.
    void ApplyPlacement(DrawTarget& target, int modelType) const;
    void SetBaseTurn(int flag) { baseTurn_ = flag; }
    int baseTurn() const { return baseTurn_; }

    rkPart* root() const { return tree_.root; }
    bool hasTree() const { return tree_.root != nullptr; }

    // The body posture: roll about -z, pitch about x, yaw about y; height, x and z lift and
    // move the whole robot.
    BodyPosture body;

private:
    void build(const ModelFileReadResult& read);

    Prompter& prompter_;
    ModelTree tree_;
    int baseTurn_ = 0;
};
