// The scanner the user chose is kept in the settings folder and read back.

#include "scanning/scanner_choice.h"
#include "support/temp_folder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace numora::scanning;

TEST(ScannerChoice, KeepsTheChosenDevice)
{
    numora::test::TempFolder folder;
    const ScannerChoice choice(folder.path());
    EXPECT_EQ(choice.read(), QString());
    ASSERT_TRUE(choice.write(QStringLiteral("net:192.168.1.20:epson2:libusb:001:004")));
    EXPECT_EQ(ScannerChoice(folder.path()).read(), QStringLiteral("net:192.168.1.20:epson2:libusb:001:004"));
    ASSERT_TRUE(choice.write(QStringLiteral("test:1")));
    EXPECT_EQ(choice.read(), QStringLiteral("test:1"));
}

TEST(ScannerChoice, AFolderThatCannotBeWrittenFails)
{
    numora::test::TempFolder folder;
    const ScannerChoice choice(folder.file(QStringLiteral("no such folder")));
    EXPECT_FALSE(choice.write(QStringLiteral("test:0")));
}
