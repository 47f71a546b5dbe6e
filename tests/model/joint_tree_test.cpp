// Building a small tree by hand: numbering, registration through plugs, module moves and the
// drawing walk.

#include "ModelFixture.h"
#include "model/rkShape.h"
#include "support/RecordingDrawTarget.h"

#include <string>
#include <vector>

namespace {

using Entry = RecordingPrompter::Entry;

// Constructing a node registers it: coordinates take pick numbers from 0 and parts take part
// numbers from 512, each in the order they are built.
TEST_F(ModelTest, CoordinatesCountFromZeroAndModulesFrom512InCreationOrder) {
    rkCoordinate a("a"), b("b");
    rkPart body("mainbody"), leg("LegA");
    EXPECT_EQ(a.pickNumber(), 0);
    EXPECT_EQ(b.pickNumber(), 1);
    EXPECT_EQ(body.partNumber(), 512);
    EXPECT_EQ(leg.partNumber(), 513);
    EXPECT_EQ(rkCoordinate::pickMap.at(1), &b);
    EXPECT_EQ(rkPart::partMap.at(513), &leg);
}

// A second node with the same USB name does not replace the first in usbMap, but both nodes keep
// their own pickNameMap entries.
TEST_F(ModelTest, AFirstRegistrationIsKept) {
    rkCoordinate first("first"), second("second");
    first.setUSBName("/r1/c1-Joint2:11");
    second.setUSBName("/r1/c1-Joint2:11");
    EXPECT_EQ(rkCoordinate::usbMap.at("/r1/c1-Joint2:11"), &first);
    EXPECT_EQ(rkCoordinate::pickNameMap.size(), 2u);
}

// Every destructor takes its node out of each registry it entered.
TEST_F(ModelTest, ANodeLeavesTheRegistriesWhenItGoes) {
    {
        rkCoordinate joint("joint");
        joint.setUSBName("/r1/c1-Joint2:11");
        rkPart part("LegA");
    }
    EXPECT_TRUE(rkCoordinate::usbMap.empty());
    EXPECT_TRUE(rkCoordinate::pickMap.empty());
    EXPECT_TRUE(rkCoordinate::pickNameMap.empty());
    EXPECT_TRUE(rkPart::partMap.empty());
}

// A receptor "/r2" with a two-joint leg plugged in through "plug3".
class PluggedLeg : public ModelTest {
protected:
    // Nothing is plugged yet. The joints' names are suffixes relative to plug3 and need the
    // receptor's "/r2" prefix before they can be registered.
    void SetUp() override {
        ModelTest::SetUp();
        receptor = std::make_unique<rkCoordinate>("receptor3");
        receptor->setUSBPrefix("/r2");
        leg = std::make_unique<rkPart>("LegBLF");
        leg->addPlug("plug3");
        upper = std::make_unique<rkCoordinate>("leg1");
        upper->setUSBName("plug3", "/c1-Joint2:21");
        lower = std::make_unique<rkCoordinate>("leg2");
        lower->setUSBName("plug3", "/c1/c2-Joint2:22");
        upper->addChild(lower.get());
        leg->addCoordinate(upper.get());
    }

    // Members are destroyed in reverse order, so lower goes first and receptor last.
    std::unique_ptr<rkCoordinate> receptor;
    std::unique_ptr<rkPart> leg;
    std::unique_ptr<rkCoordinate> upper;
    std::unique_ptr<rkCoordinate> lower;
};

TEST_F(PluggedLeg, LegJointsEnterTheRegistryOnlyWhenPlugged) {
    EXPECT_TRUE(rkCoordinate::usbMap.empty());
    receptor->plug(leg.get(), "plug3");
    // A full name is the receptor's prefix followed by the joint's suffix: "/r2" +
    // "/c1-Joint2:21". getUSBName keeps only the suffix, while pickNameMap holds the full name.
    EXPECT_EQ(rkCoordinate::usbMap.at("/r2/c1-Joint2:21"), upper.get());
    EXPECT_EQ(rkCoordinate::usbMap.at("/r2/c1/c2-Joint2:22"), lower.get());
    EXPECT_EQ(lower->getUSBName(), "/c1/c2-Joint2:22");
    EXPECT_EQ(rkCoordinate::pickNameMap.at(lower->pickNumber()), "/r2/c1/c2-Joint2:22");
    EXPECT_EQ(receptor->pluggedPart(), leg.get());
    EXPECT_EQ(leg->getPlug("plug3"), receptor.get());
    // A receptor is a node, not a joint.
    EXPECT_EQ(rkCoordinate::pickNameMap.count(receptor->pickNumber()), 0u);
    EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(PluggedLeg, ConnectingANodeWithAFullNameWarnsAndStillConnectsItsChildren) {
    rkCoordinate fixed("fixed");
    fixed.addChild(upper.get());
    leg->setPlug("plug3", receptor.get());
    fixed.connect(leg.get());
    ASSERT_EQ(prompter.entries.size(), 1u);
    // The warning text is compared exactly, including its two trailing spaces. Even after the
    // warning, leg1 is registered under the receptor's prefix.
    EXPECT_EQ(prompter.entries[0],
              (Entry{Entry::Message, "plug is no need  ", MessageIcon::Warning}));
    EXPECT_EQ(rkCoordinate::usbMap.count("/r2/c1-Joint2:21"), 1u);
}

TEST_F(PluggedLeg, UndeclaredPlugsAreRefusedByName) {
    leg->setPlug("plug9", receptor.get());
    EXPECT_EQ(leg->getPlug("plug7"), nullptr);
    // Both setPlug and getPlug warn about a plug name the part never declared, and getPlug then
    // returns nullptr.
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{"invalid set plug: plug9", "invalid get plug: plug7"}));
    EXPECT_EQ(prompter.entries[0].icon, MessageIcon::Warning);
    EXPECT_EQ(prompter.entries[1].icon, MessageIcon::Warning);
}

