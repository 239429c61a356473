// numora-import: brings a collection of another catalogue program into a database, with
// the engine and the default field choices of File > Import Collection... in the program.
//   numora-import FILE [DATABASE-FOLDER]
// FILE is an OpenNumismat, Tellico or GCstar collection, told by its content. The records
// go into the database of DATABASE-FOLDER (the folder of its data.dbf), by default the
// public database of the program folder. Questions (a password) are asked on the terminal;
// Ctrl+C stops the import, keeping none of its records. Prints the report.
// Exit codes: 0 imported, 1 the import stopped or was cancelled (nothing kept), 2 usage
// errors and files or folders that cannot be used.

#include "collection/collection_import.h"
#include "collection/collection_opening.h"
#include "core/program_info.h"
#include "database/activity_log.h"
#include "database/database_manager.h"
#include "database/master_table.h"
#include "settings/folders.h"
#include "store/store_error.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

using namespace numora;

enum ExitCode { Imported = 0, Stopped = 1, CannotRun = 2 };

constexpr char Usage[] = "usage: numora-import FILE [DATABASE-FOLDER]\n";
constexpr char Help[] =
    "usage: numora-import FILE [DATABASE-FOLDER]\n"
    "Imports the collection FILE of OpenNumismat (.db), Tellico (.tc) or GCstar (.gcs) into\n"
    "the database in DATABASE-FOLDER (the folder of its data.dbf; by default the public\n"
    "database of the program folder), with the default choice of where each field goes.\n"
    "A value that does not fit its field, and every field without one, goes to the Notes;\n"
    "pictures beyond the two picture fields are kept in \"imported pictures\" beside the\n"
    "database. Ctrl+C stops the import and keeps none of its records.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "Exit status: 0 imported, 1 the import stopped or was cancelled (nothing was kept),\n"
    "2 a wrong command line or a file or folder that cannot be used.\n";

volatile std::sig_atomic_t interrupted = 0;

void interrupt(int) { interrupted = 1; }

void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

QString readLine()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return {};
    return QString::fromStdString(line).trimmed();
}

// The messages on the terminal: the program's text, the system's reason below it, and a
// question answered by typing.
class TerminalPrompt final : public Prompt {
public:
    Button ask(const QString &text, MessageKind kind, Buttons buttons, int, const QString &detail) override
    {
        FILE *stream = kind == MessageKind::Error || kind == MessageKind::Warning ? stderr : stdout;
        print(stream, QString(text).replace(u'\r', u'\n'));
        if (!detail.isEmpty())
            print(stream, detail);
        if (buttons.testFlag(Button::Yes) && buttons.testFlag(Button::No)) {
            print(stdout, QStringLiteral("[y/n]"));
            return readLine().startsWith(u'y', Qt::CaseInsensitive) ? Button::Yes : Button::No;
        }
        return buttons.testFlag(Button::Ok) ? Button::Ok : Button::None;
    }
};

std::optional<QString> askPassword(const QString &question)
{
    print(stdout, QString(question).replace(u'\r', u'\n') + QStringLiteral(" (an empty line gives up)"));
    const QString answer = readLine();
    return answer.isEmpty() ? std::nullopt : std::optional<QString>(answer);
}

int run(const QString &file, QString folder)
{
    TerminalPrompt prompt;
    const QString programFolder = settings::setUpProgramFolder({});
    if (folder.isEmpty()) {
        settings::Folders folders = settings::Folders::forProgramFolder(programFolder);
        settings::ensureDataFolders(folders, prompt);
        folder = folders.publicDatabaseFolder();
    }
    if (!QFileInfo(folder).isDir()) {
        print(stderr, QStringLiteral("numora-import: %1: no such folder").arg(folder));
        return CannotRun;
    }
    NoProgress progress;
    database::DatabaseManager database(prompt, progress);
    database.programFolder = programFolder;
    database.location.folder = QDir(folder).absolutePath();
    if (!database.openDatabase())
        return CannotRun;
    const std::unique_ptr<collection::CollectionSource> source = collection::openCollection(file, prompt, &askPassword);
    if (!source)
        return CannotRun;
    collection::CollectionImportOptions options;
    options.fields = source->fields();
    options.mapping = collection::defaultMapping(source->formatName(), options.fields);
    options.databaseFolder = database.location.folder;
    options.cancelRequested = [] { return interrupted != 0; };
    std::signal(SIGINT, &interrupt);
    const collection::CollectionImportReport report =
        collection::importCollection({.database = database, .prompt = prompt, .progress = progress}, *source, options);
    std::signal(SIGINT, SIG_DFL);
    print(stdout, report.text());
    try {
        database::ActivityLog(database.location.folder, prompt)
            .add(database.masterTable().databaseName(), report.logLine(QFileInfo(file).fileName()));
    } catch (const store::DatabaseError &error) {
        print(stderr, QStringLiteral("numora-import: the activity log was not written: %1").arg(error.message()));
    }
    database.closeAll();
    return report.outcome == collection::CollectionImportReport::Outcome::Imported ? Imported : Stopped;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv); // the picture plugins
    QStringList arguments = application.arguments().mid(1);
    if (arguments.contains(QStringLiteral("--help"))) {
        std::fputs(Help, stdout);
        return Imported;
    }
    if (arguments.contains(QStringLiteral("--version"))) {
        print(stdout, QStringLiteral("numora-import ") + programVersion());
        return Imported;
    }
    if (arguments.isEmpty() || arguments.size() > 2 || arguments.first().startsWith(QLatin1String("--"))) {
        std::fputs(Usage, stderr);
        return CannotRun;
    }
    return run(arguments.value(0), arguments.value(1));
}
