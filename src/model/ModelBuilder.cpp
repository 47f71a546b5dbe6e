/*
 * Builds the robot's fixed joint tree from the description: a body part with four receptors, the
 * head chain, four leg modules plugged into those receptors, and the tail chain. Builder owns the
 * ModelTree being filled. part and coordinate put each node on the heap and keep it in the tree,
 * so the raw pointers they return stay valid as the vectors grow and after the tree is moved out.
 * Each joint takes its geometry and limits from the description entry at its table position and
 * its registered name from KoruJoints. Start values are applied only after the limits are set.
 */
#include "model/ModelBuilder.h"

#include "model/KoruJoints.h"
#include "model/rkCoordinate.h"
#include "model/rkPart.h"

#include <string>

namespace {

class Builder {
public:
    explicit Builder(const ModelDescription& description) : description_(description) {}

    rkPart* part(const std::string& name) {
        tree.parts.push_back(std::make_unique<rkPart>(name));
        return tree.parts.back().get();
    }

    rkCoordinate* coordinate(const std::string& name) {
        tree.coordinates.push_back(std::make_unique<rkCoordinate>(name));
        return tree.coordinates.back().get();
    }

    rkCoordinate* receptor(rkPart* body, const std::string& name, int legEntry, float r1, float r2,
                           float r3) {
        rkCoordinate* node = coordinate(name);
        node->setRotation(r1, r2, r3);
        node->setTranslation(0, 0, 0);
        // The prefix comes from the entry of the leg that will plug in here; for example,
        // KoruRightFrontLeg (12) gives "/r4".
        node->setUSBPrefix(std::string(KoruJoints[static_cast<std::size_t>(legEntry)].receptor));
        body->addCoordinate(node);
        return node;
    }

    // A joint set up from its entry up to its name; the caller adds limits and extras in the
    // order the start values need.
    rkCoordinate* joint(int entry, const std::string& name) {
        // The same index selects the description entry and the table row, so description position
        // p must describe table joint p. The reader enforces this by checking each locator in
        // table order.
        const PrmRecord& prm = description_[static_cast<std::size_t>(entry)];
        rkCoordinate* node = coordinate(name);
        node->setRotation(prm.rotation[0], prm.rotation[1], prm.rotation[2]);
        node->setTranslation(prm.translation[0], prm.translation[1], prm.translation[2]);
        node->createShape();
        node->setBox(prm.box[0], prm.box[1], prm.box[2], prm.box[3], prm.box[4], prm.box[5]);
        node->setColor(prm.color[0], prm.color[1], prm.color[2]);
        return node;
    }

    void limit(rkCoordinate* node, int entry) {
        const PrmRecord& prm = description_[static_cast<std::size_t>(entry)];
        // limit[0] is the lower bound and limit[1] the upper, as PrmRecord lists them.
        node->setLimit(prm.limit[0], prm.limit[1]);
    }

    // A head or tail joint under its full name; an ear made two-state.
    rkCoordinate* fullJoint(int entry, const std::string& name) {
        const KoruJoint& facts = KoruJoints[static_cast<std::size_t>(entry)];
        rkCoordinate* node = joint(entry, name);
        node->setUSBName(std::string(facts.usbName));
        limit(node, entry);
        // Only entries 4 and 5 (the ears) are two-state, with rest values 0 and 20.
        if (facts.twoState)
            node->setTwoState(EarStateA, EarStateB);
        return node;
    }

    // The start value through the joint's limits, into the current frame.
    static void start(rkCoordinate* node, int entry) {
        // This must follow limit(), which fullJoint already called, so the value is clamped by the
        // file's limits. The mouth's -3 and the tail tilt's 5 go through here.
        node->setValue(KoruJoints[static_cast<std::size_t>(entry)].startValue);
    }

    // A leg module with its three joints, from the table's entry of its J1 on.
    rkPart* leg(const std::string& moduleName, const std::string& plugName, int firstEntry,
                const std::string& thirdName, int cgHip, int cgUpper, int cgLower) {
        rkPart* module = part(moduleName);
        module->addPlug(plugName);
        module->createShape();
        // J1, J2 and J3 are the entries firstEntry, +1 and +2; for example, KoruLeftFrontLeg (6)
        // gives 6, 7 and 8.
        rkCoordinate* leg1 = legJoint(firstEntry, "leg1", plugName);
        leg1->setCGModel(cgHip);
        rkCoordinate* leg2 = legJoint(firstEntry + 1, "leg2", plugName);
        leg2->setCGModel(cgUpper);
        rkCoordinate* leg3 = legJoint(firstEntry + 2, thirdName, plugName);
        leg3->setCGModel(cgLower);
        leg2->addChild(leg3);
        leg1->addChild(leg2);
        module->addCoordinate(leg1);
        return module;
    }

