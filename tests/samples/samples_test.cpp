// The console samples: their output byte for byte, and their small classes.
#define RECTDEMO_NO_MAIN
#define AREADEMO_NO_MAIN
#include "../../samples/areademo/areademo.cpp"
#include "../../samples/rectdemo/rectdemo.cpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <sys/wait.h>

namespace {

// Holds what runProgram got: all the standard output, and the exit code, which stays -1 when the
// program could not be started or did not end by exiting.
struct ProgramRun {
    std::string output;
    int status = -1;
};

// popen runs the path through the shell and the loop reads its output in 256-byte pieces until
// fread returns 0; pclose then waits for it and gives its wait status, from which only a normal
// exit's code is kept.
ProgramRun runProgram(const char* path) {
    ProgramRun run;
    std::FILE* pipe = popen(path, "r");
    if (!pipe)
        return run;
    char buffer[256];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, read);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

TEST(ConsoleSamples, RectdemoPrintsAreaAndSquare) {
    const ProgramRun run = runProgram(RECTDEMO_PATH);
    // The output is compared whole, so a missing final newline or an extra line fails the test.
    EXPECT_EQ(run.output, "Area: 144\nIs the rectangle also a square? Yes!\n");
    EXPECT_EQ(run.status, 0);
}

TEST(ConsoleSamples, AreademoPrintsTheProductPlusOne) {
    const ProgramRun run = runProgram(AREADEMO_PATH);
    EXPECT_EQ(run.output, "Area: 51\n");
    EXPECT_EQ(run.status, 0);
}

TEST(ConsoleSamples, RectangleIsSquareOnlyForEqualNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Both sides must be equal numbers; NaN compares unequal to everything, itself included, so
    // any NaN side makes isSquare false, even NaN by NaN.
    EXPECT_TRUE(Rectangle(12, 12).isSquare());
    EXPECT_FALSE(Rectangle(12, 12.5f).isSquare());
    EXPECT_FALSE(Rectangle(nan, 12).isSquare());
    EXPECT_FALSE(Rectangle(12, nan).isSquare());
    EXPECT_FALSE(Rectangle(nan, nan).isSquare());
    Rectangle r(1, 2);
    r.setWidth(3);
    r.setHeight(4);
    EXPECT_EQ(r.getWidth(), 3);
    EXPECT_EQ(r.getHeight(), 4);
    EXPECT_EQ(r.area(), 12);
}

TEST(ConsoleSamples, AreaOfZeroIsOne) {
    // area adds one to the product of its sides, so either side at 0 gives 0 + 1 = 1.
    EXPECT_EQ(area(0, 0), 1);
    EXPECT_EQ(area(0, 123.5f), 1);
    // a and b are the globals of the included areademo.cpp; their product plus one is the 51 the
    // program prints.
    EXPECT_EQ(area(a, b), 51);
}
