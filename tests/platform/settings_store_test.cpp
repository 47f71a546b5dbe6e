// The program's settings file and Qt's own settings files are one format, both ways: the store
// reads every setting as QSettings wrote it, QSettings reads every setting the store wrote,
// and the store writes the very bytes QSettings writes for the same values, over a new file
// and over one QSettings wrote before. Odd files read the same in both. Keeping the file
// private only takes rights from others. Programs writing at once take turns and write only
// what they changed.
#include "platform/FileCalls.h"
#include "platform/QtSettingsStore.h"
#include "platform/SettingsText.h"
#include "platform/UnicodeUnits.h"
#include "support/ChildProcess.h"
#include "support/EverySetting.h"
#include "support/ScratchFolder.h"
#include "support/StoppedSave.h"

#include <QLockFile>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

mode_t modeOf(const fs::path& file) {
    struct stat status {};
    ::stat(file.c_str(), &status);
    return status.st_mode & 07777;
}

class SettingsStoreTest : public testing::Test {
protected:
    SettingsStoreTest() { ::setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1); }
    fs::path file() const { return config_.path() / "Tolq Corporation" / "Tarvik.conf"; }
    // A file of its own for each reading: QSettings keeps what it read of a file, and takes
    // a file rewritten within its clock's tick at the same size for the one it read.
    fs::path newQtFile() { return config_.path() / ("qt" + std::to_string(++qtFiles_) + ".conf"); }
    // What QSettings reads of `read` as it is now, from a copy of its own.
    QString readByQt(const fs::path& read) {
        const fs::path copy = newQtFile();
        fs::copy_file(read, copy);
        return QString::fromStdString(copy.string());
    }

    // What QSettings writes for `settings` over the file `over` holds.
    std::string writtenByQt(const std::vector<UserSetting>& settings, const std::string& over) {
        const fs::path qtFile = newQtFile();
        writeBytes(qtFile, over);
        {
            QSettings qt(QString::fromStdString(qtFile.string()), QSettings::IniFormat);
            for (const UserSetting& setting : settings)
                qt.setValue(qText(setting.section + "/" + setting.key), qText(setting.value));
        }
        return bytesOf(qtFile);
    }

    ScratchFolder config_;
    int qtFiles_ = 0;
};

TEST_F(SettingsStoreTest, ReadsEverySettingAsQtWroteIt) {
    for (const std::size_t length : {std::size_t(0), std::size_t(300)}) {
        const std::vector<UserSetting> settings = everySetting(length);
        writeBytes(file(), writtenByQt(settings, {}));
        const QtSettingsStore store;
        for (const UserSetting& setting : settings)
            EXPECT_EQ(store.getString(setting.section, setting.key, "none"), setting.value)
                << setting.section << "/" << setting.key;
        EXPECT_EQ(store.getReal("4000View", "2ndKoruOffsetX", 0), -2.25);
        EXPECT_EQ(store.getInt("PREVIEW", "MIDIDelay", 0), 120);
    }
}

TEST_F(SettingsStoreTest, WritesEverySettingAsQtWritesIt) {
    for (const std::size_t length : {std::size_t(0), std::size_t(300)}) {
        fs::remove(file());
        const std::vector<UserSetting> settings = everySetting(length);
        {
            QtSettingsStore store;
            for (const UserSetting& setting : settings)
                store.setString(setting.section, setting.key, setting.value);
            store.keep();
        }
        EXPECT_EQ(bytesOf(file()), writtenByQt(settings, {}));
        EXPECT_EQ(modeOf(file()), 0600u);
        const QSettings qt(readByQt(file()), QSettings::IniFormat);
        for (const UserSetting& setting : settings)
            EXPECT_EQ(qt.value(qText(setting.section + "/" + setting.key)).toString(),
                      qText(setting.value))
                << setting.section << "/" << setting.key;
    }
}

TEST_F(SettingsStoreTest, AChoiceOverAFileQtWroteChangesWhatQtWouldChange) {
    // Another program's keys, a list and a typed value among them, stay as Qt keeps them.
    const std::string older = writtenByQt(everySetting(), "[Other]\nlist=a, b\nsize=@Size(1 2)\n");
    writeBytes(file(), older);
    {
        QtSettingsStore store;
        store.setInt("4000View", "ColorType", 2);
        store.setString("4000FILE", "NewKey", "/home/ana/neu/");
        store.setReal("4000View", "2ndKoruOffsetX", 0.5);
    }
    EXPECT_EQ(bytesOf(file()), writtenByQt({{"4000View", "ColorType", "2"},
                                            {"4000FILE", "NewKey", "/home/ana/neu/"},
                                            {"4000View", "2ndKoruOffsetX", "0.500000"}},
                                           older));
}

