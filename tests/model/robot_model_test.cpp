// The built robot: its registries, numbering and start values, refusals that build nothing,
// and where the placement and the tree put the model's points.

#include "ModelFixture.h"
#include "model/KoruJoints.h"
#include "model/rkRobot.h"
#include "model/rkShape.h"
#include "support/RecordingDrawTarget.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Entry = RecordingPrompter::Entry;
using Point = std::array<double, 3>;

// The tests below edit this fixture's text by exact substring, so its "[Limit] -93 93" and
// "[Limit] -109 109" lines must stay present.
const std::string Shipped = std::string(TARVIK_DATA_DIR) + "/TAMBRELLO.dat";
const std::string Distinct = std::string(TARVIK_FIXTURE_DIR) + "/model_distinct_values.dat";

// Reads the whole file in binary mode so that LoadFromText receives it byte for byte. A file that
// fails to open yields an empty string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares each of the three axes within 1e-5 and labels any failure with the point's name and the
// axis.
void expectNear(const Point& actual, const Point& expected, const std::string& what = "") {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)],
                    1e-5)
            << what << " axis " << i;
}

class RobotModel : public ModelTest {};

// The registry's key order must equal the table's order. A clean load leaves no prompter entries,
// and front() is evaluated only to print a failure, so it is never called on an empty list.
TEST_F(RobotModel, TheRegistryListsTheTwentyJointsWithEachJointBeforeThoseBelowIt) {
    rkRobot robot(prompter, Shipped);
    ASSERT_TRUE(robot.hasTree());
    std::vector<std::string> expected;
    for (const KoruJoint& facts : KoruJoints)
        expected.emplace_back(facts.usbName);
    std::vector<std::string> keys;
    for (const auto& [name, joint] : rkCoordinate::usbMap)
        keys.push_back(name);
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(prompter.entries.empty()) << prompter.texts().front();
}

// Pick numbers run from 0 to 23 with no gap, in build order. The four receptors come first (0 to
// 3), then the head chain from 4 to 7, the ears at 8 and 9, the legs from 10, and the tail tilt
// and tail pan at 22 and 23.
TEST_F(RobotModel, NodesAreNumberedInTheOrderTheyAreBuilt) {
    rkRobot robot(prompter, Shipped);
    ASSERT_EQ(rkCoordinate::pickMap.size(), 24u);
    EXPECT_EQ(rkCoordinate::pickMap.begin()->first, 0);
    EXPECT_EQ(rkCoordinate::pickMap.rbegin()->first, 23);
    const std::vector<std::pair<int, std::string>> names = {
        {0, "receptor1"}, {3, "receptor4"},  {4, "head1"},    {7, "head4"},
        {8, "ear1"},      {9, "ear2"},       {10, "leg1"},    {12, "leg3f"},
        {15, "leg3r"},    {22, "tail-tilt"}, {23, "tail-pan"}};
    for (const auto& [pick, name] : names)
        EXPECT_EQ(rkCoordinate::pickMap.at(pick)->getName(), name) << pick;

    // Two modules share the name LegA, so only the number 513 to 516 tells the leg modules apart.
    // The robot's root is the body at 512.
    std::vector<std::pair<int, std::string>> modules;
    for (const auto& [number, part] : rkPart::partMap)
        modules.emplace_back(number, part->getName());
    EXPECT_EQ(
        modules,
        (std::vector<std::pair<int, std::string>>{
            {512, "mainbody"}, {513, "LegBLF"}, {514, "LegA"}, {515, "LegA"}, {516, "LegB"}}));
    EXPECT_EQ(robot.root(), rkPart::partMap.at(512));

    // Joints only; the receptors 0 to 3 have no name to show.
    EXPECT_EQ(rkCoordinate::pickNameMap.size(), 20u);
    EXPECT_EQ(rkCoordinate::pickNameMap.begin()->first, 4);
    EXPECT_EQ(rkCoordinate::pickNameMap.at(13), "/r3/c1-Joint2:31");
    EXPECT_EQ(rkCoordinate::pickNameMap.at(23), "/r6/c2-Joint2:62");
}

