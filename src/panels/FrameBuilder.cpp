#include "panels/FrameBuilder.h"

#include "model/JointAccess.h"
#include "panels/FrameTableWriter.h"
#include "panels/InterpolationKernel.h"
#include "panels/KeyframeList.h"

FrameBuilder::FrameBuilder(KeyframeList& list, JointAccess& joints, PoseSource& poses,
                           Prompter& prompter, std::array<BodyFrame, MaxFrames>& body)
    : list_(list), joints_(joints), poses_(poses), prompter_(prompter), body_(body) {}

FrameBuildResult FrameBuilder::build(InterpolationKernel& kernel) {
    FrameBuildResult result;
    FrameTableWriter tables(joints_, body_);
    KeyframePoseWalk walk(list_, joints_, poses_, prompter_);
    walk.setFrameHook(setFrame_);
    kernel.start();
    BodySpan body;
    std::vector<float> frames;

    const PairWalkResult walked = walk.walk([&](const KeyframePair& pair) {
        kernel.body(pair, body);
        tables.writeBody(pair.firstFrame, body);
        // Joints: from the value the earlier pose left at the pair's first frame to the later
        // pose's value.
        for (const PoseEntry& entry : pair.later.entries) {
            const float from = joints_.getMotor(entry.name);
            if (result.speedCheckPassed && checkSpeed_ &&
                !checkSpeed_(linearStep(from, entry.degrees, pair.steps), entry.name, pair.index))
                result.speedCheckPassed = false;
            kernel.joint(pair, from, entry.degrees, joints_.isTwoState(entry.name), frames);
            tables.writeJoint(entry.name, pair.firstFrame, frames);
        }
    });

    static_cast<PairWalkResult&>(result) = walked;
    if (walked.completed)
        list_.setLastFrameIndex(walked.lastFrameIndex);
    return result;
}

FrameBuildResult FrameBuilder::rebuildFrames() {
    LinearKernel linear;
    return build(linear);
}