TEST_F(SettingsStoreTest, EveryCharacterOfAValueIsWrittenAsQtWritesIt) {
    std::vector<UserSetting> values;
    for (int c = 1; c < 128; ++c)
        values.push_back({"S", "k" + std::to_string(c), "a" + std::string(1, char(c)) + "1f"});
    values.push_back({"S", "quoted", " \"a\" , b "});
    values.push_back({"S", "beyond", "é日本😀"});
    values.push_back({"S", "at", "@x"});
    values.push_back({"S", "empty", ""});
    SettingsText text;
    for (const UserSetting& value : values)
        text.set(value.section + "/" + value.key, value.value);
    EXPECT_EQ(text.bytes(), writtenByQt(values, {}));
}

// Files laid out by hand as another program, an older version or a cut-short write leave them.
const std::vector<std::string>& oddFiles() {
    static const std::vector<std::string> files{
        "[S]\n  k  =  a b  \nq=\" a \"\nsemi=a;b\n;c=x\nlong=\"a\nb\"\njoin=a\\\nb\n",
        "[S]\r\nesc=\\101\\x42\\q\\x\nlist=a, b\none=a,\nat=@@x\nfoo=@Foo(x)\n",
        "g=1\n[General]\nh=2\n[%General]\ni=3\n[S]\nkey%20x=1\na\\b=2\n%U00e9=3\n",
        "\xEF\xBB\xBF[S]\nk=1\n[T]\nk=2\n[S]\nk=3\nnoise\n[U\nv=4\n",
        "[S]\nt=\"a\\\"b\" c\nu=\\\nw=x\\\n",
        // A quote left open at the end, as a cut-short write or a hand edit leaves it.
        "[4000MOTION_ROOT]\nroot=/home/ana/motions/\n[4000View]\nColorType=6\n[0Recent]\n"
        "files=a.kfm,\"b.kfm\n",
        // A backslash at the very end.
        "[4000View]\nColorType=6\n[0Recent]\nlast=a.kfm\\",
        // Typed values of the wrong count are texts; of the right count they have none.
        "[S]\nr3=@Rect(1 2 3)\nr4=@Rect(1 2 3 4)\nr5=@Rect(1 2 3 4 5)\nrs=@Rect(1  2 3)\n"
        "s1=@Size(1)\ns2=@Size(1 2)\np2=@Point(1 2)\np3=@Point(1 2 3)\nx=@Rect(1 2 3 4\n"
        "inv=@Invalid()\nl=a,@Rect(1 2 3 4)\nm=@@a,b\n",
        // Streamed values of older versions: flags, numbers, a character, texts.
        "[S]\nyes=@Variant(\\0\\0\\0\\x1\\x1)\nno=@Variant(\\0\\0\\0\\x1\\0)\n"
        "int=@Variant(\\0\\0\\0\\x2\\xff\\xff\\xff\\xfe)\nuint=@Variant(\\0\\0\\0\\x3\\0\\0\\0\\a)"
        "\n"
        "half=@Variant(\\0\\0\\0\\x6?\\xe0\\0\\0\\0\\0\\0\\0)\n"
        "big=@Variant(\\0\\0\\0\\x6\\x41\\x8\\x6a\\0\\0\\0\\0\\0)\n"
        "small=@Variant(\\0\\0\\0\\x6>\\xe4\\xf8\\xb5\\x88\\xe3h\\xf1)\n"
        "float=@Variant(\\0\\0\\0\\x87=\\xcc\\xcc\\xcd)\n"
        "long=@Variant(\\0\\0\\0\\x4\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xf8)\n"
        "char=@Variant(\\0\\0\\0\\a\\0x)\ntext=@Variant(\\0\\0\\0\\n\\0\\0\\0\\x4\\0h\\0i)\n"
        "bytes=@Variant(\\0\\0\\0\\f\\0\\0\\0\\x2\\xc3\\xa9)\n"
        "none=@Variant(\\0\\0)\nba=@ByteArray(a\\xc3\\xa9\\xff)\n",
        // Bytes that are no UTF-8, in values, keys and sections, and cut by escapes and quotes.
        "[S]\nv1=a\xff"
        "b\nv2=\xc3\nv3=\"\xe6\x97\"\x80z\nv4=\xe6\\x41"
        "b\nk\xff"
        "ey=1\nv5=\xed\xa0\x80\nv6=\xef\xbb\xbf"
        "bom\nv7=\xc3,\xa9\nv8=\xf0\x9f\x98\x80\n\xef\xbb\xbfk=2\n[T\xc3]\nk=3\n",
        // Units of a pair escaped alone, in keys, sections and values.
        "[S]\n%UD800=1\n%UDC00x=2\n%UD83D%UDE00=3\nv=\\xd800\\x41\nw=\\xdc00\n[%UDBFF]\nk=4\n",
        // Escapes in keys as leniently as Qt reads them.
        "[S]\n%+4=1\n% 4=2\n%U0x41=3\n%U+041=4\n%4 =5\n%0x=6\n%U 4 1=7\n%g1=8\n%=9\n%U12=10\n"
        "%U0X4a=11\n[a% 4]\nk=12\n",
    };
    return files;
}

