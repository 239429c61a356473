// The main of tests that need fonts or painting but no widgets: one QGuiApplication for
// the whole run, on the offscreen platform unless the caller chose another.

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
