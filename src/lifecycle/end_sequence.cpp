/*
 * Builds the ordered, named steps run when the program ends and turns the names of failed steps
 * into one message for the user. endSequence captures settings and marker by address, so both must
 * outlive the steps it returns. For a user who only reads the open folder, every step that writes
 * into that folder is replaced by an empty function while its name stays in the list.
 * runEndSequence builds the steps and hands them to runEveryStep.
 */
#include "lifecycle/end_sequence.h"

#include "lifecycle/end_marker.h"
#include "settings/login_state.h"

#include <QHash>

namespace numora::lifecycle {

std::vector<NamedStep> endSequence(const settings::RunSettings &settings, RunningMarker &marker,
                                   const MainWindowTeardown &mainWindow,
                                   const OwnerWindowTeardown &ownerWindow)
{
    // A pointer, so the step lambdas refer to the caller's settings instead of holding a copy of
    // them.
    const settings::RunSettings *run = &settings;
    // A user who may not write the open public folder leaves it byte for byte as he found
    // it: his placement, columns, filter, options and page order lasted for his session
    // only, and the clean-end marker is the business of the copies that marked the folder
    // as running (such a user's start does not).
    const bool keepsFolder = settings::worksReadOnly(settings.login, settings.folders);
    // Keeps the step when the folder may be written, and otherwise replaces it with an empty
    // function.
    const auto inFolder = [keepsFolder](std::function<bool()> step) {
        return keepsFolder ? std::function<bool()>() : step;
    };
    std::function<bool()> writePlacement;
    // Without a placement callback the step stays empty even for a user who may write the folder.
    if (mainWindow.currentPlacement)
        writePlacement = [run, current = mainWindow.currentPlacement] {
            return writeWindowPlacement(run->folders.settingsFolder, current());
        };
    // The saving steps come before the lists are released and the tables closed; the clean-end
    // marker is written after both table closings, and the global lists are released last.
    return {
        {"suppress layout", reportsByThrowing(mainWindow.suppressLayout)},
        {"window placement", inFolder(writePlacement)},
        {"sort descriptor", inFolder(mainWindow.saveSortDescriptor)},
        {"list header", inFolder(mainWindow.saveListHeader)},
        {"filter", inFolder(mainWindow.saveFilter)},
        {"program-wide options",
         [run] {
             // Saved even for a read-only user, unlike the database options.
             return settings::saveProgramOptions(run->programOptionsRead, run->programOptions,
                                                 run->folders);
         }},
        {"database options", inFolder([run] {
             // databaseOptionsNow runs when the step runs, so it reads the settings as they are
             // then.
             return settings::saveDatabaseOptions(run->databaseOptionsRead,
                                                  settings::databaseOptionsNow(*run), run->folders);
         })},
        {"report list", inFolder(mainWindow.saveReportList)},
        {"page order", inFolder(mainWindow.savePageOrder)},
        {"release window lists", reportsByThrowing(mainWindow.releaseLists)},
        {"close tables", reportsByThrowing(mainWindow.closeTables)},
        {"close tables again", reportsByThrowing(ownerWindow.closeTables)},
        {"clean-end marker",
         inFolder([run, held = &marker] { return held->markEndedCleanly(run->folders.settingsFolder); })},
        {"release global lists", reportsByThrowing(ownerWindow.releaseGlobalLists)},
    };
}

// The steps' names are the sequence's own; the user is told what each one keeps for them.
QString whatTheUserLoses(const QString &step)
{
    // Keys must match the step names in endSequence; "template lists" names no step there, and
    // steps with no entry, such as "close tables", fall back to their own name below.
    static const QHash<QString, QString> words = {
        {QStringLiteral("window placement"), QStringLiteral("the window's size and place")},
        {QStringLiteral("sort descriptor"), QStringLiteral("the list's sort order")},
        {QStringLiteral("list header"), QStringLiteral("the list's columns and their widths")},
        {QStringLiteral("filter"), QStringLiteral("the filter in use")},
        {QStringLiteral("program-wide options"), QStringLiteral("the security options and the data folder")},
        {QStringLiteral("database options"), QStringLiteral("the options of this database and which database opens next")},
        {QStringLiteral("report list"), QStringLiteral("the list of reports")},
        {QStringLiteral("page order"), QStringLiteral("the order of the record form's pages")},
        {QStringLiteral("clean-end marker"), QStringLiteral("the note that the program ended normally, so the next start warns that it did not")},
        {QStringLiteral("template lists"), QStringLiteral("the saved filter, list header and label templates")},
    };
    return words.value(step, step);
}

QString unsavedSettingsMessage(const QStringList &failedSteps)
{
    QStringList lost;
    for (const QString &step : failedSteps)
        lost << whatTheUserLoses(step);
    // Lines are separated by carriage returns: failed "filter" and "report list" give the heading,
    // then "the filter in use", then "the list of reports".
    return QStringLiteral("These settings could not be saved and will be as before at the next start:\r")
           + lost.join(QStringLiteral("\r"));
}

QStringList runEndSequence(const settings::RunSettings &settings, RunningMarker &marker,
                           const MainWindowTeardown &mainWindow,
                           const OwnerWindowTeardown &ownerWindow)
{
    return runEveryStep(endSequence(settings, marker, mainWindow, ownerWindow));
}

} // namespace numora::lifecycle