// Our text as Qt holds it, and back: a unit of a pair alone included.
QString qtText(const std::string& text) {
    const std::u16string units = unitsOfText(text);
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

std::string ourText(const QString& text) {
    return textOfUnits(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                           static_cast<std::size_t>(text.size())));
}

TEST_F(SettingsStoreTest, OddFilesReadAsQtReadsThem) {
    for (const std::string& odd : oddFiles()) {
        const fs::path qtFile = newQtFile();
        writeBytes(qtFile, odd);
        const QSettings qt(QString::fromStdString(qtFile.string()), QSettings::IniFormat);
        const SettingsText text(odd);
        ASSERT_FALSE(qt.allKeys().isEmpty()) << odd;
        for (const QString& key : qt.allKeys()) {
            const std::string* read = text.find(ourText(key));
            ASSERT_NE(read, nullptr) << ourText(key) << " in " << odd;
            EXPECT_EQ(qtText(*read), qt.value(key).toString()) << ourText(key) << " in " << odd;
        }
    }
}

std::string shown(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || (byte < 0x20 && byte != '\n')) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            text += hex;
        } else {
            text += c;
        }
    }
    return text;
}

// Values and keys made of the bytes that UTF-8, quotes, escapes and lists turn on, drawn at
// random, read as Qt reads them.
TEST_F(SettingsStoreTest, RandomBytesReadAsQtReadsThem) {
    constexpr char Bytes[] = {'a',    '\x80', '\xbf', '\xc2', '\xc3', '\xe0', '\xe6', '\xed',
                              '\xef', '\xbb', '\xf0', '\xf4', '\xf5', '\xff', '\x97', '\xa0',
                              '"',    '\\',   ',',    ' ',    'x',    '4',    '%',    'U'};
    std::mt19937 random(51);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Bytes - 1);
    std::uniform_int_distribution<std::size_t> length(1, 12);
    for (int round = 0; round < 200; ++round) {
        std::string file = "[S]\n";
        for (int line = 0; line < 10; ++line) {
            std::string key = "k" + std::to_string(line);
            std::string value;
            for (std::size_t i = length(random); i > 0; --i)
                (line % 2 ? key : value) += Bytes[pick(random)];
            file += key + "=" + value + "\n";
        }
        const fs::path qtFile = newQtFile();
        writeBytes(qtFile, file);
        const QSettings qt(QString::fromStdString(qtFile.string()), QSettings::IniFormat);
        const SettingsText text(file);
        for (const QString& key : qt.allKeys()) {
            const std::string* read = text.find(ourText(key));
            ASSERT_NE(read, nullptr) << ourText(key) << " in " << file;
            EXPECT_EQ(qtText(*read), qt.value(key).toString())
                << ourText(key) << " in " << shown(file);
        }
    }
}

