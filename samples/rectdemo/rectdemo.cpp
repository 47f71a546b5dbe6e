// Prints the area of a 12 by 12 rectangle and whether it is a square.
#include <iostream>

class Rectangle {
public:
    Rectangle(float width, float height) : width(width), height(height) {}

    void setWidth(float value) { width = value; }
    void setHeight(float value) { height = value; }
    float getWidth() const { return width; }
    float getHeight() const { return height; }
    float area() const { return width * height; }
    // A side that is not a number compares unequal to everything, itself included.
    bool isSquare() const { return width == height; }

private:
    float width;
    float height;
};

#ifndef RECTDEMO_NO_MAIN
int main() {
    Rectangle rectangle(12.0f, 12.0f);
    std::cout << "Area: " << rectangle.area() << std::endl;
    std::cout << "Is the rectangle also a square? " << (rectangle.isSquare() ? "Yes!" : "No!")
              << std::endl;
    return 0;
}
#endif
