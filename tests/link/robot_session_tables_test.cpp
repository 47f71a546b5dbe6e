// The files and commands the robot session sends, and how it reads the robot's address and the
// preview chooser's content ID.
#include "link/RobotSessionTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// remoteName joins the keyword, a slash, and the part of the path after its last slash or
// backslash.
TEST(RobotSessionTables, RemoteNamesAreTheKeywordASlashAndTheFilesName) {
    EXPECT_EQ(session::remoteName("SO_NETMWC", "/home/user/work/VRN-5.MWC"), "SO_NETMWC/VRN-5.MWC");
    EXPECT_EQ(session::remoteName("SO_NETMOTION", "/data/mtn/NETMTN.VDA"),
              "SO_NETMOTION/NETMTN.VDA");
    // A path kept from another machine reads the same way.
    EXPECT_EQ(session::remoteName("SO_NETMWC", "c:\\work\\VRN-5.MWC"), "SO_NETMWC/VRN-5.MWC");
}

// The configuration's file name is replaced by VRN-5.MWC after the last separator, joined with a
// forward slash even when that separator is a backslash. A path with no separator gives an empty
// string.
TEST(RobotSessionTables, TheContentFileLiesBesideTheConfiguration) {
    EXPECT_EQ(session::contentFilePath("/home/user/work/mwc.cfg"), "/home/user/work/VRN-5.MWC");
    EXPECT_EQ(session::contentFilePath("c:\\work\\mwc.cfg"), "c:\\work/VRN-5.MWC");
    EXPECT_EQ(session::contentFilePath("mwc.cfg"), "");
}

// The upload table runs content, motion, audio, LED, and each entry has a first log text and a
// later one.
TEST(RobotSessionTables, UploadsGoInTheirOrderWithTheirLogLines) {
    const std::vector<std::string> keywords = {"SO_NETMWC", "SO_NETMOTION", "SO_NETAUDIO",
                                               "SO_NETLED"};
    const std::vector<std::string> names = {"VRN-5.MWC", "NETMTN.VDA", "NETAUDIO.VDA",
                                            "NETLED.VDA"};
    for (int i = 0; i < session::UploadCount; ++i) {
        EXPECT_EQ(session::Uploads[i].keyword, keywords[i]);
        EXPECT_EQ(session::Uploads[i].localName, names[i]);
    }
    EXPECT_STREQ(session::Uploads[session::MotionArchive].firstLog, "Motion...\r\n");
    EXPECT_STREQ(session::Uploads[session::LedArchive].laterLog, "Led... ");
}

// For indices 1 to 12 the value is fixed and the text is ignored, as junk shows. Only index 0
// reads the text, and indices outside 0 to 12 give no value.
TEST(RobotSessionTables, EachCommandCarriesItsValue) {
    struct Case {
        int index;
        const char* text;
        std::uint32_t value;
    };
    const std::vector<Case> cases = {
        {1, "FILE_UPDATE", 0xFFF10000},
        {2, "E_STOP", 0xFFFEFFFF},
        {3, "N_STOP", 0xFFFFFFFE},
        {4, "JUMP_TO_NT", 0xFFF00000},
        {5, "JUMP_TO_NT_STAION", 0xFFF00001},
        {6, "JUMP_TO_NT_LIFT", 0xFFF00002},
        {7, "JUMP_TO_FDNT", 0xFFF00010},
        {8, "JUMP_TO_FDNT_HEAD", 0xFFF00011},
        {9, "JUMP_TO_FDNT_LEFT", 0xFFF00012},
        {10, "JUMP_TO_FDNT_RIGHT", 0xFFF00013},
        {11, "JUMP_TO_FDNT_TAIL", 0xFFF00014},
        {12, "JUMP_TO_FDNT_BACK", 0xFFF00015},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(session::Commands[c.index].text, c.text);
        EXPECT_EQ(session::commandValue(c.index, "junk"), c.value) << c.text;
    }
    EXPECT_STREQ(session::Commands[0].text, "Preview MWCID");
    EXPECT_EQ(session::commandValue(-1, "1"), std::nullopt);
    EXPECT_EQ(session::commandValue(13, "1"), std::nullopt);
}

// Only decimal digits are accepted: no sign, space, prefix or point. The value must fit in 32
// bits, so 4294967296 is refused, while any number of leading zeros is allowed.
TEST(RobotSessionTables, ThePreviewIdIsReadStrictly) {
    EXPECT_EQ(session::commandValue(0, "1234"), 1234u);
    EXPECT_EQ(session::commandValue(0, "0"), 0u);
    EXPECT_EQ(session::commandValue(0, "4294967295"), 0xFFFFFFFFu);
    // Leading zeros add no value: the number stays within 32 bits.
    EXPECT_EQ(session::commandValue(0, "00100400015"), 100400015u);
    EXPECT_EQ(session::commandValue(0, "0000000000004294967295"), 0xFFFFFFFFu);
    for (const char* text :
         {"", "12a", " 12", "-1", "4294967296", "0x10", "1.5", "99999999999999999999999"})
        EXPECT_EQ(session::commandValue(0, text), std::nullopt) << text;
}

TEST(RobotSessionTables, TheRobotsAddressMustReadAndNameAHost) {
    EXPECT_EQ(session::robotAddress("192.168.0.5"), (192u << 24) | (168u << 16) | 5u);
    EXPECT_EQ(session::robotAddress("127.0.0.1"), 0x7F000001u);
    for (const char* text : {"0.0.0.0", "", "192.168.0", "192.168.0.256", "1.2.3.4.5", "a.b.c.d",
                             "192.168.0.5 ", "1..2.3", "0001.2.3.4"})
        EXPECT_EQ(session::robotAddress(text), std::nullopt) << text;
}