// Written back after a choice, every value of those files reads in Qt as Qt read it from the
// file, of the same kind, none runs into the next, and the file stays as it is from then on.
TEST_F(SettingsStoreTest, EveryValueIsWrittenBackSoThatQtReadsItAsItDid) {
    for (const std::string& odd : oddFiles()) {
        const fs::path oddFile = newQtFile();
        writeBytes(oddFile, odd);
        std::map<QString, QVariant> before;
        {
            const QSettings qt(QString::fromStdString(oddFile.string()), QSettings::IniFormat);
            for (const QString& key : qt.allKeys())
                before[key] = qt.value(key);
        }
        SettingsText text(odd);
        text.set("4000View/ColorType", "2");
        text.set("0Recent/chosen", "x");
        const std::string written = text.bytes();
        const fs::path writtenFile = newQtFile();
        writeBytes(writtenFile, written);
        const QSettings qt(QString::fromStdString(writtenFile.string()), QSettings::IniFormat);
        for (const auto& [key, value] : before) {
            if (key == "4000View/ColorType")
                continue;
            EXPECT_EQ(qt.value(key), value)
                << ourText(key) << " in " << odd << "\nwritten " << written;
        }
        EXPECT_EQ(qt.value("4000View/ColorType").toString(), "2") << written;
        EXPECT_EQ(qt.value("0Recent/chosen").toString(), "x") << written;
        EXPECT_EQ(static_cast<std::size_t>(qt.allKeys().size()),
                  before.size() + !before.count("4000View/ColorType") + 1)
            << written;
        EXPECT_EQ(SettingsText(written).bytes(), written);
    }
}

// Runs that each make a choice over a file whose last value has its quote open keep every
// setting as Qt read it there (the line end within the open quote too), and the file does not
// grow from run to run.
TEST_F(SettingsStoreTest, RunsOverAValueLeftOpenKeepEverySetting) {
    writeBytes(file(), "[4000MOTION_ROOT]\nroot=/home/ana/motions/\n[4000View]\nColorType=6\n"
                       "[0Recent]\nfiles=a.kfm,\"b.kfm\n");
    std::vector<std::uintmax_t> sizes;
    for (const int colour : {2, 3, 2, 3}) {
        {
            QtSettingsStore store;
            store.setInt("4000View", "ColorType", colour);
        }
        sizes.push_back(fs::file_size(file()));
        const QSettings qt(readByQt(file()), QSettings::IniFormat);
        EXPECT_EQ(qt.value("4000MOTION_ROOT/root").toString(), "/home/ana/motions/");
        EXPECT_EQ(qt.value("4000View/ColorType").toString(), QString::number(colour));
        EXPECT_EQ(qt.value("0Recent/files").toStringList(), (QStringList{"a.kfm", "b.kfm\n"}));
        const QtSettingsStore again;
        EXPECT_EQ(again.getString("4000MOTION_ROOT", "root", "none"), "/home/ana/motions/");
        EXPECT_EQ(again.getInt("4000View", "ColorType", 0), colour);
    }
    EXPECT_EQ(sizes, std::vector<std::uintmax_t>(4, sizes[0]));
}

TEST_F(SettingsStoreTest, KeepingTheFilePrivateOnlyTakesRightsFromOthers) {
    for (const auto& [before, after] : {std::pair<mode_t, mode_t>{0644, 0600},
                                        {0604, 0600},
                                        {0660, 0600},
                                        {0440, 0400},
                                        {0400, 0400},
                                        {0200, 0200},
                                        {0000, 0000}}) {
        writeBytes(file(), "[Link]\nOwnerPassword=vextplum\n");
        ::chmod(file().c_str(), before);
        {
            QtSettingsStore store;
            store.setInt("4000View", "ColorType", 2);
        }
        EXPECT_EQ(modeOf(file()), after) << std::oct << before;
    }
}

// A settings file its owner made read-only is read and left as it is, and the start says so,
// whoever runs the program, root too; one the owner may write is written.
TEST_F(SettingsStoreTest, AFileMadeReadOnlyIsNotWrittenByAnyone) {
    for (const auto& [mode, written] :
         {std::pair<mode_t, bool>{0400, false}, {0500, false}, {0444, false}, {0600, true}}) {
        SCOPED_TRACE(mode);
        writeBytes(file(), "[4000View]\nColorType=1\n");
        ::chmod(file().c_str(), mode);
        std::vector<std::string> told;
        {
            QtSettingsStore store([&](const std::string& text) { told.push_back(text); });
            EXPECT_EQ(store.getInt("4000View", "ColorType", 0), 1);
            store.setInt("4000View", "ColorType", 2);
        }
        EXPECT_EQ(bytesOf(file()),
                  written ? "[4000View]\nColorType=2\n" : "[4000View]\nColorType=1\n");
        EXPECT_EQ(told,
                  written ? std::vector<std::string>{}
                          : std::vector<std::string>{"Tarvik's settings file " + file().string() +
                                                     " can't be written (" + std::strerror(EACCES) +
                                                     "): the choices made now will not be kept."});
        ::chmod(file().c_str(), 0600);
    }
}

