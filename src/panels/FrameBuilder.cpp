/*
 * Runs the two frame builds over the keyframe list. The linear build walks the keyframe pairs
 * once: for each pair the kernel gives the body and each joint's frames, FrameTableWriter stores
 * them, and an optional check tests every joint step. The spline build walks the pairs once per
 * joint position, collecting knots and filling that joint from a natural spline, while the body
 * follows the linear kernel. Both copy the walk's outcome into the result and record on the list
 * the pose file that stopped the walk; the list's last frame index changes only after a completed
 * walk.
 */
#include "panels/FrameBuilder.h"

#include "model/JointAccess.h"
#include "model/KoruJoints.h"
#include "panels/FrameTableWriter.h"
#include "panels/InterpolationKernel.h"
#include "panels/KeyframeList.h"
#include "panels/NaturalSpline.h"

FrameBuilder::FrameBuilder(KeyframeList& list, JointAccess& joints, PoseSource& poses,
                           Prompter& prompter, std::array<BodyFrame, MaxFrames>& body)
    : list_(list), joints_(joints), poses_(poses), prompter_(prompter), body_(body) {}

FrameBuildResult FrameBuilder::build(InterpolationKernel& kernel) {
    FrameBuildResult result;
    FrameTableWriter tables(joints_, body_);
    KeyframePoseWalk walk(list_, joints_, poses_, prompter_);
    walk.setFrameHook(setFrame_);
    // Tells the kernel a build begins; the linear kernel forgets the body posture carried over
    // from its previous build.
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
            // Once a check fails, speedCheckPassed stays false and no later step is checked, so
            // the caller learns only of the first step that was too fast.
            if (result.speedCheckPassed && checkSpeed_ &&
                !checkSpeed_(linearStep(from, entry.degrees, pair.steps), entry.name, pair.index))
                result.speedCheckPassed = false;
            kernel.joint(pair, from, entry.degrees, joints_.isTwoState(entry.name), frames);
            tables.writeJoint(entry.name, pair.firstFrame, frames);
        }
    });

    // Assigns only the walk's part of the result, so speedCheckPassed keeps its value.
    static_cast<PairWalkResult&>(result) = walked;
    // Records on the list the pose file the walk could not open; unbuiltFramesMessage words it for
    // the user.
    list_.setBuildStop(walked.unopenedPose);
    // An incomplete walk leaves the list's last frame index as it was.
    if (walked.completed)
        list_.setLastFrameIndex(walked.lastFrameIndex);
    return result;
}

FrameBuildResult FrameBuilder::rebuildFrames() {
    LinearKernel linear;
    return build(linear);
}

namespace {

// Both poses of every pair: the header's version is not looked at, no header is reported, and
// the body line is read as six reals.
constexpr PoseReadOptions SplinePoseReading{0, PoseNumbers::Reals, false, false};
const PairReading SplinePairReading{SplinePoseReading, PoseHeaderMessages::Silent, false};

} // namespace

FrameBuildResult FrameBuilder::buildSpline(const JointDone& jointDone) {
    FrameBuildResult result;
    FrameTableWriter tables(joints_, body_);
    KeyframePoseWalk walk(list_, joints_, poses_, prompter_, SplinePairReading);
    // Twenty passes would read every pose file forty times; each is read once.
    walk.keepPoses();
    walk.setFrameHook(setFrame_);
    LinearKernel linear(SplinePoseReading);
    BodySpan body;
    std::vector<double> x;
    std::vector<double> y;

    for (int j = 0; j < KoruJointCount; ++j) {
        const std::size_t entry = static_cast<std::size_t>(j);
        // Each joint's pass restarts the carried body, so the body rows written on every pass
        // start from the same state.
        linear.start();
        x.clear();
        y.clear();
        std::string name;
        bool everyPoseHasIt = true;
        double lastX = 0;
        double lastY = 0;
        // x collects each pair's first frame and y the earlier pose's j-th value; keyframes at
        // frames 0, 5 and 15 give x = 0, 5 and, after the walk, 15.
        const PairWalkResult walked = walk.walk([&](const KeyframePair& pair) {
            linear.body(pair, body);
            // Only pairs whose two poses both brought body values are written; elsewhere the body
            // table keeps what it held.
            if (body.fromPoses)
                tables.writeBody(pair.firstFrame, body);
            if (pair.earlier.entries.size() <= entry || pair.later.entries.size() <= entry) {
                everyPoseHasIt = false;
                // Skips only this pair's knot; the cleared flag keeps the whole joint out of the
                // spline once the walk ends.
                return;
            }
            x.push_back(pair.firstFrame);
            y.push_back(pair.earlier.entries[entry].degrees);
            // The last pair that has the entry sets the name the spline values are written to.
            name = pair.earlier.entries[entry].name;
            lastX = pair.firstFrame + pair.steps;
            lastY = pair.later.entries[entry].degrees;
        });
        static_cast<PairWalkResult&>(result) = walked;
        list_.setBuildStop(walked.unopenedPose);
        // The list's last frame index stays untouched, and joints finished in earlier passes keep
        // their frames.
        if (!walked.completed)
            return result;
        if (everyPoseHasIt && !x.empty()) {
            // The later keyframe of the last pair closes the knots with its frame and its pose's
            // value.
            x.push_back(lastX);
            y.push_back(lastY);
            const NaturalSpline spline(static_cast<int>(x.size()) - 1, x.data(), y.data());
            // Stops before lastFrameIndex, so the last keyframe's frame keeps the value an earlier
            // build left there.
            for (int t = 0; t < walked.lastFrameIndex; ++t)
                joints_.setMotorAt(name, static_cast<float>(spline.value(t)), t);
        }
        if (jointDone)
            jointDone(j);
    }
    // Every pass walks the same pairs, so the frame index from the last pass serves for all of
    // them.
    list_.setLastFrameIndex(result.lastFrameIndex);
    return result;
}
