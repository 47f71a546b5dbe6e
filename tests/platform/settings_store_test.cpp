// The program's settings file and Qt's own settings files are one format, both ways: the store
// reads every setting as QSettings wrote it, QSettings reads every setting the store wrote,
// and the store writes the very bytes QSettings writes for the same values, over a new file
// and over one QSettings wrote before. Odd files read the same in both. Keeping the file
// private only takes rights from others.
#include "platform/QtSettingsStore.h"
#include "platform/SettingsText.h"
#include "support/EverySetting.h"
#include "support/ScratchFolder.h"

#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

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
    fs::path qtFile() const { return config_.path() / "qt.conf"; }

    // What QSettings writes for `settings` over the file `over` holds.
    std::string writtenByQt(const std::vector<UserSetting>& settings, const std::string& over) {
        writeBytes(qtFile(), over);
        {
            QSettings qt(QString::fromStdString(qtFile().string()), QSettings::IniFormat);
            for (const UserSetting& setting : settings)
                qt.setValue(qText(setting.section + "/" + setting.key), qText(setting.value));
        }
        return bytesOf(qtFile());
    }

    ScratchFolder config_;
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
        const QSettings qt(QString::fromStdString(file().string()), QSettings::IniFormat);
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

TEST_F(SettingsStoreTest, OddFilesReadAsQtReadsThem) {
    for (const std::string odd : {
             "[S]\n  k  =  a b  \nq=\" a \"\nsemi=a;b\n;c=x\nlong=\"a\nb\"\njoin=a\\\nb\n",
             "[S]\r\nesc=\\101\\x42\\q\\x\nlist=a, b\none=a,\nat=@@x\nfoo=@Foo(x)\n",
             "g=1\n[General]\nh=2\n[%General]\ni=3\n[S]\nkey%20x=1\na\\b=2\n%U00e9=3\n",
             "\xEF\xBB\xBF[S]\nk=1\n[T]\nk=2\n[S]\nk=3\nnoise\n[U\nv=4\n",
             "[S]\nt=\"a\\\"b\" c\nu=\\\nw=x\\\n",
         }) {
        writeBytes(qtFile(), odd);
        const QSettings qt(QString::fromStdString(qtFile().string()), QSettings::IniFormat);
        const SettingsText text(odd);
        for (const QString& key : qt.allKeys()) {
            const std::string* read = text.find(key.toStdString());
            ASSERT_NE(read, nullptr) << key.toStdString() << " in " << odd;
            EXPECT_EQ(qText(*read), qt.value(key).toString()) << key.toStdString() << " in " << odd;
        }
    }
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

} // namespace
