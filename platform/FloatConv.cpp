/*
 * Converts between text and floating point regardless of the process locale. Reading checks the
 * text and rebuilds it in "C" notation for strtold_l. Writing switches the calling thread to the
 * "C" locale around Format. One "C" locale object is made on first use and shared by both
 * directions.
 */
#include "FloatConv.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {
locale_t CLocale()
{
    // Created once by the static-local rule and never freed.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Switches the thread to the "C" locale for as long as it lives.
class TCLocaleScope {
public:
    // uselocale affects only the calling thread. The destructor restores the previous locale even
    // when Format throws.
    TCLocaleScope() : previous_(uselocale(CLocale())) {}
    ~TCLocaleScope() { uselocale(previous_); }
    TCLocaleScope(const TCLocaleScope&) = delete;
    TCLocaleScope& operator=(const TCLocaleScope&) = delete;

private:
    locale_t previous_;
};
} // namespace

bool TextToFloat(const String& text, long double& value, const String& decimalSeparator)
{
    // The accepted text is rewritten in the "C" locale's notation, which
    // strtold then rounds correctly to the extended format.
    const size_t size = text.size();
    size_t i = 0;
    while (i < size && text[i] == ' ')
        ++i;
    // With the separator ",", the text " 1,5E3 " becomes "1.5e3", which reads as 1500.
    String number;
    if (i < size && (text[i] == '+' || text[i] == '-'))
        number += text[i++];
    bool digits = false, separator = false;
    while (i < size) {
        if (IsDigit(text[i])) {
            number += text[i++];
            digits = true;
        } else if (!separator && !decimalSeparator.empty() && text.compare(i, decimalSeparator.size(), decimalSeparator) == 0) {
            number += '.';
            i += decimalSeparator.size();
            separator = true;
        } else
            break;
    }
    if (!digits && !separator)
        return false;
    // A lone separator becomes ".0", which reads as zero; "-," reads as negative zero.
    if (!digits)
        number += '0';
    if (i < size && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        String exponent = "e";
        if (i < size && (text[i] == '+' || text[i] == '-'))
            exponent += text[i++];
        bool exponentDigits = false;
        while (i < size && IsDigit(text[i])) {
            exponent += text[i++];
            exponentDigits = true;
        }
        // An "E" without digits is consumed and dropped, so "2E" and "2E+" both read as 2.
        if (exponentDigits)
            number += exponent;
    }
    while (i < size && text[i] == ' ')
        ++i;
    if (i != size)
        return false;
    const long double result = strtold_l(number.c_str(), nullptr, CLocale());
    // Overflow comes back as infinity and is rejected; an underflowing value is accepted as
    // strtold_l returns it.
    if (std::isinf(result))
        return false;
    value = result;
    return true;
}

String DecimalSeparator()
{
    const char* point = std::localeconv()->decimal_point;
    // A null or empty decimal_point falls back to ".".
    return point && *point ? String(point) : String(".");
}

long double StrToFloat(const String& text)
{
    long double value = 0;
    if (!TextToFloat(text, value, DecimalSeparator()))
        throw EConvertError("'" + text + "' is not a valid floating point value");
    return value;
}

String FormatFloat(const char* format, double value)
{
    TCLocaleScope scope;
    return Format(format, value);
}
