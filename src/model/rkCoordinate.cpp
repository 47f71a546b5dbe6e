/*
 * Implements the model nodes and the static registries that tie them together. Every node enters
 * pickMap_ on reset. A joint enters usbMap_ and pickNameMap_ once its full name is known. That
 * happens directly through setUSBName, or later when its module is plugged and connect prefixes
 * the receptor's name. The static setMotor, getMotor and loadFrame calls find joints through these
 * maps and act on each node's JointState. draw walks the tree recursively, wrapping each node in a
 * matrix push and pop and naming its shape with its pick number for picking.
 */
#include "model/rkCoordinate.h"

#include "model/DrawTarget.h"
#include "model/ModelMessages.h"
#include "model/Timelines.h"
#include "model/rkPart.h"
#include "model/rkShape.h"

#include <cmath>

namespace {

rkCoordinate* findPicked(int pickNumber) {
    const auto found = rkCoordinate::pickMap.find(pickNumber);
    return found == rkCoordinate::pickMap.end() ? nullptr : found->second;
}

// Every entry pointing at node is removed, not only the one under its current key, because reset
// can register the same node under a further pick number.
template <typename Map> void eraseEntriesOf(Map& map, const rkCoordinate* node) {
    std::erase_if(map, [node](const auto& entry) { return entry.second == node; });
}

} // namespace

rkCoordinate* rkCoordinate::findJoint(const std::string& usbName) {
    const auto found = usbMap_.find(usbName);
    return found == usbMap_.end() ? nullptr : found->second;
}

rkCoordinate::rkCoordinate(const std::string& name) : name_(name) {
    reset();
}

rkCoordinate::~rkCoordinate() {
    // The pick name is erased only while the number still maps to this node, so a number reissued
    // after clearRegistries keeps the other node's name.
    if (findPicked(pickNumber_) == this)
        pickNameMap_.erase(pickNumber_);
    eraseEntriesOf(pickMap_, this);
    eraseEntriesOf(usbMap_, this);
}

void rkCoordinate::reset() {
    for (int i = 0; i < 3; ++i) {
        translation_[i] = 0;
        rotation_[i] = 0;
    }
    pluggedPart_ = nullptr;
    shape_.reset();
    motorFlag_ = 0;
    needsPlug_ = 0;
    joint_ = JointState();
    children_.clear();
    // Pick numbers count up from 0 across all nodes until clearRegistries; for example, the third
    // node built gets 2.
    pickNumber_ = nextPickId_++;
    pickMap_.emplace(pickNumber_, this);
}

void rkCoordinate::setTranslation(float t1, float t2, float t3) {
    translation_[0] = t1;
    translation_[1] = t2;
    translation_[2] = t3;
}

void rkCoordinate::setRotation(float r1, float r2, float r3) {
    rotation_[0] = r1;
    rotation_[1] = r2;
    rotation_[2] = r3;
}

void rkCoordinate::createShape() {
    shape_ = std::make_unique<rkShape>();
}

void rkCoordinate::setBox(double a, double b, double c, double d, double e, double f) {
    if (shape_)
        shape_->setBox(a, b, c, d, e, f);
}

void rkCoordinate::setColor(float red, float green, float blue) {
    if (shape_)
        shape_->setColor(red, green, blue);
}

void rkCoordinate::setCGModel(int id) {
    if (shape_)
        shape_->setCGModel(id);
}

void rkCoordinate::addChild(rkCoordinate* child) {
    if (child)
        children_.push_back(child);
}

void rkCoordinate::registerAs(const std::string& fullName) {
    // emplace keeps the first node under a name, so a later duplicate leaves the earlier joint in
    // usbMap_.
    usbMap_.emplace(fullName, this);
    pickNameMap_.emplace(pickNumber_, fullName);
}

void rkCoordinate::setUSBName(const std::string& usbName) {
    usbName_ = usbName;
    motorFlag_ = 1;
    registerAs(usbName);
}

// Nothing is registered yet; connect does it once the plug's receptor supplies the prefix.
void rkCoordinate::setUSBName(const std::string& plugName, const std::string& relativeName) {
    usbName_ = relativeName;
    plugName_ = plugName;
    motorFlag_ = 1;
    needsPlug_ = 1;
}

void rkCoordinate::setUSBPrefix(const std::string& prefix) {
    usbName_ = prefix;
}

void rkCoordinate::setLimit(float lower, float upper) {
    joint_.limits.lower = lower;
    joint_.limits.upper = upper;
    joint_.limits.limited = true;
}

void rkCoordinate::setTwoState(float a, float b) {
    joint_.limits.stateA = a;
    joint_.limits.stateB = b;
    joint_.limits.twoState = true;
}

