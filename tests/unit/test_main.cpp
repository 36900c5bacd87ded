// Test entry: a Qt application on the offscreen platform for every test.
#include <QApplication>
#include <gtest/gtest.h>

#include "Forms.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    ::testing::InitGoogleTest(&argc, argv);
    // As in the program, the application object ends the forms first, then Qt.
    TApplication application;
    application.Initialize(argc, argv);
    application.ExceptionBoxOverride = [](const String&) {};
    return RUN_ALL_TESTS();
}
