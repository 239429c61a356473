/*
 * Tests the command-line parser and the shared answer to --help and --version, each driven by a
 * table of argument lists with SCOPED_TRACE naming the failing row. parseCommandLine yields a
 * variant holding either a StartRequest with absolute folder paths or a CommandLineProblem whose
 * text names the fault. standardOptionAnswer yields the bytes to print, or nothing when the
 * program should go on.
 */
#include "lifecycle/command_line.h"

#include "core/program_info.h"

#include <QDir>
#include <gtest/gtest.h>

namespace numora::lifecycle {
namespace {

TEST(CommandLine, ReadsTheHomeAndTheCatalogueAsAbsolutePaths)
{
    // Relative folders are resolved against the current directory and a trailing slash is dropped,
    // so "coins" becomes here + "/coins" and "/mnt/club/" becomes "/mnt/club".
    const QString here = QDir::currentPath();
    const struct {
        QStringList arguments;
        QString home;
        QString database;
    } cases[] = {
        {{}, {}, {}},
        {{"coins"}, {}, here + "/coins"},
        {{"/mnt/club/"}, {}, "/mnt/club"},
        {{"--home", "trial", "/mnt/club"}, here + "/trial", "/mnt/club"},
        {{"/mnt/club", "--home=/tmp/h"}, "/tmp/h", "/mnt/club"},
        {{"--", "-odd folder"}, {}, here + "/-odd folder"},
        {{"-"}, {}, here + "/-"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto parsed = parseCommandLine(c.arguments);
        // ASSERT ends the row before std::get could throw on the wrong alternative.
        ASSERT_TRUE(std::holds_alternative<settings::StartRequest>(parsed));
        EXPECT_EQ(std::get<settings::StartRequest>(parsed).programFolder, c.home);
        EXPECT_EQ(std::get<settings::StartRequest>(parsed).databasePath, c.database);
    }
}

TEST(CommandLine, NamesWhatIsWrong)
{
    // Qt-style single-dash options such as -platform are rejected like any other unknown option.
    const struct {
        QStringList arguments;
        QString problem;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-platform", "xcb"}, "unknown option -platform"},
        {{"--home"}, "--home needs a folder"},
        {{"--home="}, "--home needs a folder"},
        {{"a", "b"}, "only one DATABASE-FOLDER may be given"},
        {{""}, "DATABASE-FOLDER is empty"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto parsed = parseCommandLine(c.arguments);
        ASSERT_TRUE(std::holds_alternative<CommandLineProblem>(parsed));
        EXPECT_EQ(std::get<CommandLineProblem>(parsed).text, c.problem);
    }
}

// Every program answers --help and --version the same way, before reading anything else
// on its command line, and not once "--" has ended the options.
TEST(StandardOptions, AnswerHelpAndVersionBeforeAnythingElse)
{
    const char help[] = "usage: tool\n";
    const QByteArray version = "tool " + programVersion().toUtf8() + "\n";
    // A non-empty version keeps the expected answer from being just "tool \n".
    EXPECT_FALSE(programVersion().isEmpty());
    // The first --help or --version wins even after an unknown option, and "-h" is not treated as
    // help.
    const struct {
        QStringList arguments;
        std::optional<QByteArray> answer;
    } cases[] = {
        {{}, std::nullopt},
        {{"--help"}, QByteArray(help)},
        {{"--bogus", "--version"}, version},
        {{"--version", "--help"}, version},
        {{"--", "--help"}, std::nullopt},
        {{"-h"}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(standardOptionAnswer(c.arguments, "tool", help), c.answer);
    }
}

} // namespace
} // namespace numora::lifecycle
