// The settings store: the file rules for reading and writing, byte for byte.
#include "IniFiles.h"
#include "SettingsPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Creates a new folder with mkdtemp, which replaces the X's with a unique suffix, and returns the
// folder's path.
String MakeTempFolder()
{
    char pattern[] = "/tmp/vistrel-ini-XXXXXX";
    return String(mkdtemp(pattern));
}

// Overwrites the file with the text byte for byte; binary mode keeps the \r\n pairs as given.
void WriteText(const String& path, const String& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Returns the whole file as text, read through its stream buffer.
String ReadText(const String& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lists the names in the folder other than . and .., in the order readdir gives them. A folder
// that cannot be opened gives no names.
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

// Each test works in its own temporary folder, with path naming the settings file inside it.
// mounts lists what MakeReadOnly has mounted.
class IniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeTempFolder();
        path = folder + "/Vistrel.ini";
    }
    void TearDown() override
    {
        // Mounts are detached before the folder is removed, because rm -rf cannot delete through a
        // read-only mount.
        for (const String& mount : mounts)
            umount2(mount.c_str(), MNT_DETACH);
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    // Makes target (a folder or a file) read-only for this process: by
    // permissions for an ordinary user, by a read-only mount for root,
    // whom permissions do not stop.
    bool MakeReadOnly(const String& target, bool isFolder)
    {
        // For a non-root user, a folder is made read-only together with the settings file in it,
        // while a file is made read-only by itself.
        if (geteuid() != 0)
            return (!isFolder || chmod(path.c_str(), 0444) == 0) && chmod(target.c_str(), isFolder ? 0555 : 0444) == 0;
        if (isFolder) {
            // A tmpfs mounted on the folder hides its contents. The settings file is therefore
            // saved first and written again into the fresh tmpfs before the tmpfs turns read-only.
            const String saved = ReadText(path);
            if (mount("none", target.c_str(), "tmpfs", 0, nullptr) != 0)
                return false;
            mounts.push_back(target);
            WriteText(path, saved);
            return mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        }
        // The file is bind-mounted onto itself and then remounted read-only, because a bind mount
        // cannot be made read-only in the same call.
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
    // Accepted forms are decimal, hex with 0x, 0X or $, a sign before either, and leading zeros
    // that still read as decimal (007 is 7). A value outside 32-bit int range, trailing text,
    // inner spaces or an empty value gives the default 99. -2147483647 - 1 is written that way
    // because 2147483648 on its own is not an int.
    const ReadCase cases[] = {
        {"640", 640},       {"0x320", 800},      {"0X1f", 31},      {"$258", 600},
        {"-7", -7},         {"+5", 5},           {"-$10", -16},     {"007", 7},
        {"2147483647", 2147483647},              {"-2147483648", -2147483647 - 1},
        {"2147483648", 99}, {"0x80000000", 99},  {"640px", 99},     {"", 99},
        {"1.5", 99},        {"0x", 99},          {"$", 99},         {"-", 99},
        {"- 5", 99},        {"abc", 99},         {"12 34", 99},
    };
    for (const ReadCase& c : cases) {
        // Each case rewrites the file, and a new TIniFile reads it.
        WriteText(path, String("[POSITION]\r\nWIDTH=") + c.value + "\r\n");
        EXPECT_EQ(TIniFile(path).ReadInteger("POSITION", "WIDTH", 99), c.expected) << "value '" << c.value << "'";
    }
}

TEST_F(IniTest, MissingFileSectionOrKeyReadsTheDefault)
{
    // The object is made before the file exists, and the later write is still seen.
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("POSITION", "WIDTH", 640), 640);
    WriteText(path, "[TIP]\r\nCOUNT=3\r\n[STATE]\r\nWIDTH=5\r\n");
    // The WIDTH under STATE is not taken as POSITION's.
    EXPECT_EQ(ini.ReadInteger("POSITION", "WIDTH", 640), 640);
    EXPECT_EQ(ini.ReadInteger("TIP", "OTHER", -1), -1);
    EXPECT_EQ(ini.ReadInteger("TIP", "COUNT", 0), 3);
    // Reading never creates the file.
    std::remove(path.c_str());
    ini.ReadInteger("TIP", "COUNT", 0);
    EXPECT_TRUE(FolderEntries(folder).empty());
}

// Editors that save with a UTF-8 byte-order mark put it before the first line.
TEST_F(IniTest, AByteOrderMarkHidesNoSection)
{
    // In the first three cases the mark stands before a header or a comment, with CR LF or LF
    // lines and a lower-case section name, and each case still reads its width.
    const struct {
        const char* text;
        int width;
    } cases[] = {
        {"\xEF\xBB\xBF[POSITION]\r\nWIDTH=800\r\n", 800},
        {"\xEF\xBB\xBF[position]\nWIDTH=801\n[TIP]\nCOUNT=2\n", 801},
        {"\xEF\xBB\xBF; a comment\r\n[POSITION]\r\nWIDTH=802\r\n", 802},
        // Only a mark at the very start is one.
        {"[TIP]\r\n\xEF\xBB\xBF[POSITION]\r\nWIDTH=803\r\n", 640},
    };
    for (const auto& c : cases) {
        WriteText(path, c.text);
        EXPECT_EQ(TIniFile(path).ReadInteger("POSITION", "WIDTH", 640), c.width) << c.text;
    }
}

TEST_F(IniTest, BooleansAreIntegersAndAnyNumberButZeroIsTrue)
{
    struct BoolCase {
        const char* value;
        bool withDefaultFalse, withDefaultTrue;
    };
    // ReadBool reads the value as an integer. Any nonzero number is true and zero in any spelling,
    // such as 0x0, is false. Text that is no number, such as true or an empty value, gives the
    // default.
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
    // Names match in any case, and spaces around the key and the value are trimmed, so "width =
    // 800 " reads 800. Only the first [position] is searched, so HEIGHT in the second section is
    // not found.
    WriteText(path, "[position]\nwidth = 800 \n[POSITION]\nWIDTH=1\nHEIGHT=2\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("POSITION", "WIDTH", 0), 800);
    EXPECT_EQ(ini.ReadInteger("POSITION", "HEIGHT", 0), 0);
}

TEST_F(IniTest, NothingIsCachedBetweenReads)
{
    // One object reads two versions of the file, and each read sees the file as it is at that
    // moment.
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
    // The hand-edited file mixes CR LF and LF lines, a comment, blank lines, a lower-case section
    // name and a spaced key.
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
    // A value replaced in place changes only its own bytes, and the spaces after it stay. A new
    // key goes right after the section's last entry, ahead of the comment and the blank line, and
    // new lines end in CR LF. A new section is appended with no blank line before it. A last line
    // without a break keeps none when replaced, but gets one before anything is added after it. A
    // byte-order mark stays in front.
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
        {"byte-order mark before the first section, key replaced", "\xEF\xBB\xBF[POSITION]\r\nWIDTH=10\r\n",
         "POSITION", "WIDTH", 800, "\xEF\xBB\xBF[POSITION]\r\nWIDTH=800\r\n"},
        {"byte-order mark before the first section, key added", "\xEF\xBB\xBF[POSITION]\r\nWIDTH=10\r\n",
         "POSITION", "TOP", 5, "\xEF\xBB\xBF[POSITION]\r\nWIDTH=10\r\nTOP=5\r\n"},
        {"byte-order mark alone", "\xEF\xBB\xBF", "TIP", "COUNT", 1, "\xEF\xBB\xBF[TIP]\r\nCOUNT=1\r\n"},
    };
    for (const WriteCase& c : cases) {
        WriteText(path, c.before);
        TIniFile(path).WriteInteger(c.section, c.key, c.value);
        EXPECT_EQ(ReadText(path), c.after) << c.name;
    }
}

TEST_F(IniTest, AFirstRunBuildsTheFileInCrLfLines)
{
    // Sections appear in the order of their first write and booleans are written as 0 and 1. The
    // second COUNT write replaces the first in place.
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
    // The file's 0640 mode must survive the write, and no temporary file may remain beside it.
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
    // Both missing folders, config and deeper, are made before the file is written.
    TIniFile(nested).WriteBool("STATE", "MAXIMIZED", true);
    EXPECT_EQ(ReadText(nested), "[STATE]\r\nMAXIMIZED=1\r\n");
}

TEST_F(IniTest, AnUnwritableFileOrFolderRaisesAndKeepsTheOldFile)
{
    const String original = "; mine\r\n[TIP]\r\nCOUNT=3\r\n";
    // The first round makes only the file read-only; the second makes the folder read-only as
    // well.
    for (bool wholeFolder : {false, true}) {
        WriteText(path, original);
        if (!MakeReadOnly(wholeFolder ? folder : path, wholeFolder))
            GTEST_SKIP() << "cannot make a read-only file here";
        TIniFile ini(path);
        try {
            ini.WriteInteger("TIP", "COUNT", 4);
            ADD_FAILURE() << "no exception, folder " << wholeFolder;
        } catch (const EIniFileException& error) {
            // The error names the path. The old file, the folder entries and the value read back
            // must all be unchanged.
            EXPECT_EQ(error.Message, "Unable to write to " + path);
        }
        EXPECT_EQ(ReadText(path), original);
        EXPECT_EQ(FolderEntries(folder), std::vector<String>{"Vistrel.ini"});
        EXPECT_EQ(ini.ReadInteger("TIP", "COUNT", 0), 3);
        // Mounts and permissions are undone so that the next round can write the file again and
        // TearDown can remove the folder.
        for (const String& mount : mounts)
            umount2(mount.c_str(), MNT_DETACH);
        mounts.clear();
        chmod(folder.c_str(), 0755);
        chmod(path.c_str(), 0644);
    }
}

// A settings file kept elsewhere (a dotfiles folder) and linked into the
// config folder: every write reaches the target and the link stays.
TEST_F(IniTest, WritesGoThroughSymbolicLinksToTheirTarget)
{
    const String dotfiles = folder + "/dotfiles";
    mkdir(dotfiles.c_str(), 0755);
    // A relative link text is resolved from the link's own folder: dotfiles/Vistrel.ini from the
    // config folder, and Vistrel.ini from dotfiles for the hop.
    const struct {
        const char* name;
        std::vector<std::pair<String, String>> links;  // link, what it points to
        String target;
        bool targetExists;
    } cases[] = {
        {"absolute link", {{path, dotfiles + "/Vistrel.ini"}}, dotfiles + "/Vistrel.ini", true},
        {"relative link", {{path, "dotfiles/Vistrel.ini"}}, dotfiles + "/Vistrel.ini", true},
        {"link to a link", {{path, dotfiles + "/hop"}, {dotfiles + "/hop", "Vistrel.ini"}}, dotfiles + "/Vistrel.ini",
         true},
        {"link to a file not there yet", {{path, dotfiles + "/new/Vistrel.ini"}}, dotfiles + "/new/Vistrel.ini", false},
    };
    for (const auto& c : cases) {
        // Each round starts with an empty dotfiles folder and no link at path.
        std::system(("rm -rf '" + dotfiles + "'/* '" + path + "'").c_str());
        for (const auto& [link, pointsTo] : c.links)
            ASSERT_EQ(symlink(pointsTo.c_str(), link.c_str()), 0) << c.name;
        if (c.targetExists)
            WriteText(c.target, "; mine\r\n[TIP]\r\nCOUNT=3\r\n");
        TIniFile ini(path);
        // The read follows the links; with no target yet, it gives the default 0.
        EXPECT_EQ(ini.ReadInteger("TIP", "COUNT", 0), c.targetExists ? 3 : 0) << c.name;
        ini.WriteInteger("TIP", "COUNT", 4);
        ini.WriteBool("STATE", "MAXIMIZED", true);
        // Every link in the chain must still be a link after the writes.
        for (const auto& [link, pointsTo] : c.links) {
            struct stat st {};
            EXPECT_TRUE(lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) << c.name << ": " << link;
        }
        // The target receives both writes and keeps its comment. A target that was missing is
        // created, together with its new folder.
        EXPECT_EQ(ReadText(c.target), String(c.targetExists ? "; mine\r\n[TIP]\r\nCOUNT=4\r\n" : "[TIP]\r\nCOUNT=4\r\n") +
                                          "[STATE]\r\nMAXIMIZED=1\r\n")
            << c.name;
        EXPECT_EQ(ini.ReadInteger("TIP", "COUNT", 0), 4) << c.name;
        EXPECT_EQ(FolderEntries(folder).size(), 2u) << c.name;  // the link and dotfiles, nothing left beside
    }
}

// A folder that takes no new file (no temporary file can be made there)
// while the settings file in it is writable: the file is written in place.
TEST_F(IniTest, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    const String original = "; mine\r\n[TIP]\r\nCOUNT=3\r\n";
    if (geteuid() != 0) {
        WriteText(path, original);
        // For a non-root user, the 0555 folder refuses new files while the file keeps its own
        // write permission.
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    } else {
        // Root passes permission bits: the folder is a read-only mount and
        // the file a writable one bound onto its place there.
        const String outside = MakeTempFolder();
        WriteText(outside + "/Vistrel.ini", original);
        ASSERT_TRUE(MakeReadOnly(folder, true));
        const bool bound = mount((outside + "/Vistrel.ini").c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (bound)
            mounts.insert(mounts.begin(), path);
        std::system(("rm -rf '" + outside + "'").c_str());
        ASSERT_TRUE(bound);
    }
    TIniFile ini(path);
    ini.WriteInteger("TIP", "COUNT", 10);
    ini.WriteBool("STATE", "MAXIMIZED", false);
    EXPECT_EQ(ReadText(path), "; mine\r\n[TIP]\r\nCOUNT=10\r\n[STATE]\r\nMAXIMIZED=0\r\n");
    ini.WriteInteger("TIP", "COUNT", 2);  // a shorter file leaves no tail of the longer one
    EXPECT_EQ(ReadText(path), "; mine\r\n[TIP]\r\nCOUNT=2\r\n[STATE]\r\nMAXIMIZED=0\r\n");
    EXPECT_EQ(FolderEntries(folder), std::vector<String>{"Vistrel.ini"});
    // Restores write permission on the folder so TearDown can remove it.
    chmod(folder.c_str(), 0755);
}

// What stands at a path and, through a link, at its target: kind, device
// number, link text and size, enough to see that nothing was replaced.
String Describe(const String& path)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return "nothing";
    // Only the file-type bits of the mode are shown, in octal.
    String text = Format("mode %o", st.st_mode & S_IFMT);
    if (S_ISLNK(st.st_mode)) {
        // The buffer is zeroed and filled at most to one byte short, so the link text ends in a
        // zero byte, since readlink adds none.
        char target[4096] = {};
        readlink(path.c_str(), target, sizeof target - 1);
        text += String(" -> ") + target;
        // stat follows the link; a dangling or looping link stops the description after the link
        // text.
        if (stat(path.c_str(), &st) != 0)
            return text;
        text += Format(", target mode %o", st.st_mode & S_IFMT);
    }
    // st_rdev tells the null device apart from the zero device.
    return text + Format(", device %u:%u, size %lld", major(st.st_rdev), minor(st.st_rdev),
                         static_cast<long long>(st.st_size));
}

// Only a regular file is read, and only a regular file is replaced or a new
// one made: whatever else stands there reads as no file and refuses the
// write, and is left exactly as it was.
TEST_F(IniTest, OnlyARegularFileIsReadOrWritten)
{
    const String settings = "; mine\r\n[TIP]\r\nCOUNT=3\r\n";
    // Each lambda builds one kind of thing at a path: a settings file, a device or a link.
    auto file = [&](const String& at) { WriteText(at, settings); };
    // A device of major 1 (3 null, 5 zero) at `at`. Only root may make one:
    // for anyone else `at` becomes the system's own, which such a user can
    // neither replace nor write a file beside.
    auto node = [](String& at, unsigned minorNumber) {
        // at is taken by reference, so for a non-root user path or target itself is switched to
        // the system device. The loop resets both each round.
        if (geteuid() != 0)
            at = minorNumber == 3 ? "/dev/null" : "/dev/zero";
        else
            ASSERT_EQ(mknod(at.c_str(), S_IFCHR | 0666, makedev(1, minorNumber)), 0) << at;
    };
    auto link = [](const String& to, const String& at) { ASSERT_EQ(symlink(to.c_str(), at.c_str()), 0) << at; };
    String target;
    const struct {
        const char* name;
        std::function<void()> make;
        int reads;     // TIP COUNT read, 0 the default
        bool written;  // false: the write raises
    } cases[] = {
        {"regular file", [&] { file(path); }, 3, true},
        {"missing", [] {}, 0, true},
        {"link to a regular file", [&] { file(target); link(target, path); }, 3, true},
        {"dangling link", [&] { link(target, path); }, 0, true},
        {"null device", [&] { node(path, 3); }, 0, false},
        {"link to a null device", [&] { node(target, 3); link(target, path); }, 0, false},
        {"link to a zero device", [&] { node(target, 5); link(target, path); }, 0, false},
        {"FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); }, 0, false},
        {"link to a FIFO", [&] { ASSERT_EQ(mkfifo(target.c_str(), 0666), 0); link(target, path); }, 0, false},
        {"folder", [&] { mkdir(path.c_str(), 0755); }, 0, false},
        {"link to a folder", [&] { mkdir(target.c_str(), 0755); link(target, path); }, 0, false},
        {"link loop", [&] { link(path, path); }, 0, false},
    };
    for (const auto& c : cases) {
        // Each round starts from an empty folder, with path and target reset.
        std::system(("rm -rf '" + folder + "'/*").c_str());
        path = folder + "/Vistrel.ini";
        target = folder + "/target";
        c.make();
        // Taken before any access, so that a refused write can be shown to have changed nothing.
        const String before = Describe(path);
        const std::vector<String> entries = FolderEntries(folder);
        alarm(10);  // a blocking open or a read that never ends fails the test instead of holding it
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadInteger("TIP", "COUNT", 0), c.reads) << c.name;
        bool raised = false;
        try {
            ini.WriteInteger("TIP", "COUNT", 4);
        } catch (const EIniFileException& error) {
            raised = true;
            EXPECT_EQ(error.Message, "Unable to write to " + path) << c.name;
        }
        alarm(0);
        EXPECT_EQ(raised, !c.written) << c.name;
        // A written case must read back 4, and a link must stay a link while a non-link stays a
        // non-link. A refused case must leave the path and the folder exactly as before.
        if (c.written) {
            EXPECT_EQ(ini.ReadInteger("TIP", "COUNT", 0), 4) << c.name;
            EXPECT_EQ(Describe(path).find(" -> ") != String::npos, before.find(" -> ") != String::npos) << c.name;
        } else {
            EXPECT_EQ(Describe(path), before) << c.name;
            EXPECT_EQ(FolderEntries(folder), entries) << c.name;
        }
    }
}

TEST_F(IniTest, SettingsPathFollowsXdgConfigHome)
{
    // XDG_CONFIG_HOME is used when set; when it is set but empty, HOME/.config is used. HOME is
    // set back to its saved value, and XDG_CONFIG_HOME is unset again if it was unset before.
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
