// The settings store: the file rules for reading and writing, byte for byte.
#include "IniFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

String MakeTempFolder()
{
    char pattern[] = "/tmp/vistrel-ini-XXXXXX";
    return String(mkdtemp(pattern));
}

void WriteText(const String& path, const String& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

String ReadText(const String& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<String> FolderEntries(const String& folder)
{
    std::vector<String> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (String(entry->d_name) != "." && String(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

class IniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeTempFolder();
        path = folder + "/Vistrel.ini";
    }
    void TearDown() override
    {
        for (const String& mount : mounts)
            umount2(mount.c_str(), MNT_DETACH);
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    // Makes target (a folder or a file) read-only for this process: by
    // permissions for an ordinary user, by a read-only mount for root,
    // whom permissions do not stop.
    bool MakeReadOnly(const String& target, bool isFolder)
    {
        if (geteuid() != 0)
            return chmod(target.c_str(), isFolder ? 0555 : 0444) == 0;
        if (isFolder) {
            const String saved = ReadText(path);
            if (mount("none", target.c_str(), "tmpfs", 0, nullptr) != 0)
                return false;
            mounts.push_back(target);
            WriteText(path, saved);
            return mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        }
        if (mount(target.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        mounts.push_back(target);
        return mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }

    String folder, path;
    std::vector<String> mounts;
};

struct ReadCase {
    const char* value;
    int expected;
};

TEST_F(IniTest, IntegersReadAsTheRulesSay)
{
    const ReadCase cases[] = {
        {"640", 640},       {"0x320", 800},      {"0X1f", 31},      {"$258", 600},
        {"-7", -7},         {"+5", 5},           {"-$10", -16},     {"007", 7},
        {"2147483647", 2147483647},              {"-2147483648", -2147483647 - 1},
        {"2147483648", 99}, {"0x80000000", 99},  {"640px", 99},     {"", 99},
        {"1.5", 99},        {"0x", 99},          {"$", 99},         {"-", 99},
        {"- 5", 99},        {"abc", 99},         {"12 34", 99},
    };
    for (const ReadCase& c : cases) {
        WriteText(path, String("[POSITION]\r\nWIDTH=") + c.value + "\r\n");
        EXPECT_EQ(TIniFile(path).ReadInteger("POSITION", "WIDTH", 99), c.expected) << "value '" << c.value << "'";
    }
}

TEST_F(IniTest, MissingFileSectionOrKeyReadsTheDefault)
{
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("POSITION", "WIDTH", 640), 640);
    WriteText(path, "[TIP]\r\nCOUNT=3\r\n[STATE]\r\nWIDTH=5\r\n");
    EXPECT_EQ(ini.ReadInteger("POSITION", "WIDTH", 640), 640);
    EXPECT_EQ(ini.ReadInteger("TIP", "OTHER", -1), -1);
    EXPECT_EQ(ini.ReadInteger("TIP", "COUNT", 0), 3);
    // Reading never creates the file.
    std::remove(path.c_str());
    ini.ReadInteger("TIP", "COUNT", 0);
    EXPECT_TRUE(FolderEntries(folder).empty());
}

TEST_F(IniTest, BooleansAreIntegersAndAnyNumberButZeroIsTrue)
{
    struct BoolCase {
        const char* value;
        bool withDefaultFalse, withDefaultTrue;
    };
    const BoolCase cases[] = {
        {"1", true, true}, {"2", true, true},     {"-1", true, true},   {"0", false, false},
        {"0x0", false, false}, {"true", false, true}, {"", false, true},
    };
    for (const BoolCase& c : cases) {
        WriteText(path, String("[OPTION]\r\nALWAYS_TOP=") + c.value + "\r\n");
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadBool("OPTION", "ALWAYS_TOP", false), c.withDefaultFalse) << c.value;
        EXPECT_EQ(ini.ReadBool("OPTION", "ALWAYS_TOP", true), c.withDefaultTrue) << c.value;
    }
}

TEST_F(IniTest, NamesMatchWithoutRegardToCaseAndTheFirstSectionCounts)
{
    WriteText(path, "[position]\nwidth = 800 \n[POSITION]\nWIDTH=1\nHEIGHT=2\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("POSITION", "WIDTH", 0), 800);
    EXPECT_EQ(ini.ReadInteger("POSITION", "HEIGHT", 0), 0);
}

TEST_F(IniTest, NothingIsCachedBetweenReads)
{
    TIniFile ini(path);
    WriteText(path, "[TIP]\r\nCOUNT=3\r\n");
    EXPECT_EQ(ini.ReadInteger("TIP", "COUNT", 0), 3);
    WriteText(path, "[TIP]\r\nCOUNT=4\r\n");
    EXPECT_EQ(ini.ReadInteger("TIP", "COUNT", 0), 4);
}

struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    int value;
    const char* after;
};

TEST_F(IniTest, WritesChangeOnlyTheirOwnBytes)
{
    const String edited =
        "; kept by hand\r\n"
        "\r\n"
        "[position]\n"
        "width = 10  \n"
        "foo=bar\r\n"
        "# note\r\n"
        "\r\n"
        "[OTHER]\r\n"
        "X=1\r\n";
    const WriteCase cases[] = {
        {"replace in place, spelling and line break kept", edited.c_str(), "POSITION", "WIDTH", 800,
         "; kept by hand\r\n\r\n[position]\nwidth = 800  \nfoo=bar\r\n# note\r\n\r\n[OTHER]\r\nX=1\r\n"},
        {"new key after the section's last entry", edited.c_str(), "POSITION", "HEIGHT", -7,
         "; kept by hand\r\n\r\n[position]\nwidth = 10  \nfoo=bar\r\nHEIGHT=-7\r\n# note\r\n\r\n[OTHER]\r\nX=1\r\n"},
        {"new section at the end", edited.c_str(), "STATE", "MAXIMIZED", 1,
         "; kept by hand\r\n\r\n[position]\nwidth = 10  \nfoo=bar\r\n# note\r\n\r\n[OTHER]\r\nX=1\r\n"
         "[STATE]\r\nMAXIMIZED=1\r\n"},
        {"empty value filled", "[TIP]\r\nCOUNT=\r\n", "TIP", "COUNT", 3, "[TIP]\r\nCOUNT=3\r\n"},
        {"no line break at the end", "[TIP]\r\nCOUNT=3", "TIP", "COUNT", 4, "[TIP]\r\nCOUNT=4"},
        {"key after a last line without break", "[TIP]\r\nCOUNT=3", "TIP", "X", 0,
         "[TIP]\r\nCOUNT=3\r\nX=0\r\n"},
        {"key into a bare section header", "[TIP]", "TIP", "COUNT", 0, "[TIP]\r\nCOUNT=0\r\n"},
        {"section after a last line without break", "X=1", "TIP", "COUNT", 2, "X=1\r\n[TIP]\r\nCOUNT=2\r\n"},
        {"empty file", "", "OPTION", "CONTINUE_TIME", 1000, "[OPTION]\r\nCONTINUE_TIME=1000\r\n"},
    };
    for (const WriteCase& c : cases) {
        WriteText(path, c.before);
        TIniFile(path).WriteInteger(c.section, c.key, c.value);
        EXPECT_EQ(ReadText(path), c.after) << c.name;
    }
}

TEST_F(IniTest, AFirstRunBuildsTheFileInCrLfLines)
{
    TIniFile ini(path);
    ini.WriteInteger("TIP", "COUNT", 1);
    ini.WriteBool("STATE", "MAXIMIZED", false);
    ini.WriteInteger("POSITION", "WIDTH", 640);
    ini.WriteInteger("POSITION", "LEFT", -100);
    ini.WriteBool("OPTION", "ALWAYS_TOP", true);
    ini.WriteInteger("TIP", "COUNT", 2);
    EXPECT_EQ(ReadText(path),
              "[TIP]\r\nCOUNT=2\r\n[STATE]\r\nMAXIMIZED=0\r\n[POSITION]\r\nWIDTH=640\r\nLEFT=-100\r\n"
              "[OPTION]\r\nALWAYS_TOP=1\r\n");
    EXPECT_EQ(ini.ReadInteger("POSITION", "LEFT", 0), -100);
}

TEST_F(IniTest, WritesReplaceTheFileAndLeaveNothingBeside)
{
    WriteText(path, "[TIP]\r\nCOUNT=3\r\n");
    chmod(path.c_str(), 0640);
    TIniFile(path).WriteInteger("TIP", "COUNT", 4);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(FolderEntries(folder), std::vector<String>{"Vistrel.ini"});
}

TEST_F(IniTest, MissingFoldersAreCreated)
{
    const String nested = folder + "/config/deeper/Vistrel.ini";
    TIniFile(nested).WriteBool("STATE", "MAXIMIZED", true);
    EXPECT_EQ(ReadText(nested), "[STATE]\r\nMAXIMIZED=1\r\n");
}

TEST_F(IniTest, AnUnwritableFileOrFolderRaisesAndKeepsTheOldFile)
{
    const String original = "; mine\r\n[TIP]\r\nCOUNT=3\r\n";
    for (bool wholeFolder : {false, true}) {
        WriteText(path, original);
        if (!MakeReadOnly(wholeFolder ? folder : path, wholeFolder))
            GTEST_SKIP() << "cannot make a read-only file here";
        TIniFile ini(path);
        try {
            ini.WriteInteger("TIP", "COUNT", 4);
            ADD_FAILURE() << "no exception, folder " << wholeFolder;
        } catch (const EIniFileException& error) {
            EXPECT_EQ(error.Message, "Unable to write to " + path);
        }
        EXPECT_EQ(ReadText(path), original);
        EXPECT_EQ(FolderEntries(folder), std::vector<String>{"Vistrel.ini"});
        EXPECT_EQ(ini.ReadInteger("TIP", "COUNT", 0), 3);
        for (const String& mount : mounts)
            umount2(mount.c_str(), MNT_DETACH);
        mounts.clear();
        chmod(folder.c_str(), 0755);
        chmod(path.c_str(), 0644);
    }
}

TEST_F(IniTest, SettingsPathFollowsXdgConfigHome)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const String keep = saved ? saved : "";
    const String home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "/some/where", 1);
    EXPECT_EQ(SettingsFilePath(), "/some/where/Vistrel.ini");
    setenv("XDG_CONFIG_HOME", "", 1);
    setenv("HOME", "/home/user", 1);
    EXPECT_EQ(SettingsFilePath(), "/home/user/.config/Vistrel.ini");
    setenv("HOME", home.c_str(), 1);
    if (saved)
        setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
