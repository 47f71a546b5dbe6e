#pragma once
// Builds the four-legged robot's joint tree: the body with its four receptors, the head
// chain with mouth and ears, four leg modules and the tail. The tree's shape is fixed here;
// the description file gives each joint its place, box, colour and limits.

#include "model/ModelFileReader.h"

#include <memory>
#include <vector>

class rkCoordinate;
class rkPart;

// Every node of one built model. The nodes stay where they are when the tree is moved, so
// the registries' pointers hold for its lifetime.
struct ModelTree {
    rkPart* root = nullptr;
    std::vector<std::unique_ptr<rkCoordinate>> coordinates;
    std::vector<std::unique_ptr<rkPart>> parts;
};

// Creates, numbers and registers the nodes; the start values of the mouth (-3) and of the
// tail tilt (5) pass through their limits and land in the current frame.
ModelTree buildRobotModel(const ModelDescription& description);
