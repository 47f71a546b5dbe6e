// The mesh set each node of the built robot draws, and the order of the head's children.
#include "ModelFixture.h"
#include "model/rkRobot.h"
#include "model/rkShape.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The model file is read from the data directory that the build passes in as TARVIK_DATA_DIR.
const std::string Shipped = std::string(TARVIK_DATA_DIR) + "/TAMBRELLO.dat";

class RobotModelIds : public ModelTest {};

// Walks usbMap, whose order matches the sorted joint table, and records each joint's mesh number.
// A joint without a shape records -1, so a missing shape fails the comparison instead of
// dereferencing null.
TEST_F(RobotModelIds, EveryJointDrawsItsOwnMeshSet) {
    rkRobot robot(prompter, Shipped);
    const std::vector<std::pair<std::string, int>> expected = {
        {"/r1/c1-Joint2:11", 12},          {"/r1/c1/c2-Joint2:12", 19},
        {"/r1/c1/c2/c3-Joint2:13", 1},     {"/r1/c1/c2/c3/c4-Joint2:14", 14},
        {"/r1/c1/c2/c3/e5-Joint4:15", 21}, {"/r1/c1/c2/c3/e6-Joint4:16", 20},
        {"/r2/c1-Joint2:21", 15},          {"/r2/c1/c2-Joint2:22", 2},
        {"/r2/c1/c2/c3-Joint2:23", 3},     {"/r3/c1-Joint2:31", 16},
        {"/r3/c1/c2-Joint2:32", 4},        {"/r3/c1/c2/c3-Joint2:33", 5},
        {"/r4/c1-Joint2:41", 17},          {"/r4/c1/c2-Joint2:42", 6},
        {"/r4/c1/c2/c3-Joint2:43", 7},     {"/r5/c1-Joint2:51", 18},
        {"/r5/c1/c2-Joint2:52", 8},        {"/r5/c1/c2/c3-Joint2:53", 9},
        {"/r6/c1-Joint2:61", 22},          {"/r6/c2-Joint2:62", 10}};
    std::vector<std::pair<std::string, int>> built;
    for (const auto& [name, joint] : rkCoordinate::usbMap)
        built.emplace_back(name, joint->shape() ? joint->shape()->cgModel() : -1);
    EXPECT_EQ(built, expected);

    // The body draws its own set; the leg modules' shapes have none.
    EXPECT_EQ(rkPart::partMap.at(512)->shape()->cgModel(), 11);
    for (int module : {513, 514, 515, 516})
        EXPECT_EQ(rkPart::partMap.at(module)->shape()->cgModel(), 0) << module;
}

// The head's children come back as the right ear (e6), the left ear (e5), then the mouth (c4).
// This is the reverse of the byte order of their names, so changing how children are attached
// changes this sequence.
TEST_F(RobotModelIds, TheHeadHoldsTheRightEarTheLeftEarThenTheMouth) {
    rkRobot robot(prompter, Shipped);
    std::vector<std::string> children;
    for (const rkCoordinate* child : rkCoordinate::usbMap.at("/r1/c1/c2/c3-Joint2:13")->children())
        children.push_back(child->getName() + " " + child->getUSBName());
    EXPECT_EQ(children, (std::vector<std::string>{"ear2 /r1/c1/c2/c3/e6-Joint4:16",
                                                  "ear1 /r1/c1/c2/c3/e5-Joint4:15",
                                                  "head4 /r1/c1/c2/c3/c4-Joint2:14"}));
}

} // namespace