// Legs are numbered receptor by receptor, three each: r2 takes 10 to 12, r3 takes 13 to 15, r4
// takes 16 to 18 and r5 takes 19 to 21. usbMap keys stay the full names, while getUSBName returns
// the part below the receptor. The file's c1 locator for the tail pan is not a key.
TEST_F(RobotModel, LegJointsAreKnownByTheirReceptorsPrefix) {
    rkRobot robot(prompter, Shipped);
    const std::vector<std::pair<std::string, int>> legs = {{"/r4/c1-Joint2:41", 16},
                                                           {"/r3/c1/c2-Joint2:32", 14},
                                                           {"/r2/c1/c2/c3-Joint2:23", 12},
                                                           {"/r5/c1/c2/c3-Joint2:53", 21},
                                                           {"/r2/c1/c2-Joint2:22", 11}};
    for (const auto& [name, pick] : legs) {
        ASSERT_EQ(rkCoordinate::usbMap.count(name), 1u) << name;
        EXPECT_EQ(rkCoordinate::usbMap.at(name)->pickNumber(), pick) << name;
    }
    EXPECT_EQ(rkCoordinate::usbMap.at("/r2/c1/c2-Joint2:22")->getUSBName(), "/c1/c2-Joint2:22");
    EXPECT_EQ(rkCoordinate::usbMap.count("/r6/c1-Joint2:62"), 0u);
}