    ModelTree tree;

private:
    rkCoordinate* legJoint(int entry, const std::string& name, const std::string& plugName) {
        rkCoordinate* node = joint(entry, name);
        // Entry 7, "/r2/c1/c2-Joint2:22" with receptor "/r2", gives "/c1/c2-Joint2:22". This is
        // stored with the plug name, and the "/r2" part is the prefix of the receptor the module
        // plugs into.
        node->setUSBName(plugName,
                         std::string(relativeNameOf(KoruJoints[static_cast<std::size_t>(entry)])));
        limit(node, entry);
        return node;
    }

    const ModelDescription& description_;
};

} // namespace

ModelTree buildRobotModel(const ModelDescription& description) {
    Builder build(description);

    rkPart* body = build.part("mainbody");
    body->createShape();
    body->setBox(1.05, 0.0, -0.4, 0.4, -0.98, 0.98);
    body->setColor(0.2f, 0.8f, 0.8f);
    body->setCGModel(11);
    build.tree.root = body;

    // Each receptor's prefix is the one its leg's joints are registered under.
    rkCoordinate* receptor1 = build.receptor(body, "receptor1", KoruRightFrontLeg, 0, 0, 0);
    rkCoordinate* receptor2 = build.receptor(body, "receptor2", KoruRightRearLeg, 180, 0, 180);
    rkCoordinate* receptor3 = build.receptor(body, "receptor3", KoruLeftFrontLeg, 180, 0, 0);
    rkCoordinate* receptor4 = build.receptor(body, "receptor4", KoruLeftRearLeg, 0, 0, 180);

    rkCoordinate* head1 = build.fullJoint(0, "head1");
    head1->setCGModel(12);
    rkCoordinate* head2 = build.fullJoint(1, "head2");
    head2->setCGModel(19);
    rkCoordinate* head3 = build.fullJoint(2, "head3");
    head3->setCGModel(1);
    rkCoordinate* mouth = build.fullJoint(KoruMouth, "head4");
    Builder::start(mouth, KoruMouth);
    mouth->setCGModel(14);
    rkCoordinate* ear1 = build.fullJoint(KoruLeftEar, "ear1");
    ear1->setCGModel(21);
    rkCoordinate* ear2 = build.fullJoint(KoruLeftEar + 1, "ear2");
    ear2->setCGModel(20);
    head3->addChild(ear2);
    head3->addChild(ear1);
    head3->addChild(mouth);
    head2->addChild(head3);
    head1->addChild(head2);
    body->addCoordinate(head1);

    // The two LegA modules are separate parts that share a name. The plug name given here must
    // match the one used in the receptor's plug call below ("plug3" only for LegBLF).
    rkPart* legBLF = build.leg("LegBLF", "plug3", KoruLeftFrontLeg, "leg3f", 15, 2, 3);
    rkPart* firstLegA = build.leg("LegA", "plug1", KoruLeftRearLeg, "leg3r", 16, 4, 5);
    rkPart* secondLegA = build.leg("LegA", "plug1", KoruRightFrontLeg, "leg3f", 17, 6, 7);
    rkPart* legB = build.leg("LegB", "plug1", KoruRightRearLeg, "leg3r", 18, 8, 9);

    rkCoordinate* tailTilt = build.fullJoint(KoruTailTilt, "tail-tilt");
    tailTilt->setCGModel(22);
    Builder::start(tailTilt, KoruTailTilt);
    // Registered under the table's name, not the model file's locator for it.
    rkCoordinate* tailPan = build.fullJoint(19, "tail-pan");
    tailPan->setCGModel(10);
    tailTilt->addChild(tailPan);
    body->addCoordinate(tailTilt);

    // Each receptor takes the leg built from the same table entry it took its prefix from:
    // receptor1 /r4 right front, receptor2 /r5 right rear, receptor3 /r2 left front, receptor4 /r3
    // left rear.
    receptor1->plug(secondLegA, "plug1");
    receptor4->plug(firstLegA, "plug1");
    receptor2->plug(legB, "plug1");
    receptor3->plug(legBLF, "plug3");

    // tree is a member, so returning it is not an implicit move. std::move is required because the
    // vectors of unique_ptr cannot be copied.
    return std::move(build.tree);
}