void rkCoordinate::plug(rkPart* part, const std::string& plugName) {
    if (!part)
        return;
    pluggedPart_ = part;
    part->setPlug(plugName, this);
    part->connectAll(this);
}

void rkCoordinate::connect(rkPart* part) {
    // The full name is the receptor's usbName_ (its prefix) followed by this node's relative name.
    // The children are connected either way.
    if (needsPlug_) {
        // An undeclared or unbound plug has already been reported by getPlug; the joint then
        // stays out of the registries rather than under a name without its receptor.
        const rkCoordinate* receptor = part ? part->getPlug(plugName_) : nullptr;
        if (receptor)
            registerAs(receptor->usbName_ + usbName_);
    } else {
        showModelMessage("plug is no need  ", MessageIcon::Warning);
    }
    for (rkCoordinate* child : children_)
        child->connect(part);
}

// The value is written at CurrentFrame. An unknown name goes to reportUnknownJoint, which tells
// it, gathers it or drops it.
void rkCoordinate::setMotor(const std::string& usbName, float value) {
    rkCoordinate* joint = findJoint(usbName);
    if (!joint) {
        reportUnknownJoint(usbName);
        return;
    }
    joint->joint_.set(value, CurrentFrame);
}

void rkCoordinate::setMotor(const std::string& usbName, float value, int frame) {
    rkCoordinate* joint = findJoint(usbName);
    // Unlike the two-argument form, an unknown name is not reported here.
    if (!joint || !isFrameInRange(frame))
        return;
    joint->joint_.set(value, frame);
}

float rkCoordinate::getMotor(const std::string& usbName) {
    const rkCoordinate* joint = findJoint(usbName);
    return joint ? joint->joint_.value : 0.0f;
}

int rkCoordinate::isTwoState(const std::string& usbName) {
    const rkCoordinate* joint = findJoint(usbName);
    return joint && joint->joint_.limits.twoState ? 1 : 0;
}

void rkCoordinate::loadFrame(int frame) {
    // Walks pickMap_, so every node, motor or not, loads the frame.
    for (auto& [pick, node] : pickMap_)
        node->joint_.load(frame);
}

void rkCoordinate::setValue(float value) {
    // NaN is ignored before the limit check, so it neither warns nor writes.
    if (std::isnan(value))
        return;
    // After the warning the value is still handed to set.
    if (joint_.limits.beyond(value))
        showModelMessage("the value is over limit", MessageIcon::Information);
    joint_.set(value, CurrentFrame);
}

void rkCoordinate::dragMotor(int pickNumber, float dx, float dy) {
    // Only positive pick numbers are looked up; anything else passes a null joint, along with the
    // pick number, to dragPicked.
    rkCoordinate* node = pickNumber > 0 ? findPicked(pickNumber) : nullptr;
    dragPicked(pickNumber, node ? &node->joint_ : nullptr, dx, dy, CurrentFrame);
}

void rkCoordinate::releaseMotor(int pickNumber) {
    rkCoordinate* node = pickNumber > 0 ? findPicked(pickNumber) : nullptr;
    releasePicked(pickNumber, node ? &node->joint_ : nullptr);
}

void rkCoordinate::draw(DrawTarget& target, int modelType) const {
    target.pushMatrix();
    // The file's axis order: its second component runs along x, its first along y.
    target.translate(translation_[1], translation_[0], -translation_[2]);
    // Rotations apply in z, x, y order after the translation, and zero angles are skipped. The
    // joint value turns about -z last, in the node's fully rotated frame.
    if (rotation_[0] != 0)
        target.rotate(rotation_[0], 0, 0, 1);
    if (rotation_[1] != 0)
        target.rotate(rotation_[1], 1, 0, 0);
    if (rotation_[2] != 0)
        target.rotate(rotation_[2], 0, 1, 0);
    if (motorFlag_)
        target.rotate(joint_.value, 0, 0, -1);
    // The pick name covers only this node's shape; children and the plugged module push their own
    // names.
    target.pushName(static_cast<unsigned>(pickNumber_));
    if (shape_)
        target.drawShape(*shape_);
    target.popName();
    for (const rkCoordinate* child : children_)
        child->draw(target, modelType);
    // The plugged module is drawn inside this node's matrix, after the children, so it follows the
    // joint's rotation. The popMatrix below also undoes the module's unsaved offset.
    if (pluggedPart_)
        pluggedPart_->draw(target, modelType);
    target.popMatrix();
}

// Only the maps are cleared; the nodes themselves are not deleted.
void rkCoordinate::clearRegistries() {
    usbMap_.clear();
    pickNameMap_.clear();
    pickMap_.clear();
    nextPickId_ = 0;
}