// Each field of the Distinct file's entry 10 reads back exactly on the leg2 node. The body still
// draws mesh 11 and the module mesh 0, the same numbers the shipped file gives.
TEST_F(RobotModel, TheEntriesGiveTheJointsTheirPlacesBoxesColoursAndLimits) {
    rkRobot robot(prompter, Distinct);
    const rkCoordinate* leg2 = rkCoordinate::usbMap.at("/r3/c1/c2-Joint2:32"); // entry 10
    EXPECT_EQ(leg2->rotation()[0], 10.0f);
    EXPECT_EQ(leg2->translation()[1], 10.25f);
    EXPECT_EQ(leg2->translation()[2], -10.0f);
    EXPECT_EQ(leg2->lowerLimit(), -100.0f);
    EXPECT_EQ(leg2->upperLimit(), 100.0f);
    ASSERT_NE(leg2->shape(), nullptr);
    EXPECT_EQ(leg2->shape()->box(), (std::array<double, 6>{-1, 1, -2, 2, -3, 3}));
    EXPECT_EQ(leg2->shape()->color(), (std::array<float, 4>{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_EQ(leg2->shape()->cgModel(), 4);

    const rkShape* body = robot.root()->shape();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->box(), (std::array<double, 6>{1.05, 0.0, -0.4, 0.4, -0.98, 0.98}));
    EXPECT_EQ(body->cgModel(), 11);
    EXPECT_EQ(rkPart::partMap.at(513)->shape()->cgModel(), 0);
}

// A table start value reaches both the motor value and frame 0 of the joint. isTwoState answers 1
// or 0 when given a registry name.
TEST_F(RobotModel, TheMouthAndTheTailStartOpenAndRaisedInTheFirstFrame) {
    rkRobot robot(prompter, Shipped);
    EXPECT_EQ(rkCoordinate::getMotor("/r1/c1/c2/c3/c4-Joint2:14"), -3.0f);
    EXPECT_EQ(rkCoordinate::getMotor("/r6/c1-Joint2:61"), 5.0f);
    EXPECT_EQ(rkCoordinate::usbMap.at("/r1/c1/c2/c3/c4-Joint2:14")->frameValue(0), -3.0f);
    EXPECT_EQ(rkCoordinate::usbMap.at("/r6/c1-Joint2:61")->frameValue(0), 5.0f);
    EXPECT_EQ(rkCoordinate::isTwoState("/r1/c1/c2/c3/e5-Joint4:15"), 1);
    EXPECT_EQ(rkCoordinate::isTwoState("/r1/c1/c2/c3/e6-Joint4:16"), 1);
    EXPECT_EQ(rkCoordinate::isTwoState("/r1/c1/c2/c3/c4-Joint2:14"), 0);
}

// Setting each ear to 20 and then 0 reads back unchanged, so the ear limits admit both states.
// Every joint's limits also include 0, and the empty prompter shows that the -3 and 5 start values
// raised no over-limit message.
TEST_F(RobotModel, TheShippedLimitsAdmitTheStartValuesAndTheEarStates) {
    rkRobot robot(prompter, Shipped);
    for (const std::string ear : {"/r1/c1/c2/c3/e5-Joint4:15", "/r1/c1/c2/c3/e6-Joint4:16"}) {
        rkCoordinate* joint = rkCoordinate::usbMap.at(ear);
        joint->setValue(20);
        EXPECT_EQ(joint->motorValue(), 20.0f);
        joint->setValue(0);
        EXPECT_EQ(joint->motorValue(), 0.0f);
    }
    for (const auto& [name, joint] : rkCoordinate::usbMap)
        EXPECT_TRUE(joint->lowerLimit() <= 0 && joint->upperLimit() >= 0) << name;
    EXPECT_TRUE(prompter.entries.empty());
}

// The mouth's limits become 0 to 30, so its -3 start value falls outside them. The tree is still
// built, one Information message is raised, and the motor is clamped to 0. If the searched line
// were absent, find would return npos and replace would throw std::out_of_range.
TEST_F(RobotModel, AStartValueOutsideTheFilesLimitIsToldAndClamped) {
    std::string text = fileText(Distinct);
    // The mouth's limits (entry 3) shut out -3.
    const std::string mouthLimit = "[Limit] -93 93";
    text.replace(text.find(mouthLimit), mouthLimit.size(), "[Limit] 0 30");
    rkRobot robot(prompter);
    robot.LoadFromText(text);
    ASSERT_TRUE(robot.hasTree());
    EXPECT_EQ(prompter.entries, (std::vector<Entry>{{Entry::Message, "the value is over limit",
                                                     MessageIcon::Information}}));
    EXPECT_EQ(rkCoordinate::getMotor("/r1/c1/c2/c3/c4-Joint2:14"), 0.0f);
}

// Cutting the upper bound from the last limit line makes the parse fail with a Warning. No node is
// left registered, and ApplyPlacement on the treeless robot draws nothing.
TEST_F(RobotModel, ARefusedFileBuildsNothing) {
    std::string text = fileText(Distinct);
    const std::string lastLimit = "[Limit] -109 109";
    text.replace(text.find(lastLimit), lastLimit.size(), "[Limit] -109");
    rkRobot robot(prompter);
    robot.LoadFromText(text);
    EXPECT_FALSE(robot.hasTree());
    EXPECT_EQ(prompter.entries, (std::vector<Entry>{{Entry::Message, "TAMBRELLO Limit LABEL Error",
                                                     MessageIcon::Warning}}));
    EXPECT_TRUE(rkCoordinate::usbMap.empty());
    EXPECT_TRUE(rkCoordinate::pickMap.empty());
    EXPECT_TRUE(rkPart::partMap.empty());

    RecordingDrawTarget target;
    robot.ApplyPlacement(target, 1);
    EXPECT_TRUE(target.shapes.empty());
}

// A missing file gives a Warning and no tree. Any later setMotor call then adds its own can't-find
// message as a second entry.
TEST_F(RobotModel, AMissingFileIsToldAndLeavesTheJointsUnknown) {
    rkRobot robot(prompter, std::string(TARVIK_FIXTURE_DIR) + "/absent/TAMBRELLO.dat");
    EXPECT_FALSE(robot.hasTree());
    rkCoordinate::setMotor("/r1/c1-Joint2:11", 1);
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{
                  "Can't open TAMBRELLO file",
                  "rkCoordinate::setMotor: Can't find USB Name: /r1/c1-Joint2:11"}));
    EXPECT_EQ(prompter.entries[0].icon, MessageIcon::Warning);
}

// Calling Load again on a robot that already has a tree leaves the root and all 24 pick numbers as
// they were.
TEST_F(RobotModel, ARobotKeepsItsFirstTree) {
    rkRobot robot(prompter, Shipped);
    rkPart* first = robot.root();
    robot.Load(Distinct);
    EXPECT_EQ(robot.root(), first);
    EXPECT_EQ(rkCoordinate::pickMap.size(), 24u);
}

// Destroying the robot empties all four registries and clears modelPrompter, so a robot built
// afterwards starts from empty registries.
TEST_F(RobotModel, TheRobotTakesItsNodesOutOfTheRegistriesWhenItGoes) {
    { rkRobot robot(prompter, Shipped); }
    EXPECT_TRUE(rkCoordinate::usbMap.empty());
    EXPECT_TRUE(rkCoordinate::pickMap.empty());
    EXPECT_TRUE(rkCoordinate::pickNameMap.empty());
    EXPECT_TRUE(rkPart::partMap.empty());
    EXPECT_EQ(modelPrompter(), nullptr);
}

