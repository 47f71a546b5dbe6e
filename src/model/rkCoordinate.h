#pragma once
// A node of the robot model: a joint or a fixed frame, placed and turned relative to its
// parent, with an optional shape, an optional module plugged into it, and the joint's value
// for every frame of a motion. The class also keeps the program-wide joint and pick
// registries through which every other part of the program reaches a joint.

#include "model/JointState.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class DrawTarget;
class rkPart;
class rkShape;

class rkCoordinate {
public:
    explicit rkCoordinate(const std::string& name);
    // Leaves the registries, so no entry outlives its node.
    ~rkCoordinate();
    rkCoordinate(const rkCoordinate&) = delete;
    rkCoordinate& operator=(const rkCoordinate&) = delete;

    // Clears place, rotation, shape, flags and values, takes the next pick number and
    // zeroes the frame buffer.
    void reset();

    void setTranslation(float t1, float t2, float t3);
    void setRotation(float r1, float r2, float r3);
    void createShape();
    void setBox(double a, double b, double c, double d, double e, double f);
    void setColor(float red, float green, float blue);
    void setCGModel(int id);
    void addChild(rkCoordinate* child);

    // A joint with its full name: registered at once.
    void setUSBName(const std::string& usbName);
    // A leg joint: the name below its module, completed when the module is plugged in.
    void setUSBName(const std::string& plugName, const std::string& relativeName);
    // A receptor: the prefix that the joints of the plugged module inherit.
    void setUSBPrefix(const std::string& prefix);
    void setLimit(float lower, float upper);
    void setTwoState(float a, float b);

    void plug(rkPart* part, const std::string& plugName);
    void connect(rkPart* part);

    std::string getName() const { return name_; }
    std::string getUSBName() const { return usbName_; }

    // Joint values by full USB name, clamped to the limits and snapped for two-state joints.
    static void setMotor(const std::string& usbName, float value);
    // As above at a given frame; a name or frame that is not there changes nothing.
    static void setMotor(const std::string& usbName, float value, int frame);
    static float getMotor(const std::string& usbName);
    static int isTwoState(const std::string& usbName);
    // The joint registered under that full USB name, or null.
    static rkCoordinate* findJoint(const std::string& usbName);
    // Makes a frame current: every node's value becomes its buffer entry of that frame.
    static void loadFrame(int frame);

    // As setMotor on this joint, telling the user when the value lies beyond a limit.
    void setValue(float value);

    // Picking: moves the picked joint by dx + dy unless that leaves its limits.
    static void dragMotor(int pickNumber, float dx, float dy);
    static void releaseMotor(int pickNumber);

    // Draws this node and everything below it within the target's current matrix.
    void draw(DrawTarget& target, int modelType) const;

    // Forgets every node and starts the pick numbers at 0 again, for a new model.
    static void clearRegistries();

    int pickNumber() const { return pickNumber_; }
    float motorValue() const { return joint_.value; }
    float frameValue(int frame) const { return joint_.at(frame); }
    bool hasMotor() const { return motorFlag_ != 0; }
    bool hasLimit() const { return joint_.limits.limited; }
    float lowerLimit() const { return joint_.limits.lower; }
    float upperLimit() const { return joint_.limits.upper; }
    bool twoState() const { return joint_.limits.twoState; }
    const JointLimits& limits() const { return joint_.limits; }
    bool needsPlug() const { return needsPlug_ != 0; }
    const std::string& plugName() const { return plugName_; }
    const float* translation() const { return translation_; }
    const float* rotation() const { return rotation_; }
    const std::vector<rkCoordinate*>& children() const { return children_; }
    rkPart* pluggedPart() const { return pluggedPart_; }
    rkShape* shape() const { return shape_.get(); }

private:
    // Only the nodes themselves enter and leave the registries.
    static inline std::map<std::string, rkCoordinate*> usbMap_;
    static inline std::map<int, std::string> pickNameMap_;
    static inline std::map<int, rkCoordinate*> pickMap_;
    static inline int nextPickId_ = 0;

public:
    // Full USB name -> joint. Keys compare as unsigned bytes (std::string's order), which puts
    // every joint before the joints below it; every writer of joint lists walks this order.
    static inline const std::map<std::string, rkCoordinate*>& usbMap = usbMap_;
    // Pick number -> full USB name, joints only.
    static inline const std::map<int, std::string>& pickNameMap = pickNameMap_;
    // Pick number -> node, every node.
    static inline const std::map<int, rkCoordinate*>& pickMap = pickMap_;

private:
    void registerAs(const std::string& fullName);

    std::string name_;
    float translation_[3] = {0, 0, 0};
    float rotation_[3] = {0, 0, 0};
    rkPart* pluggedPart_ = nullptr;
    std::vector<rkCoordinate*> children_;
    int pickNumber_ = 0;
    std::unique_ptr<rkShape> shape_;
    int motorFlag_ = 0;
    std::string usbName_;
    std::string plugName_;
    int needsPlug_ = 0;
    // Value, limits, two-state rest values and the frame buffer.
    JointState joint_;
};
