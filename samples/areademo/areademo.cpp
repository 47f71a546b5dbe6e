// Prints the area of a 10 by 5 rectangle, plus one.
#include <iostream>

float a = 10.0f;
float b = 5.0f;

float area(float x, float y) { return x * y + 1; }

#ifndef AREADEMO_NO_MAIN
int main() {
    std::cout << "Area: " << area(a, b) << std::endl;
    return 0;
}
#endif
