/*
 * Implements the robot modules and the static part registry. Each module holds its root
 * coordinates and named plugs. rkCoordinate::plug fills the module's plug entry, and connectAll
 * then runs connect on every root, which completes joint names against that receptor. movePart and
 * relaxParts change the drag offsets of modules reached through the registry. draw applies the
 * offset before drawing the shape and the roots.
 */
#include "model/rkPart.h"

#include "model/DrawTarget.h"
#include "model/ModelMessages.h"
#include "model/rkCoordinate.h"
#include "model/rkShape.h"

rkPart::rkPart(const std::string& name) : name_(name) {
    reset();
}

rkPart::~rkPart() {
    std::erase_if(partMap_, [this](const auto& entry) { return entry.second == this; });
}

void rkPart::reset() {
    roots_.clear();
    plugs_.clear();
    shape_.reset();
    // Numbers start at BodyPartNumber, so the first module built after clearRegistry gets the
    // number that draw treats as the body.
    partNumber_ = nextPartId_++;
    partMap_.emplace(partNumber_, this);
    offset_[0] = offset_[1] = offset_[2] = 0;
}

void rkPart::addCoordinate(rkCoordinate* coordinate) {
    // Keyed by the coordinate's name; a second root with the same name is not added.
    if (coordinate)
        roots_.emplace(coordinate->getName(), coordinate);
}

rkCoordinate* rkPart::getCoordinate(const std::string& name) const {
    const auto found = roots_.find(name);
    return found == roots_.end() ? nullptr : found->second;
}

void rkPart::createShape() {
    shape_ = std::make_unique<rkShape>();
}

void rkPart::setColor(float red, float green, float blue) {
    if (shape_)
        shape_->setColor(red, green, blue);
}

void rkPart::setBox(double a, double b, double c, double d, double e, double f) {
    if (shape_)
        shape_->setBox(a, b, c, d, e, f);
}

void rkPart::setCGModel(int id) {
    if (shape_)
        shape_->setCGModel(id);
}

void rkPart::addPlug(const std::string& plugName) {
    // Plugs start unbound, and emplace leaves an existing plug's receptor as it was.
    plugs_.emplace(plugName, nullptr);
}

void rkPart::setPlug(const std::string& plugName, rkCoordinate* receptor) {
    const auto found = plugs_.find(plugName);
    // Only declared plugs can be bound; an unknown name warns and changes nothing.
    if (found == plugs_.end()) {
        showModelMessage("invalid set plug: " + plugName, MessageIcon::Warning);
        return;
    }
    found->second = receptor;
}

rkCoordinate* rkPart::getPlug(const std::string& plugName) const {
    const auto found = plugs_.find(plugName);
    // An undeclared plug warns; a declared but unbound plug returns null without a warning.
    if (found == plugs_.end()) {
        showModelMessage("invalid get plug: " + plugName, MessageIcon::Warning);
        return nullptr;
    }
    return found->second;
}

// The receptor is not read; each root's connect finds it again through this module's plugs.
void rkPart::connectAll(rkCoordinate* /*receptor*/) {
    for (auto& [name, coordinate] : roots_)
        coordinate->connect(this);
}

void rkPart::movePart(int partNumber, float dx, float dy) {
    // A number not in the part registry changes nothing.
    const auto found = partMap.find(partNumber);
    if (found == partMap.end())
        return;
    rkPart* part = found->second;
    part->offset_[0] += dx;
    part->offset_[1] += dy;
    if (part->shape_)
        part->shape_->highlight();
}

void rkPart::relaxParts(int k) {
    if (k == 0)
        return;
    for (auto& [number, part] : partMap_) {
        // Each call removes a k-th of the remaining x and y offset, and z is left as it is. With k
        // = 4, an offset of 8 becomes 6, then 4.5.
        part->offset_[0] -= part->offset_[0] / static_cast<float>(k);
        part->offset_[1] -= part->offset_[1] / static_cast<float>(k);
    }
}

void rkPart::draw(DrawTarget& target, int modelType) const {
    // Translates in the caller's matrix without saving it; rkCoordinate::draw pops the matrix it
    // pushed around the plugged module.
    target.translate(offset_[0], offset_[1], offset_[2]);
    target.pushName(static_cast<unsigned>(partNumber_));
    // The body's shape goes to drawBody only for model types 1 and 2. Every other case uses
    // drawShape.
    if (partNumber_ == BodyPartNumber && shape_ && (modelType == 1 || modelType == 2))
        target.drawBody(*shape_);
    else if (shape_)
        target.drawShape(*shape_);
    target.popName();
    for (const auto& [name, coordinate] : roots_)
        coordinate->draw(target, modelType);
}

void rkPart::clearRegistry() {
    partMap_.clear();
    nextPartId_ = BodyPartNumber;
}

void rkPart::setOffset(float x, float y, float z) {
    offset_[0] = x;
    offset_[1] = y;
    offset_[2] = z;
}
