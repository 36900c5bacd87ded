/*
 * Implements the text helpers. Format measures the output first and writes it second. The rest are
 * the exception box's full stop, the escaping of control bytes, a strict whole-number parser for
 * decimal and hexadecimal, and clamping to 32 bits.
 */
#include "System.h"

#include <cstdarg>
#include <cstdio>
#include <limits>
#include <vector>

String Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // With a null buffer vsnprintf only returns the needed length; it uses up the copy, which
    // leaves args fresh for the real write. A result of 0 or below gives an empty string.
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    String result;
    if (size > 0) {
        // One extra byte for the NUL that vsnprintf writes; assigning just size bytes drops it.
        std::vector<char> buffer(size + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        result.assign(buffer.data(), size);
    }
    va_end(args);
    return result;
}

String ExceptionBoxText(const String& message)
{
    // Letters, digits, '?' and UTF-8 bytes all sort after '.', so "Disk full" becomes "Disk
    // full.", while a message ending in '.', '!' or ')' is left as it is.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

String EscapedControls(const String& text)
{
    String escaped;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\t')
            escaped += "\\t";
        else if (c == '\r')
            escaped += "\\r";
        else if (byte < 0x20 || byte == 0x7F)
            escaped += Format("\\x%02X", byte);
        else
            escaped += c;
    }
    return escaped;
}

bool TryStrToInt(const String& text, int32_t& value)
{
    size_t pos = 0;
    // Blanks are skipped only in front; a trailing blank fails as a non-digit.
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    int base = 10;
    if (pos < text.size() && text[pos] == '$') {
        base = 16;
        ++pos;
    } else if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        base = 16;
        pos += 2;
    }
    // Empty text, or a sign or prefix with no digits after it, gives false: "-", "$" and "0x" all
    // fail, while "0" alone is decimal.
    if (pos == text.size())
        return false;
    // The magnitude may reach 2^31 only for a negative number.
    const int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0);
    int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        magnitude = magnitude * base + digit;
        // Checking after each digit keeps the magnitude under 16 * 2^31 + 16, far inside int64.
        if (magnitude > limit)
            return false;
    }
    // A magnitude of 2^31 negates within int64 and then casts to the lowest int32 value.
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

int32_t ClampToInt32(int64_t value)
{
    const int64_t lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
    // Values out of range stop at the nearest limit: 3000000000 gives 2147483647.
    return static_cast<int32_t>(value < lowest ? lowest : value > highest ? highest : value);
}
