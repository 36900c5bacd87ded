// Texts written to standard error: control bytes escaped, one line each.
#include <gtest/gtest.h>

#include "System.h"

namespace {

// Each case pairs an input text with the exact string EscapedControls must return for it.
struct Escaping {
    String text;
    const char* written;
};

TEST(EscapedControls, WritesControlBytesAndBackslashesEscapedAndPassesTheRest)
{
    // Escaped as \n, a line break in a file name cannot begin what looks like a second message,
    // and backslashes are doubled so a literal \n stays distinct. The NUL case gives its length of
    // 8 so the embedded zero byte is kept.
    const Escaping cases[] = {
        {"", ""},
        {"Cannot create file /x/a.jpg.", "Cannot create file /x/a.jpg."},
        {"/x/a\nVistrel3: error box: forged.jpg", "/x/a\\nVistrel3: error box: forged.jpg"},
        {"tab\there", "tab\\there"},
        {"cr\rhere", "cr\\rhere"},
        {"\\n is not a newline", "\\\\n is not a newline"},
        {"a\\", "a\\\\"},
        {String("nul\0here", 8), "nul\\x00here"},
        {"\x01\x1b[31m\x1f", "\\x01\\x1B[31m\\x1F"},
        {"del\x7f", "del\\x7F"},
        {"<h1>BIG<h1>.jpg", "<h1>BIG<h1>.jpg"},
        {"/사진/캡쳐.jpg", "/사진/캡쳐.jpg"},
        {"\x80\xff", "\x80\xff"},
        {" ~", " ~"},
    };
    for (const Escaping& c : cases)
        EXPECT_EQ(EscapedControls(c.text), c.written) << c.written;
}

} // namespace