// Pairs of programs, each setting a key of its own through the store at the same moment, as
// two Tarviks closing together do: every key of every program is in the file, and the keys
// the file held before stay.
TEST_F(SettingsStoreTest, ProgramsWritingAtOnceLoseNoKey) {
    constexpr int Pairs = 100;
    writeBytes(file(), writtenByQt(everySetting(), {}));
    const auto keyOf = [](int pair, int side) {
        return "Key" + std::to_string(pair) + (side ? "b" : "a");
    };
    for (int pair = 0; pair < Pairs; ++pair) {
        // Both start writing when the parent closes the pipe.
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::fflush(nullptr);
        pid_t children[2];
        for (int side = 0; side < 2; ++side) {
            children[side] = ::fork();
            ASSERT_GE(children[side], 0);
            if (children[side] == 0) {
                ::close(start[1]);
                QtSettingsStore store;
                char go = 0;
                if (::read(start[0], &go, 1) != 0)
                    ::_exit(3);
                store.setString("Pairs", keyOf(pair, side), "chosen");
                store.keep();
                ::_exit(0);
            }
        }
        ::close(start[0]);
        ::close(start[1]);
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    }
    const QSettings qt(readByQt(file()), QSettings::IniFormat);
    int lost = 0;
    for (int pair = 0; pair < Pairs; ++pair)
        for (int side = 0; side < 2; ++side)
            lost += qt.value(qText("Pairs/" + keyOf(pair, side))).toString() != "chosen";
    EXPECT_EQ(lost, 0) << "of " << 2 * Pairs;
    for (const UserSetting& setting : everySetting())
        EXPECT_EQ(qt.value(qText(setting.section + "/" + setting.key)).toString(),
                  qText(setting.value))
            << setting.section << "/" << setting.key;
}

// A program writes only what it changed: values it sets as it read them leave what another
// program wrote meanwhile, and a value it changed is written even where the file already
// holds it.
TEST_F(SettingsStoreTest, AProgramWritesOnlyTheValuesItChanged) {
    writeBytes(file(), "[PREVIEW]\nRenderMode=1\n[4000View]\nColorType=1\n");
    QtSettingsStore shading;
    QtSettingsStore colouring;
    shading.setInt("PREVIEW", "RenderMode", 0);
    shading.setInt("4000View", "ColorType", shading.getInt("4000View", "ColorType", 1));
    shading.keep();
    colouring.setInt("4000View", "ColorType", 5);
    colouring.setInt("PREVIEW", "RenderMode", colouring.getInt("PREVIEW", "RenderMode", 1));
    // Asked with a default and set to it: no change either.
    colouring.setInt("PREVIEW", "GroundMode", colouring.getInt("PREVIEW", "GroundMode", 3));
    colouring.keep();
    EXPECT_EQ(bytesOf(file()), "[4000View]\nColorType=5\n\n[PREVIEW]\nRenderMode=0\n");
    // Changed and changed back: the run's choice is what it last set.
    shading.setInt("PREVIEW", "RenderMode", 1);
    shading.keep();
    EXPECT_EQ(bytesOf(file()), "[4000View]\nColorType=5\n\n[PREVIEW]\nRenderMode=1\n");
}

// A program that holds the settings' turn too long keeps another's choice from the file, and
// the other says so; once the turn is free again, the choice is written.
TEST_F(SettingsStoreTest, AChoiceWaitsForTheTurnAndIsToldWhenItDoesNotCome) {
    writeBytes(file(), "[4000View]\nColorType=1\n");
    std::vector<std::string> told;
    QtSettingsStore store([&](const std::string& text) { told.push_back(text); });
    const std::string lock = file().string() + ".lock";
    {
        // Held by a program that runs, as Qt's own settings writer holds it.
        QLockFile held(qText(lock));
        ASSERT_TRUE(held.tryLock(0));
        store.setInt("4000View", "ColorType", 5);
        store.keep();
        EXPECT_EQ(bytesOf(file()), "[4000View]\nColorType=1\n");
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], "Tarvik's settings file " + file().string() +
                               " can't be written (another program has held its lock file " + lock +
                               " for more than 2 seconds): the choices made now will " +
                               "not be kept.");
    }
    store.keep();
    EXPECT_EQ(bytesOf(file()), "[4000View]\nColorType=5\n");
    EXPECT_FALSE(fs::exists(lock));
}

