// A fixture with no printer at all: CUPS is pointed at an address where
// nothing listens, and the exception boxes are recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "Forms.h"
#include "Printers.h"

class NoPrinterTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("CUPS_SERVER", "127.0.0.1:1", 1);
        saved = Application->ExceptionBoxOverride;
        Application->ExceptionBoxOverride = [this](const String& text) { boxes.push_back(text); };
    }
    void TearDown() override { Application->ExceptionBoxOverride = saved; }
    template <typename Call>
    void ExpectNoPrinter(Call call, const char* what)
    {
        try {
            call();
            ADD_FAILURE() << what << " did not raise";
        } catch (const EPrinter& error) {
            EXPECT_EQ(error.Message, "There is no default printer currently selected") << what;
        }
    }
    std::function<void(const String&)> saved;
    std::vector<String> boxes;
};