TEST_F(PluggedLeg, AJointWhosePlugIsNotDeclaredStaysUnregistered) {
    rkPart other("LegA");
    other.addPlug("plug1");
    receptor->plug(&other, "plug1");
    upper->connect(&other);
    EXPECT_TRUE(rkCoordinate::usbMap.empty());
    // The part declares only plug1, so the lookup of plug3 fails; the same warning appears twice
    // and neither joint is registered.
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{"invalid get plug: plug3", "invalid get plug: plug3"}));
}

TEST_F(PluggedLeg, MovingAModuleShiftsAndHighlightsItAndRelaxingHalvesXAndYOnly) {
    leg->createShape();
    leg->setOffset(0, 0, 0.5f);
    // movePart takes a part number; here it sets X and Y to (0.4, -0.2) from 0 and highlights the
    // shape. relaxParts(2) then gives 0.2 and -0.1, Z stays at 0.5, and relaxParts(0) leaves X
    // unchanged.
    rkPart::movePart(leg->partNumber(), 0.4f, -0.2f);
    EXPECT_FLOAT_EQ(leg->offsetX(), 0.4f);
    EXPECT_FLOAT_EQ(leg->offsetY(), -0.2f);
    EXPECT_TRUE(leg->shape()->isHighlighted());
    rkPart::relaxParts(2);
    EXPECT_FLOAT_EQ(leg->offsetX(), 0.2f);
    EXPECT_FLOAT_EQ(leg->offsetY(), -0.1f);
    EXPECT_FLOAT_EQ(leg->offsetZ(), 0.5f);
    rkPart::relaxParts(0);
    EXPECT_FLOAT_EQ(leg->offsetX(), 0.2f);
}

TEST_F(PluggedLeg, MovingAJointsNumberMovesNoModule) {
    // leg1's pick number, 1, is below 512, so no module matches it.
    rkPart::movePart(upper->pickNumber(), 1, 1);
    EXPECT_EQ(leg->offsetX(), 0.0f);
}

// As traced below, receptor rotation (180, 0, 90) becomes 180 about z and then 90 about y, and
// leg2's (0, 45, 0) becomes 45 about x. The joint angle is always drawn about -z, even when it is
// 0.
TEST_F(PluggedLeg, TheWalkPlacesTurnsNamesAndDrawsEachNodeInsideItsParent) {
    receptor->setRotation(180, 0, 90);
    upper->setTranslation(1, 2, 3);
    upper->createShape();
    lower->setRotation(0, 45, 0);
    leg->createShape();
    leg->setOffset(0.5f, 0, 0);
    receptor->plug(leg.get(), "plug3");
    // setMotor looks the joint up by its full registered name.
    rkCoordinate::setMotor("/r2/c1-Joint2:21", 30);

    RecordingDrawTarget target;
    receptor->draw(target, 0);
    const std::vector<std::string> expected = {
        "push", "translate 0 0 0", "rotate 180 0 0 1", "rotate 90 0 1 0", "pushName 0", "popName",
        // the plugged module
        "translate 0.5 0 0", "pushName 512", "shape", "popName",
        // leg1: translation (1, 2, 3) drawn as (2, 1, -3), then its joint angle about -z
        "push", "translate 2 1 -3", "rotate 30 0 0 -1", "pushName 1", "shape", "popName",
        // leg2 has no shape
        "push", "translate 0 0 0", "rotate 45 1 0 0", "rotate 0 0 0 -1", "pushName 2", "popName",
        "pop", "pop", "pop"};
    EXPECT_EQ(target.calls, expected);
    EXPECT_EQ(target.depth(), 1u);
    ASSERT_EQ(target.shapes.size(), 2u);
    // Each node pops its name before its children draw, so leg1's shape sees only its own pick
    // number.
    EXPECT_EQ(target.shapes[1].names, (std::vector<unsigned>{1}));
}

TEST_F(ModelTest, TheBodyDrawsWithItsLampsOnlyInMeshModes) {
    rkPart body("mainbody");
    body.createShape();
    rkPart leg("LegA");
    leg.createShape();
    // In model types 1 and 2 the body's shape is flagged, but in type 0 it is not; a leg's shape
    // is never flagged.
    for (int modelType : {0, 1, 2}) {
        RecordingDrawTarget target;
        body.draw(target, modelType);
        leg.draw(target, modelType);
        ASSERT_EQ(target.shapes.size(), 2u);
        EXPECT_EQ(target.shapes[0].body, modelType != 0) << modelType;
        EXPECT_FALSE(target.shapes[1].body);
    }
}

TEST_F(ModelTest, RootCoordinatesAreDrawnInByteOrderOfTheirNames) {
    rkPart body("mainbody");
    rkCoordinate tail("tail-tilt"), receptor("receptor1"), head("head1");
    body.addCoordinate(&tail);
    body.addCoordinate(&receptor);
    body.addCoordinate(&head);
    RecordingDrawTarget target;
    body.draw(target, 0);
    std::vector<std::string> names;
    for (const std::string& call : target.calls)
        if (call.rfind("pushName", 0) == 0)
            names.push_back(call);
    // head1 is pick 2, receptor1 pick 1, tail-tilt pick 0
    EXPECT_EQ(names,
              (std::vector<std::string>{"pushName 512", "pushName 2", "pushName 1", "pushName 0"}));
}

} // namespace