// Even with no model loaded, placement emits a lift of 0.25 on y, a 130-degree turn about y, then
// roll, pitch and yaw rotations that are zero here. A turn of θ about y sends (1, 0, 0) to (cos θ,
// 0, -sin θ), which is about (-0.643, 0.25, -0.766) once the lift is added.
TEST_F(RobotModel, PlacementLiftsTheRobotAndTurnsItAboutTheVerticalAxis) {
    rkRobot robot(prompter);
    RecordingDrawTarget target;
    robot.ApplyPlacement(target, 0);
    EXPECT_EQ(target.calls,
              (std::vector<std::string>{"translate 0 0.25 0", "translate 0 0 0", "translate 0 0 0",
                                        "rotate 130 0 1 0", "rotate 0 0 0 -1", "rotate 0 1 0 0",
                                        "rotate 0 0 1 0"}));
    const double turn = 130 * std::numbers::pi / 180;
    expectNear(RecordingDrawTarget::apply(target.current(), {0, 0, 0}), {0, 0.25, 0});
    expectNear(RecordingDrawTarget::apply(target.current(), {1, 0, 0}),
               {std::cos(turn), 0.25, -std::sin(turn)});
}

TEST_F(RobotModel, WithTheBaseTurnOffThePostureAloneMovesTheRobot) {
    rkRobot robot(prompter);
    // SetBaseTurn(1) drops the 130-degree turn. The body fields are in thousandths: height 100
    // adds 0.1 to the 0.25 lift, and x 200 and z -300 move the robot to 0.2 and -0.3, giving an
    // origin of (0.2, 0.35, -0.3).
    robot.SetBaseTurn(1);
    robot.body.height = 100;
    robot.body.x = 200;
    robot.body.z = -300;
    robot.body.pitch = 90;
    RecordingDrawTarget pitched;
    robot.ApplyPlacement(pitched, 0);
    // Pitch 90 about x takes the model's up (0, 1, 0) to (0, 0, 1).
    expectNear(RecordingDrawTarget::apply(pitched.current(), {0, 1, 0}), {0.2, 0.35, 0.7});

    robot.body.pitch = 0;
    robot.body.roll = 90;
    RecordingDrawTarget rolled;
    robot.ApplyPlacement(rolled, 0);
    // Roll is about -z: x turns to -y.
    expectNear(RecordingDrawTarget::apply(rolled.current(), {1, 0, 0}), {0.2, 0.35 - 1, -0.3});

    robot.body.roll = 0;
    robot.body.yaw = 90;
    RecordingDrawTarget turned;
    robot.ApplyPlacement(turned, 0);
    expectNear(RecordingDrawTarget::apply(turned.current(), {1, 0, 0}), {0.2, 0.35, -0.3 - 1});
}

