#include "IniFiles.h"
#include "ReplaceFile.h"
#include "SysUtils.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool SameName(const String& a, const String& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// Offsets of [begin, end) after trimming blanks at both ends.
void TrimRange(const String& text, size_t& begin, size_t& end)
{
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
}

// One line of the file: its text runs from begin to end, its line break
// (CR LF, LF or none on the last line) from end to next.
struct Line {
    size_t begin, end, next;
};

// A UTF-8 byte-order mark that an editor put before the first line; it
// belongs to no line, and the writes keep it where it is.
const String ByteOrderMark = "\xEF\xBB\xBF";

size_t ContentStart(const String& text)
{
    return text.compare(0, ByteOrderMark.size(), ByteOrderMark) == 0 ? ByteOrderMark.size() : 0;
}

std::vector<Line> SplitLines(const String& text)
{
    std::vector<Line> lines;
    size_t begin = ContentStart(text);
    while (begin < text.size()) {
        size_t newline = text.find('\n', begin);
        if (newline == String::npos) {
            lines.push_back({begin, text.size(), text.size()});
            break;
        }
        size_t end = newline > begin && text[newline - 1] == '\r' ? newline - 1 : newline;
        lines.push_back({begin, end, newline + 1});
        begin = newline + 1;
    }
    return lines;
}

// "[NAME]" lines start a section.
bool IsSection(const String& text, const Line& line, String& name)
{
    size_t begin = line.begin, end = line.end;
    TrimRange(text, begin, end);
    if (begin == end || text[begin] != '[')
        return false;
    size_t close = text.find(']', begin);
    if (close == String::npos || close >= end)
        return false;
    size_t nameBegin = begin + 1, nameEnd = close;
    TrimRange(text, nameBegin, nameEnd);
    name = text.substr(nameBegin, nameEnd - nameBegin);
    return true;
}

// "KEY=value" lines are entries; comment lines are not.
bool IsEntry(const String& text, const Line& line, String& key, size_t& valueBegin, size_t& valueEnd)
{
    size_t begin = line.begin, end = line.end;
    TrimRange(text, begin, end);
    if (begin == end || text[begin] == ';' || text[begin] == '#')
        return false;
    size_t equals = text.find('=', begin);
    if (equals == String::npos || equals >= end)
        return false;
    size_t keyEnd = equals;
    TrimRange(text, begin, keyEnd);
    key = text.substr(begin, keyEnd - begin);
    valueBegin = equals + 1;
    valueEnd = end;
    TrimRange(text, valueBegin, valueEnd);
    return true;
}

// Where a key stands in the file, or where it would be added.
struct Location {
    bool sectionFound = false;
    bool keyFound = false;
    size_t valueBegin = 0, valueEnd = 0;  // the key's value, when found
    size_t insertAt = 0;                   // after the section's last entry
    bool insertNeedsBreak = false;         // that line has no line break
};

Location Locate(const String& text, const String& section, const String& key)
{
    Location at;
    bool inSection = false;
    for (const Line& line : SplitLines(text)) {
        String name;
        if (IsSection(text, line, name)) {
            if (at.sectionFound)
                break;  // the first section of that name is the one used
            inSection = SameName(name, section);
            if (inSection) {
                at.sectionFound = true;
                at.insertAt = line.next;
                at.insertNeedsBreak = line.next == line.end;
            }
            continue;
        }
        size_t valueBegin, valueEnd;
        if (!inSection || !IsEntry(text, line, name, valueBegin, valueEnd))
            continue;
        if (SameName(name, key)) {
            at.keyFound = true;
            at.valueBegin = valueBegin;
            at.valueEnd = valueEnd;
            return at;
        }
        at.insertAt = line.next;
        at.insertNeedsBreak = line.next == line.end;
    }
    return at;
}

// The whole file; a missing file reads as empty. False when the file
// exists but cannot be read or is no regular file (a FIFO, a device such as
// /dev/zero that never ends, a folder).
bool LoadFile(const String& fileName, String& text)
{
    text.clear();
    const int fd = OpenRegularFile(fileName, O_RDONLY);
    if (fd < 0)
        return errno == ENOENT;
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            ::close(fd);
            return false;
        }
        text.append(buffer, static_cast<size_t>(count));
    }
    ::close(fd);
    return true;
}

} // namespace

int TIniFile::ReadInteger(const String& section, const String& key, int defaultValue) const
{
    String text;
    if (!LoadFile(fileName_, text))
        return defaultValue;
    const Location at = Locate(text, section, key);
    int32_t value;
    if (!at.keyFound || !TryStrToInt(text.substr(at.valueBegin, at.valueEnd - at.valueBegin), value))
        return defaultValue;
    return value;
}

bool TIniFile::ReadBool(const String& section, const String& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteInteger(const String& section, const String& key, int value)
{
    WriteString(section, key, Format("%d", value));
}

void TIniFile::WriteBool(const String& section, const String& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::WriteString(const String& section, const String& key, const String& value)
{
    String text;
    if (!LoadFile(fileName_, text))
        throw EIniFileException(Format("Unable to write to %s", fileName_.c_str()));
    const Location at = Locate(text, section, key);
    if (at.keyFound) {
        text.replace(at.valueBegin, at.valueEnd - at.valueBegin, value);
    } else if (at.sectionFound) {
        text.insert(at.insertAt, (at.insertNeedsBreak ? "\r\n" : "") + key + "=" + value + "\r\n");
    } else {
        if (text.size() > ContentStart(text) && text.back() != '\n')
            text += "\r\n";
        text += "[" + section + "]\r\n" + key + "=" + value + "\r\n";
    }
    // On the disk before the write returns: where the file is renamed into
    // place, a crash then never leaves a torn file. Root writing into a
    // user's home (sudo -E) leaves the folders and the file the user's.
    const TReplaceOptions options{.createFolders = true, .flushToDisk = true, .forFolderOwner = true};
    if (TryReplaceFile(fileName_, text.data(), text.size(), options) != TReplaceResult::Replaced)
        throw EIniFileException(Format("Unable to write to %s", fileName_.c_str()));
}
