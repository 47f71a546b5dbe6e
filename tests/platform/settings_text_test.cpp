// The settings file's text as Qt's settings files lay it out, the bytes laid out by hand from
// what Qt 6 writes: a text escaped and quoted, sections and keys escaped and in order of name,
// and files read as Qt reads them, odd ones (comments, quotes over lines, lists) included.
#include "platform/SettingsText.h"
#include "support/EverySetting.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// A case's name as a test's name: letters and digits kept, anything else '_'.
template <class Case> std::string caseName(const testing::TestParamInfo<Case>& info) {
    // The case name goes through std::string so a const char* can be walked; gtest accepts only
    // letters, digits and '_' in a parameter's name, so "blank at the end" becomes
    // "blank_at_the_end".
    std::string name;
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// One writing case: value is what set stores, written is the exact text expected after
// "PseFilePath=".
struct WrittenText {
    const char* name;
    std::string value;
    std::string written;
};

class SettingsTextWriting : public testing::TestWithParam<WrittenText> {};

TEST_P(SettingsTextWriting, WritesATextAsQtDoes) {
    SettingsText text;
    // The part before the first slash is the section and the rest the key, as the expected
    // "[4000FILE]" header shows.
    text.set("4000FILE/PseFilePath", GetParam().value);
    // A file of one section ends with the key's line and a single newline; no blank line follows
    // the last section.
    EXPECT_EQ(text.bytes(), "[4000FILE]\nPseFilePath=" + GetParam().written + "\n");
    // And reads it back as it was.
    const SettingsText again(text.bytes());
    const std::string* read = again.find("4000FILE/PseFilePath");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, GetParam().value);
}

// Values are quoted where reading would otherwise change them: blanks at the ends would be
// trimmed, a comma would make a list, and a semicolon would start a comment. After a numbered
// control such as "\x1", the following '1' and 'b' could be read as more hex digits of that
// escape, so they are hex-escaped too, while 'z' stays as it is. Bytes of 0x7f and above,
// including UTF-8, are left alone in values.
INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsTextWriting,
    testing::Values(WrittenText{"plain", "/home/ana/poses/", "/home/ana/poses/"},
                    WrittenText{"empty", "", ""}, WrittenText{"real", "-2.250000", "-2.250000"},
                    WrittenText{"backslashes", "C:\\Koru\\mtn\\", "C:\\\\Koru\\\\mtn\\\\"},
                    WrittenText{"letters beyond ASCII as UTF-8", "/home/ana/Übung/日本",
                                "/home/ana/Übung/日本"},
                    WrittenText{"blank inside", "/home/ana/kfm files/", "/home/ana/kfm files/"},
                    WrittenText{"blank at the end", "/home/ana/movies/ ", "\"/home/ana/movies/ \""},
                    WrittenText{"blank at the start", " /home/ana/", "\" /home/ana/\""},
                    WrittenText{"comma", "a,b", "\"a,b\""},
                    WrittenText{"semicolon and equals", "a;b=c", "\"a;b=c\""},
                    WrittenText{"quotes", "say \"hi\"", "say \\\"hi\\\""},
                    WrittenText{"named controls", "\a\b\f\n\r\t\v", "\\a\\b\\f\\n\\r\\t\\v"},
                    WrittenText{"numbered control, then hex digits escaped too",
                                std::string("\x01") + "1bz", "\\x1\\x31\\x62z"},
                    WrittenText{"two-digit control",
                                "\x1f"
                                "x",
                                "\\x1fx"},
                    WrittenText{"delete and beyond kept",
                                "a\x7f"
                                "b",
                                "a\x7f"
                                "b"},
                    WrittenText{"leading at doubled", "@images/", "@@images/"},
                    WrittenText{"a NUL marks a text",
                                std::string("a\0"
                                            "1b",
                                            4),
                                "@String(a\\0\\x31\\x62)"}),
    caseName<WrittenText>);

// A key without a section, such as "top", goes under [General], which is written first. A real
// section named General is written as [%General] so the two stay apart. The other sections follow
// in order of their unescaped names, 4000View, Alpha, General, Sp ace, Zeta, Ü, which is why
// [%General] comes after [Alpha] even though '%' sorts before '4'. Keys inside a section are
// sorted too, so a comes before b.
TEST(SettingsText, SectionsAndKeysGoInOrderOfNameEscapedAsQtEscapesThem) {
    SettingsText text;
    text.set("Zeta/b", "1");
    text.set("Zeta/a", "2");
    text.set("Sp ace/k ey", "3");
    text.set("General/g", "4");
    text.set("top", "5");
    text.set("Alpha/x/y", "6");
    text.set("4000View/2ndKoruOffsetX", "7");
    text.set("Ü/é", "8");
    // Within names, a slash in a key becomes a backslash (x\y), blanks become %20, and letters
    // beyond ASCII are percent-escaped, unlike in values.
    EXPECT_EQ(text.bytes(), "[General]\ntop=5\n\n"
                            "[4000View]\n2ndKoruOffsetX=7\n\n"
                            "[Alpha]\nx\\y=6\n\n"
                            "[%General]\ng=4\n\n"
                            "[Sp%20ace]\nk%20ey=3\n\n"
                            "[Zeta]\na=2\nb=1\n\n"
                            "[%DC]\n%E9=8\n");
    const SettingsText read(text.bytes());
    for (const auto& [key, value] : {std::pair{"Zeta/b", "1"},
                                     {"Sp ace/k ey", "3"},
                                     {"General/g", "4"},
                                     {"top", "5"},
                                     {"Alpha/x/y", "6"},
                                     {"Ü/é", "8"}}) {
        // ASSERT stops the test before the next line dereferences a null result; `<< key` names
        // the failing key.
        ASSERT_NE(read.find(key), nullptr) << key;
        EXPECT_EQ(*read.find(key), value) << key;
    }
}

