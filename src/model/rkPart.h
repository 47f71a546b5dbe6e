#pragma once
// A module of the robot (the body, a leg): its top coordinates, the plugs through which it is
// fastened to a receptor of another module, its shape and the offset by which the user has
// dragged it aside. The class also keeps the program-wide registry of modules.

#include <map>
#include <memory>
#include <string>

class DrawTarget;
class rkCoordinate;
class rkShape;

class rkPart {
public:
    // The body; its number is the first that modules get.
    static constexpr int BodyPartNumber = 512;

    explicit rkPart(const std::string& name);
    ~rkPart();
    rkPart(const rkPart&) = delete;
    rkPart& operator=(const rkPart&) = delete;

    void reset();

    void addCoordinate(rkCoordinate* coordinate);
    rkCoordinate* getCoordinate(const std::string& name) const;

    void createShape();
    void setColor(float red, float green, float blue);
    void setBox(double a, double b, double c, double d, double e, double f);
    void setCGModel(int id);

    void addPlug(const std::string& plugName);
    void setPlug(const std::string& plugName, rkCoordinate* receptor);
    rkCoordinate* getPlug(const std::string& plugName) const;
    // Completes and registers the names of every joint of this module.
    void connectAll(rkCoordinate* receptor);

    // Drags a module aside by (dx, dy) and highlights it; numbers of joints change nothing.
    static void movePart(int partNumber, float dx, float dy);
    // Brings every module a k-th of the way back.
    static void relaxParts(int k);

    // Draws the module and its coordinates within the caller's matrix, which the caller saves.
    void draw(DrawTarget& target, int modelType) const;

    // Forgets every module and starts the part numbers at 512 again, for a new model.
    static void clearRegistry();

    const std::string& getName() const { return name_; }
    int partNumber() const { return partNumber_; }
    rkShape* shape() const { return shape_.get(); }
    const std::map<std::string, rkCoordinate*>& rootCoordinates() const { return roots_; }
    const std::map<std::string, rkCoordinate*>& plugs() const { return plugs_; }
    float offsetX() const { return offset_[0]; }
    float offsetY() const { return offset_[1]; }
    float offsetZ() const { return offset_[2]; }
    void setOffset(float x, float y, float z);

private:
    static inline std::map<int, rkPart*> partMap_;
    static inline int nextPartId_ = BodyPartNumber;

public:
    // Part number -> module, every module.
    static inline const std::map<int, rkPart*>& partMap = partMap_;

private:
    std::string name_;
    // Kept, and drawn, in byte order of the names.
    std::map<std::string, rkCoordinate*> roots_;
    std::map<std::string, rkCoordinate*> plugs_;
    std::unique_ptr<rkShape> shape_;
    int partNumber_ = 0;
    float offset_[3] = {0, 0, 0};
};
