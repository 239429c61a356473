#include "settings/startup_settings.h"

#include "settings/settings_messages.h"

#include "core/folder_creation.h"
#include "store/folder_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace numora::settings {

namespace {

void call(const std::function<void(const QString &)> &hook, const QString &settingsFolder)
{
    if (hook)
        hook(settingsFolder);
}

} // namespace

bool loadDatabaseSettings(RunSettings &settings, const SettingsListHooks &lists)
{
    const bool read = loadDatabaseOptions(settings.databaseOptions, settings.folders,
                                          settings.recordTableFileName, settings.login);
    settings.databaseOptionsRead = databaseOptionsNow(settings);
    call(lists.loadTemplateLists, settings.folders.settingsFolder);
    call(lists.loadReportList, settings.folders.settingsFolder);
    return read;
}

StoredDatabaseOptions databaseOptionsNow(const RunSettings &settings)
{
    return {settings.databaseOptions, {settings.recordTableFileName, settings.folders.databaseFolder}};
}

StartupSettings::StartupSettings(Prompt &prompt, LoginGate loginGate, SettingsListHooks lists,
                                 StartRequest request)
    : prompt_(prompt), loginGate_(std::move(loginGate)), lists_(std::move(lists)),
      request_(std::move(request))
{
}

std::optional<database::DatabaseLocation> StartupSettings::requestedCatalogue(const RunSettings &settings) const
{
    // A path that is no folder and ends in .dbf names a record table; a folder opens its
    // default one.
    const QFileInfo path(request_.databasePath);
    const bool namesTable =
        !path.isDir() && path.suffix().compare(QLatin1String("dbf"), Qt::CaseInsensitive) == 0;
    const database::DatabaseLocation location =
        namesTable ? database::DatabaseLocation{path.fileName(), path.absolutePath()}
                   : database::DatabaseLocation{settings.recordTableFileName,
                                                QDir::cleanPath(path.absoluteFilePath())};

    if (!mayOpenFolder(location.folder, settings.folders, settings.login)) {
        prompt_.inform(message::noAccessToFolder(QDir::toNativeSeparators(location.folder)),
                       MessageKind::Error);
        return std::nullopt;
    }
    if (store::existsInFolder(location.folder, location.tableFileName))
        return location;
    const QString table = QDir(location.folder).filePath(location.tableFileName);
    if (!prompt_.confirm(message::noCatalogueInFolder(QDir::toNativeSeparators(table))))
        return std::nullopt;
    // The tables themselves are made when the database opens, as in a first start.
    if (const QString failure = makeFolderPath(backupFolder(location.folder)); !failure.isEmpty()) {
        prompt_.inform(message::kCouldNotCreateDataDirectory, MessageKind::Error, failure);
        return std::nullopt;
    }
    return location;
}

// A missing options file is a first start; one that is there but cannot be read
// (its permission, a failing disk) takes the user's options away for this run, which
// they must hear of once, with the reason.
void StartupSettings::tellIfUnreadable(const QString &optionsFile, bool read) const
{
    if (read || !QFileInfo::exists(optionsFile))
        return;
    QFile file(optionsFile);
    const QString reason = file.open(QIODevice::ReadOnly) ? QStringLiteral("It could not be read.") : file.errorString();
    prompt_.inform(QStringLiteral("The options of this database could not be read from %1, so the default options are used.")
                       .arg(QDir::toNativeSeparators(optionsFile)),
                   MessageKind::Warning, reason);
}

StartupSettings::Outcome StartupSettings::operator()(RunSettings &settings) const
{
    Outcome outcome;
    settings.folders = Folders::forProgramFolder(setUpProgramFolder(request_.programFolder));
    outcome.programOptions = loadProgramOptions(settings.programOptions, settings.folders);
    // Asked before anything is made in the program folder, so the user knows why the
    // collection about to open is not the usual one.
    bool readOnlyRun = false;
    while (!outcome.programOptions.missingDataRoot.isEmpty()) {
        const Button answer = prompt_.ask(message::dataFolderMissing(
                                              QDir::toNativeSeparators(outcome.programOptions.missingDataRoot),
                                              QDir::toNativeSeparators(settings.folders.programFolder)),
                                          MessageKind::Warning, Button::Retry | Button::Ignore | Button::Abort);
        if (answer == Button::Ignore) {
            readOnlyRun = true;
            break;
        }
        if (answer != Button::Retry) {
            outcome.quitChosen = true;
            return outcome;
        }
        outcome.programOptions = loadProgramOptions(settings.programOptions, settings.folders);
    }
    settings.programOptionsRead = settings.programOptions;

    if (!outcome.programOptions.unreadableFile.isEmpty()) {
        prompt_.inform(message::optionsUnreadable(
                           QDir::toNativeSeparators(outcome.programOptions.unreadableFile)),
                       MessageKind::Error, outcome.programOptions.unreadableReason);
        outcome.optionsUnreadable = true;
        return outcome;
    }

    settings.folders.databaseFolder = settings.folders.publicDatabaseFolder();
    ensureDataFolders(settings.folders, prompt_);

    outcome.loginAccepted = !outcome.programOptions.read || loginGate_(settings);
    if (!outcome.loginAccepted)
        return outcome;
    if (settings.login.supervisor && !outcome.programOptions.readAsRestrictive.isEmpty())
        prompt_.inform(message::optionsReadAsRestrictive(outcome.programOptions.readAsRestrictive),
                       MessageKind::Warning);
    settings.login.readOnlyRun = readOnlyRun;

    std::optional<database::DatabaseLocation> requested;
    if (!request_.databasePath.isEmpty()) {
        requested = requestedCatalogue(settings);
        if (!requested) {
            outcome.requestRefused = true;
            return outcome;
        }
        settings.folders.databaseFolder = requested->folder;
    }
    outcome.databaseOptionsRead = loadDatabaseSettings(settings, lists_);
    tellIfUnreadable(store::resolveInFolder(settings.folders.settingsFolder, QLatin1String(kOptionsFile)), outcome.databaseOptionsRead);
    // The folder's options may name a last-used database; the command line goes first.
    if (requested) {
        settings.folders.databaseFolder = requested->folder;
        settings.recordTableFileName = requested->tableFileName;
    }
    settings.fieldNames.loadLabels(settings.folders.settingsFolder);
    settings.dateFormats.load(settings.folders.settingsFolder);
    return outcome;
}

} // namespace numora::settings