// One reading case: file holds the file's whole bytes, and key is a section/key path, with a key
// under General given with no section.
struct ReadText {
    const char* name;
    std::string file;
    std::string key;
    // Null where the file has no such key.
    const char* value;
};

class SettingsTextReading : public testing::TestWithParam<ReadText> {};

TEST_P(SettingsTextReading, ReadsAFileAsQtDoes) {
    const SettingsText file(GetParam().file);
    const std::string* read = file.find(GetParam().key);
    // A null expected value means the key must be absent; returning here keeps the result from
    // being dereferenced.
    if (!GetParam().value) {
        EXPECT_EQ(read, nullptr);
        return;
    }
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, GetParam().value);
}

// An unquoted comma makes a list and @Rect makes a typed value, and find gives both as an empty
// text rather than null. An unknown @ mark is kept as written. Keys in [General] or before any
// section are found without a section. When a section appears again, its later value wins. A byte
// that is no valid UTF-8 comes back as the three bytes shown, with the bytes around it kept.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsTextReading,
    testing::Values(
        ReadText{"plain", "[S]\nk=v\n", "S/k", "v"},
        ReadText{"line ends of another system", "[S]\r\nk=v\r\nl=w\r\n", "S/l", "w"},
        ReadText{"a mark of UTF-8 first", "\xEF\xBB\xBF[S]\nk=v\n", "S/k", "v"},
        ReadText{"blanks around key and value", "[S]\n  k  =  a b  \n", "S/k", "a b"},
        ReadText{"blanks kept in quotes", "[S]\nk=\" a \"\n", "S/k", " a "},
        ReadText{"semicolon ends the value", "[S]\nk=a;b\n", "S/k", "a"},
        ReadText{"comment lines", "[S]\n;k=x\nk=v\n", "S/k", "v"},
        ReadText{"quotes over two lines", "[S]\nk=\"a\nb\"\n", "S/k", "a\nb"},
        ReadText{"an escaped line end joins", "[S]\nk=a\\\nb\n", "S/k", "ab"},
        ReadText{"octal and hex escapes", "[S]\nk=\\101\\x42\\q\n", "S/k", "AB"},
        ReadText{"a list reads as no text", "[S]\nk=a, b\n", "S/k", ""},
        ReadText{"a byte array reads as its bytes", "[S]\nk=@ByteArray(xy)\n", "S/k", "xy"},
        ReadText{"a typed value has no text", "[S]\nk=@Rect(1 2 3 4)\n", "S/k", ""},
        ReadText{"an unknown mark is text", "[S]\nk=@Foo(x)\n", "S/k", "@Foo(x)"},
        ReadText{"a doubled at", "[S]\nk=@@x\n", "S/k", "@x"},
        ReadText{"escaped key", "[S]\nkey%20x=1\n", "S/key x", "1"},
        ReadText{"a backslash in a key is a slash", "[S]\na\\b=2\n", "S/a/b", "2"},
        ReadText{"a unit escaped in a key", "[S]\n%U00e9=3\n", "S/é", "3"},
        ReadText{"General holds keys without a section", "[General]\ng=1\n", "g", "1"},
        ReadText{"a section named General", "[%General]\ng=2\n", "General/g", "2"},
        ReadText{"keys before any section", "g=1\n[S]\nk=v\n", "g", "1"},
        ReadText{"a section again: the later value", "[S]\nk=1\n[T]\nk=2\n[S]\nk=3\n", "S/k", "3"},
        ReadText{"a line without equals is passed over", "[S]\nnoise\nk=v\n", "S/k", "v"},
        ReadText{"no such key", "[S]\nk=v\n", "S/l", nullptr},
        ReadText{"bytes beyond UTF-8 read as Qt reads them",
                 "[S]\nk=a\xff"
                 "b\n",
                 "S/k",
                 "a\xEF\xBF\xBD"
                 "b"}),
    caseName<ReadText>);

// Setting one key rewrites the whole file in the written form. Keys are sorted, so k now comes
// first. The list loses the blanks around its items and is joined with ", ". "b c" drops its
// quotes because an inner blank needs none, while " d" keeps them for its leading blank. @Rect is
// written back as it was read.
TEST(SettingsText, AValueThatIsNoTextIsWrittenBackAsQtWritesIt) {
    SettingsText text("[S]\nlist=a,\"b c\"  , \" d\"\nrect=@Rect(1 2 3 4)\nk=old\n");
    text.set("S/k", "new");
    EXPECT_EQ(text.bytes(), "[S]\nk=new\nlist=a, b c, \" d\"\nrect=@Rect(1 2 3 4)\n");
}

TEST(SettingsText, EverySettingReadsBackAsItWasSet) {
    SettingsText text;
    for (const UserSetting& setting : everySetting(300))
        text.set(setting.section + "/" + setting.key, setting.value);
    const SettingsText read(text.bytes());
    for (const UserSetting& setting : everySetting(300)) {
        const std::string* value = read.find(setting.section + "/" + setting.key);
        // ASSERT stops the test before a missing value is dereferenced, and the message names the
        // setting.
        ASSERT_NE(value, nullptr) << setting.section << "/" << setting.key;
        EXPECT_EQ(*value, setting.value) << setting.section << "/" << setting.key;
    }
}

} // namespace
