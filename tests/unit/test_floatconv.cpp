// Margin texts to numbers and numbers to margin texts.
#include <gtest/gtest.h>

#include "FloatConv.h"

#include <cmath>

namespace {

struct Accepted {
    const char* text;
    long double value;
};

TEST(StrToFloat, AcceptsTheNumberGrammarAtExtendedPrecision)
{
    // Spaces around the number are trimmed. A missing exponent or missing digits read as zero, so
    // "1E" is 1 and "." is 0. A tiny exponent underflows to 0, while 1e4932 still fits a long
    // double.
    const Accepted cases[] = {
        {"1.0", 1.0L},          {"  2.5  ", 2.5L},      {"+1", 1.0L},        {"-1.5", -1.5L},
        {"5.", 5.0L},           {".5", 0.5L},           {".", 0.0L},         {"-.", 0.0L},
        {"0.1", 0.1L},          {"1e3", 1000.0L},       {"1E+3", 1000.0L},   {"2.5e-3", 2.5e-3L},
        {"1E", 1.0L},           {"1e+", 1.0L},          {"2e-", 2.0L},       {".e5", 0.0L},
        {"007", 7.0L},          {"1e0004", 1e4L},       {"1e4932", 1e4932L}, {"1e-99999", 0.0L},
        {" -0.2833 ", -0.2833L}, {"-.e", 0.0L},
    };
    for (const Accepted& c : cases) {
        // Seeded with -99 so that a call which throws also fails the value check.
        long double value = -99;
        EXPECT_NO_THROW(value = StrToFloat(c.text)) << c.text;
        // Compared exactly against long double literals, so "0.1" must be parsed at extended
        // precision and not through double.
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(StrToFloat, RejectsEverythingElseQuotingTheTextAsTyped)
{
    // Only spaces are trimmed, so tabs fail. The separator here is the dot. 1.2e4932 and 1e99999
    // lie beyond long double range.
    const char* const rejected[] = {
        "",      " ",      "+",    "-",     "E5",   "e",     "1,5",    "1,000", "1.2.3", "1 2",
        "\t1",   "1\t",    "++1",  "+-1",   "1e5.0", "0x10", "$10",   "Inf",   "nan",   "1e99999",
        "1.2e4932", "1e+-2", "1ee2", "1.0cm", "１",
    };
    for (const char* text : rejected) {
        try {
            StrToFloat(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& error) {
            // The message quotes the text unchanged, with its spaces.
            EXPECT_EQ(error.Message, "'" + String(text) + "' is not a valid floating point value");
        }
    }
}

TEST(TextToFloat, UsesTheGivenDecimalSeparator)
{
    long double value = 0;
    // TextToFloat returns false instead of throwing. Its third argument takes the dot's place, so
    // "1.5" fails under a comma.
    EXPECT_TRUE(TextToFloat(" 1,5 ", value, ","));
    EXPECT_EQ(value, 1.5L);
    EXPECT_TRUE(TextToFloat(",", value, ","));
    EXPECT_EQ(value, 0.0L);
    EXPECT_FALSE(TextToFloat("1.5", value, ","));
    EXPECT_FALSE(TextToFloat("1,5,0", value, ","));
}

TEST(DecimalSeparator, IsTheLocalesAndDotInTheCLocale)
{
    EXPECT_EQ(DecimalSeparator(), ".");
}

TEST(FormatFloat, RoundsToTwoDecimalsWithADot)
{
    // The values are binary doubles. 2.675 is stored just below itself and prints 2.67, while
    // 0.005 is stored just above and prints 0.01. -0.004 keeps its sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.508, "0.51"}, {0.381, "0.38"}, {2.675, "2.67"},  {0.005, "0.01"},
        {-0.004, "-0.00"}, {1.0, "1.00"}, {1e10, "10000000000.00"}, {-3.14159, "-3.14"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat("%0.2f", c.value), c.text) << c.value;
}

} // namespace
