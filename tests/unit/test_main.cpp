// Test entry: a Qt application on the offscreen platform for every test.
#include <QApplication>
#include <gtest/gtest.h>

#include "Forms.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        TApplication application;
        application.Initialize(argc, argv);
        application.ExceptionBoxOverride = [](const String&) {};
        result = RUN_ALL_TESTS();
    }
    // As in the program: the forms go first, then Qt, which stops the web
    // engine's threads before the process ends.
    delete qApp;
    return result;
}