// The settings file has a second name, so it is written in place, and the program is killed
// with -9 after each call of that write in turn. Whatever the file holds then, the next start
// reads every setting as it was or as the killed run chose it, says where old bytes left
// beside the file are, and its next choice keeps every setting beside its own.
TEST_F(SettingsStoreTest, AWriteKilledAtEachStepOverAHardLinkLosesNoSetting) {
    const std::string older = writtenByQt(everySetting(300), {});
    const fs::path link = config_.path() / "elsewhere" / "Tarvik.conf";
    const auto oldBytesBeside = [&] {
        std::vector<std::string> kept;
        for (const auto& entry : fs::directory_iterator(file().parent_path()))
            if (entry.path().string().ends_with(".old"))
                kept.push_back(entry.path().string());
        return kept;
    };
    const auto arrange = [&] {
        fs::create_directories(file().parent_path());
        for (const auto& entry : fs::directory_iterator(file().parent_path()))
            if (entry.path() != file())
                fs::remove(entry.path());
        fs::remove(link);
        writeBytes(file(), older);
        ::chmod(file().c_str(), 0600);
        fs::create_directories(link.parent_path());
        fs::create_hard_link(file(), link);
    };
    const auto choose = [](QtSettingsStore& store) {
        store.setInt("4000View", "ColorType", 2);
        store.keep();
    };
    arrange();
    const std::string counted = inChild([&] {
        QtSettingsStore store;
        fileCalls::resetCounts();
        choose(store);
        std::string counts;
        for (const FileCall call : EveryFileCall)
            counts += std::to_string(fileCalls::countOf(call)) + " ";
        return counts;
    });
    std::istringstream counts(counted);
    int steps = 0;
    for (const FileCall call : EveryFileCall) {
        int calls = 0;
        counts >> calls;
        for (int nth = 1; nth <= calls; ++nth, ++steps) {
            SCOPED_TRACE(std::string("killed after ") + nameOf(call) + " " + std::to_string(nth));
            arrange();
            StoppedSave save([&](const StoppedSave::Middle& middle) {
                QtSettingsStore store;
                int seen = 0;
                fileCalls::watch([&](FileCall made) {
                    if (made == call && ++seen == nth)
                        middle();
                });
                choose(store);
            });
            ASSERT_TRUE(save.inTheMiddle());
            save.kill();
            const std::vector<std::string> kept = oldBytesBeside();
            ASSERT_LE(kept.size(), 1u);
            std::vector<std::string> told;
            {
                QtSettingsStore store([&](const std::string& text) { told.push_back(text); });
                for (const UserSetting& setting : everySetting(300)) {
                    const std::string read = store.getString(setting.section, setting.key, "none");
                    if (setting.key == "ColorType")
                        EXPECT_TRUE(read == setting.value || read == "2") << read;
                    else
                        EXPECT_EQ(read, setting.value) << setting.section << "/" << setting.key;
                }
                if (kept.empty())
                    EXPECT_TRUE(told.empty());
                else
                    EXPECT_EQ(told, std::vector<std::string>{
                                        "A write of Tarvik's settings file " + file().string() +
                                        " was cut short. Tarvik starts with the settings it kept "
                                        "in " +
                                        kept[0] + ", and keeps them in " + file().string() +
                                        " again with the next choice made."});
                store.setInt("PREVIEW", "GroundMode", 0);
            }
            // Both names hold every setting with the new choice; the old bytes are in the file
            // again and go.
            EXPECT_EQ(fs::hard_link_count(file()), 2u);
            const QSettings qt(readByQt(link), QSettings::IniFormat);
            EXPECT_EQ(qt.value("PREVIEW/GroundMode").toString(), "0");
            for (const UserSetting& setting : everySetting(300)) {
                if (setting.key == "ColorType" || setting.key == "GroundMode")
                    continue;
                EXPECT_EQ(qt.value(qText(setting.section + "/" + setting.key)).toString(),
                          qText(setting.value))
                    << setting.section << "/" << setting.key;
            }
            EXPECT_TRUE(oldBytesBeside().empty());
        }
    }
    EXPECT_GE(steps, 8);
}

} // namespace