// The shipped model as designed: a body from y 0 to 1.05 with hips 0.2 up, 0.45 to each side
// and 0.75 to the front and back; legs hang straight, 0.7 to the knee and 0.7 below it, so at
// lift 0.25 a paw ends at 0.25 + 0.2 - 1.4 = -0.95, the ground's height. The robot faces -z.
TEST_F(RobotModel, TheShippedRobotStandsOnItsFourPawsWithItsHeadInFront) {
    // Without the base turn, world axes equal the model's axes. After placement the target's stack
    // is back at depth 1 with no unmatched pop, so every push made while walking the tree is
    // popped.
    rkRobot robot(prompter, Shipped);
    robot.SetBaseTurn(1);
    RecordingDrawTarget target;
    robot.ApplyPlacement(target, 0);
    EXPECT_EQ(target.depth(), 1u);
    EXPECT_EQ(target.unbalancedPops, 0);

    // Finds the recorded matrix of the joint's shape and maps a point given in that shape's frame.
    // A shape that was never drawn adds a failure and returns the origin.
    auto placed = [&](const std::string& joint, Point point) {
        const rkShape* shape = rkCoordinate::usbMap.at(joint)->shape();
        for (const auto& drawn : target.shapes)
            if (drawn.shape == shape)
                return RecordingDrawTarget::apply(drawn.matrix, point);
        ADD_FAILURE() << joint << " not drawn";
        return Point{};
    };
    // Right is +x for a robot facing -z.
    expectNear(placed("/r4/c1/c2/c3-Joint2:43", {0, 0.7, 0}), {0.45, -0.95, -0.75}, "right front");
    expectNear(placed("/r2/c1/c2/c3-Joint2:23", {0, 0.7, 0}), {-0.45, -0.95, -0.75}, "left front");
    expectNear(placed("/r3/c1/c2/c3-Joint2:33", {0, 0.7, 0}), {0.45, -0.95, 0.75}, "right rear");
    expectNear(placed("/r5/c1/c2/c3-Joint2:53", {0, 0.7, 0}), {-0.45, -0.95, 0.75}, "left rear");
    // Knees 0.7 below the hips.
    expectNear(placed("/r2/c1/c2/c3-Joint2:23", {0, 0, 0}), {-0.45, -0.25, -0.75}, "left knee");
    // The neck rises from the body's front top, 0.45 tall; the head reaches 0.75 forward.
    expectNear(placed("/r1/c1-Joint2:11", {0, 0, 0}), {0, 1.1, -0.8}, "neck");
    // The head's origin sits at y 1.61. Local -0.75 on x lands at z -0.8 - 0.75 = -1.55, so the
    // head's -x points forward.
    expectNear(placed("/r1/c1/c2/c3-Joint2:13", {0, 0, 0}), {0, 1.61, -0.8}, "head");
    expectNear(placed("/r1/c1/c2/c3-Joint2:13", {-0.75, 0, 0}), {0, 1.61, -1.55}, "nose");
    // The tail leaves the body's back top and points up and back.
    const Point tailEnd = placed("/r6/c2-Joint2:62", {0, 0.5, 0});
    EXPECT_GT(tailEnd[1], 1.1);
    EXPECT_GT(tailEnd[2], 0.95);
}

// Motor 90 on both front hips swings each leg straight forward. The paw at hip height 0.25 + 0.2 =
// 0.45 moves 1.4 along -z, so the same sign turns the left and right hips the same way.
TEST_F(RobotModel, APositiveHipAngleSwingsAFrontLegForwardOnBothSides) {
    rkRobot robot(prompter, Shipped);
    robot.SetBaseTurn(1);
    rkCoordinate::setMotor("/r2/c1-Joint2:21", 90);
    rkCoordinate::setMotor("/r4/c1-Joint2:41", 90);
    RecordingDrawTarget target;
    robot.ApplyPlacement(target, 0);
    for (const auto& drawn : target.shapes) {
        if (drawn.shape == rkCoordinate::usbMap.at("/r2/c1/c2/c3-Joint2:23")->shape())
            expectNear(RecordingDrawTarget::apply(drawn.matrix, {0, 0.7, 0}),
                       {-0.45, 0.45, -0.75 - 1.4}, "left");
        if (drawn.shape == rkCoordinate::usbMap.at("/r4/c1/c2/c3-Joint2:43")->shape())
            expectNear(RecordingDrawTarget::apply(drawn.matrix, {0, 0.7, 0}),
                       {0.45, 0.45, -0.75 - 1.4}, "right");
    }
}

// names.back() is the innermost pick name pushed for a shape. Values of 512 and above are part
// numbers and smaller ones are pick numbers, and each must resolve to the shape that was drawn.
// Mode 0 records the first shape with body false and mode 1 with body true.
TEST_F(RobotModel, EveryNodeWithAShapeIsDrawnOnceUnderItsOwnName) {
    rkRobot robot(prompter, Shipped);
    RecordingDrawTarget boxes;
    robot.ApplyPlacement(boxes, 0);
    // The body, four leg modules and twenty joints; receptors have no shape.
    ASSERT_EQ(boxes.shapes.size(), 25u);
    EXPECT_FALSE(boxes.shapes[0].body);
    for (const auto& drawn : boxes.shapes) {
        ASSERT_FALSE(drawn.names.empty());
        const unsigned name = drawn.names.back();
        const rkShape* own = name >= 512
                                 ? rkPart::partMap.at(static_cast<int>(name))->shape()
                                 : rkCoordinate::pickMap.at(static_cast<int>(name))->shape();
        EXPECT_EQ(drawn.shape, own) << name;
    }
    RecordingDrawTarget meshes;
    robot.ApplyPlacement(meshes, 1);
    ASSERT_EQ(meshes.shapes.size(), 25u);
    EXPECT_TRUE(meshes.shapes[0].body);
}

} // namespace
