// Basic types of the layer: text, exceptions and formatting helpers.
#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

// Text is UTF-8 in std::string: a multi-byte character never contains a byte
// that looks like a separator or a dot, so byte-wise file-name rules stay right.
using String = std::string;

// The layer's exception class. Every error the program shows in the standard
// exception box is an Exception (or derived) carrying its message.
class Exception : public std::exception {
public:
    explicit Exception(String message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }
    String Message;
};

#define DECLARE_EXCEPTION(Name, Base)                               \
    class Name : public Base {                                      \
    public:                                                         \
        explicit Name(String message) : Base(std::move(message)) {} \
    };

DECLARE_EXCEPTION(EConvertError, Exception)
DECLARE_EXCEPTION(EIniFileException, Exception)
DECLARE_EXCEPTION(EStreamError, Exception)
DECLARE_EXCEPTION(EFCreateError, EStreamError)
DECLARE_EXCEPTION(EWriteError, EStreamError)
DECLARE_EXCEPTION(EInvalidGraphic, Exception)
DECLARE_EXCEPTION(EJPEG, Exception)
DECLARE_EXCEPTION(EClipboardException, Exception)
DECLARE_EXCEPTION(EPrinter, Exception)
DECLARE_EXCEPTION(EResourceError, Exception)
DECLARE_EXCEPTION(EOutOfMemory, Exception)

inline constexpr const char* OutOfMemoryMessage = "Out of memory";

// Runs an allocation; memory that runs out raises EOutOfMemory, which the
// exception box shows with its text.
template <typename Allocation>
void RaisingOutOfMemory(Allocation allocation)
{
    try {
        allocation();
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(OutOfMemoryMessage);
    }
}

// printf-style formatting into a String.
String Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The text the standard exception box shows: the message, with "." appended
// when it is not empty and its last byte sorts after ".".
String ExceptionBoxText(const String& message);

// The text as one line of standard error, where a name's newline would
// start a line of its own: "\\", "\n", "\t" and "\r" for a backslash, newline,
// tab and carriage return, "\xHH" for any other control byte; UTF-8's bytes
// from 0x80 on pass unchanged.
String EscapedControls(const String& text);

// Reads a 32-bit signed whole number: optional leading blanks, an optional
// sign, then decimal digits or hexadecimal digits after "$", "0x" or "0X".
// Anything else, trailing characters included, or a number that does not
// fit gives false.
bool TryStrToInt(const String& text, int32_t& value);
// The nearest 32-bit signed value: sums near the limits stop there.
int32_t ClampToInt32(int64_t value);
