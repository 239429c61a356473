// The program: the entry sequence with the real windows plugged in, and the end sequence
// once the owner window has closed.

#include "lifecycle/command_line.h"
#include "lifecycle/end_marker.h"
#include "lifecycle/end_sequence.h"
#include "lifecycle/entry_sequence.h"
#include "app/owner_window.h"
#include "accounts/login.h"
#include "accounts/widgets/login_dialog.h"
#include "core/product_constants.h"
#include "core/program_info.h"
#include "mainwin/widgets/about_window.h"
#include "mainwin/widgets/list_header.h"
#include "mainwin/widgets/main_window.h"
#include "mainwin/widgets/record_list_pane.h"
#include "mainwin/widgets/tips_window.h"
#include "mainwin/maintenance_reminder.h"
#include "core/log_categories.h"
#include "settings/login_state.h"
#include "platform/help_key.h"
#include "platform/message_box_prompt.h"
#include "platform/program_icon.h"
#include "platform/progress_window.h"
#include "platform/termination_signal.h"
#include "database/database_manager.h"
#include "database/table_templates.h"
#include "reports/report_definition.h"
#include "reports/label_definition.h"
#include "search/filter_condition.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>
#include <variant>

namespace {

using namespace numora;

// Everything the run creates, in the order it is torn down (last member first).
struct Run {
    settings::RunSettings settings;
    // The report definition the report dialog edits and the printer prints: rep.dat of the
    // settings folder, read with the database's settings and written back at the end.
    // Its default lengths are written the way the user types numbers, its paper the one
    // the user's country prints on; so are the label definition's.
    reports::ReportDefinition currentReport = reports::ReportDefinition::forLocale(QLocale());
    // The label definition the label dialog edits: in memory only, from start to end.
    reports::LabelDefinition currentLabel = reports::LabelDefinition::forLocale(QLocale());
    lifecycle::RunningMarker runningMarker;
    // remind.dat's dates and the user's way to maintenance, read before the main window
    // exists and written after it has gone; the main window and its Database Maintenance
    // window reach it through TForm1::maintenanceReminder().
    mainwin::MaintenanceReminder maintenanceReminder;
    platform::MessageBoxPrompt prompt;
    platform::ProgressWindow progress;
    std::unique_ptr<mainwin::AboutWindow> splash;
    std::unique_ptr<app::TTrayForm> owner;
    std::unique_ptr<mainwin::TForm3> mainWindow;
    // Listens from the main window's construction on. Before, a signal ends the program at
    // once as it always does: there is no window yet whose end could save anything, and a
    // signal caught then would have no one to end (the Login window would stay up).
    std::optional<platform::TerminationSignal> termination;
    // Set once a termination signal or the session's end asked the program to end: from
    // then on every close request ends it.
    bool ending = false;
    // Set by the message loop's first turn. QCoreApplication::quit() does nothing before
    // the loop runs, and the start reads the signal's pipe whenever it lets the window
    // system run, so an end asked for then waits for the loop instead of being lost.
    bool loopRunning = false;
    // The options asked for the tips at start; they open once the message loop runs.
    bool tipsAtStart = false;
};

// Ends the program through the owner window, as "Terminate" in the tray menu does, so the
// end sequence runs whatever the tray option says.
void endProgram(Run &run)
{
    run.ending = true;
    if (run.loopRunning)
        run.owner->close();
}

// The session manager's question before a logout or shutdown. Where it lets us ask the
// user, the shown record is saved (or the logout cancelled); where it does not, the
// program ends as on a termination signal.
void onCommitDataRequest(Run &run, QSessionManager &manager)
{
    if (!manager.allowsInteraction()) {
        endProgram(run);
        return;
    }
    lifecycle::SessionEndHooks hooks;
    hooks.saveCurrentRecord = [&run] { return run.mainWindow->session().saveCheck(); };
    hooks.cancelSessionEnd = [&manager] { manager.cancel(); };
    hooks.endProgram = [&run] { endProgram(run); };
    lifecycle::endForSessionEnd(run.prompt, hooks);
    manager.release();
}

void showSplash(Run &run)
{
    run.splash = std::make_unique<mainwin::AboutWindow>(mainwin::AboutWindow::Use::Splash);
    run.splash->show();
    run.splash->repaint();
    QCoreApplication::processEvents();
}

// The login gate: the Login window over the splash window; Cancel is no login.
lifecycle::LoginOutcome runLoginGate(settings::RunSettings &settings)
{
    const std::optional<accounts::LoginAttempt> attempt =
        accounts::TLoginDlg::ask(accounts::kLoginCaption, settings.programOptions);
    if (!attempt)
        return lifecycle::LoginOutcome::Rejected;
    return accounts::logIn(settings.login, settings.folders, settings.programOptions,
                           accounts::readUserAccounts(settings.folders), *attempt);
}

void createOwnerWindow(Run &run)
{
    run.owner = std::make_unique<app::TTrayForm>(run.settings.databaseOptions);
    run.owner->closeMainWindow = [&run] {
        // A long pass still uses the main window: it stops, and the close comes after it.
        if (run.mainWindow && run.mainWindow->deferCloseDuringPass([&run] { run.owner->close(); }))
            return false;
        const auto cause = run.ending ? lifecycle::CloseCause::ProgramEnd : lifecycle::CloseCause::User;
        return !run.mainWindow
               || run.mainWindow->requestClose(cause) != lifecycle::MainWindowCloseResult::Cancelled;
    };
    run.owner->restoreMainWindow = [&run] {
        // Whatever the user answers about the shown record, the window comes back.
        [[maybe_unused]] const bool left = run.mainWindow->session().saveCheck();
        run.mainWindow->setHideTag();
        run.mainWindow->show();
    };
    run.owner->hideMainWindow = [&run] {
        if (run.mainWindow->session().saveCheck()) // No keeps the user on the record
            run.mainWindow->hide();
    };
    run.owner->mainWindowVisible = [&run] { return run.mainWindow && run.mainWindow->isVisible(); };
    QObject::connect(run.owner.get(), &app::TTrayForm::closed, qApp, &QCoreApplication::quit);
}

void constructMainWindow(Run &run)
{
    database::ensureTableTemplates(run.settings.folders.programFolder);
    run.mainWindow = std::make_unique<mainwin::TForm3>(run.settings, run.prompt, run.progress);
    mainwin::TForm3 &window = *run.mainWindow;
    // Typed filter numbers and dates read with the desktop's separators, as the user
    // writes them.
    window.setFilterSeparators(search::systemFilterFormat(QLocale::system()));
    window.setCurrentDefinitions({run.currentReport, run.currentLabel});
    window.setMaintenanceReminder(&run.maintenanceReminder);
    window.closeHooks.markHiddenToTray = [&run] { run.owner->markHiddenToTray(); };
    window.closeHooks.closeOwnerWindow = [&run] { run.owner->close(); };
    window.exitRequested = [&run] { run.owner->close(); };
    window.trayIconShown = [&run] { return run.owner->hasTrayIcon(); };
    window.trayOptionChanged = [&run] { run.owner->applyTrayOption(); };
    run.termination.emplace();
    QObject::connect(&*run.termination, &platform::TerminationSignal::requested, &window,
                     [&run] { endProgram(run); });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window,
                     [&run](QSessionManager &manager) { onCommitDataRequest(run, manager); });

    window.start();
    // Starting hidden: the window shows once, then its own close request puts it in the
    // tray.
    if (run.owner->startsHidden() && run.owner->hasTrayIcon())
        QTimer::singleShot(0, &window, &QWidget::close);
    // What the owner window does on its first activation; it is never on screen itself.
    // The tips asked for at start follow here, once the unclean-end warning is answered:
    // opened from the running message loop, a termination signal or the session's end
    // while they are up still ends the program, since only a running loop can be told to
    // quit.
    QTimer::singleShot(0, &window, [&run] {
        if (run.ending)
            return; // the end asked for during the start comes first; nothing is asked
        // A user who may not write the public folder marks nothing there: the end leaves
        // the marker to the copies that did.
        if (!settings::worksReadOnly(run.settings.login, run.settings.folders))
            lifecycle::checkPreviousEnd(run.runningMarker, run.settings.folders.settingsFolder,
                                        run.prompt, [] { QApplication::beep(); });
        if (run.tipsAtStart)
            mainwin::showTips(run.mainWindow.get(), run.settings.folders.programFolder, run.prompt,
                              run.settings.databaseOptions.displayTips);
    });
}

int runMessageLoop(Run &run)
{
    QTimer::singleShot(0, qApp, [&run] {
        run.loopRunning = true;
        if (run.ending)
            run.owner->close();
    });
    const int exitCode = QApplication::exec();
    mainwin::TForm3 &window = *run.mainWindow;
    lifecycle::OwnerWindowTeardown ownerTeardown;
    ownerTeardown.closeTables = [&window] { window.database().closeAll(); };
    lifecycle::MainWindowTeardown teardown = window.teardown();
    teardown.saveReportList = [&run] {
        return run.currentReport.saveCurrent(run.settings.folders.settingsFolder);
    };
    const QStringList unsaved = lifecycle::runEndSequence(run.settings, run.runningMarker, teardown,
                                                          ownerTeardown);
    if (!unsaved.isEmpty())
        run.prompt.inform(lifecycle::unsavedSettingsMessage(unsaved), MessageKind::Warning);
    return exitCode;
}

// The reminder dates are the last thing a run writes. Not being able to write them costs
// no more than an early reminder at the next close, so the user is not troubled with it.
void saveReminders(Run &run)
{
    if (settings::worksReadOnly(run.settings.login, run.settings.folders))
        return; // the public folder is not his to write; the dates stay as the others left them
    const QString folder = run.settings.folders.settingsFolder;
    if (!run.maintenanceReminder.saveAtProgramEnd(folder, QDateTime::currentDateTime()))
        qCWarning(lcSettings) << "The reminder dates could not be written to" << folder;
}

} // namespace

int main(int argc, char *argv[])
{
    // Read before the application object, which needs a display: help and a wrong command
    // line must work without one.
    const QStringList arguments = argumentList(argc, argv);
    if (const auto answer = standardOptionAnswer(arguments, QStringLiteral("numora"),
                                                 lifecycle::kCommandLineHelp)) {
        std::fputs(answer->constData(), stdout);
        return 0;
    }
    const auto parsed = lifecycle::parseCommandLine(arguments);
    if (const auto *problem = std::get_if<lifecycle::CommandLineProblem>(&parsed)) {
        std::fprintf(stderr, "numora: %s\n%s", qPrintable(problem->text), lifecycle::kCommandLineUsage);
        return lifecycle::kUsageExitCode;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(applicationTitle());
    // The desktop entry's name: a Wayland desktop finds the entry, and with it the icon,
    // through it. On X11 the window's class is the application name, which the entry's
    // StartupWMClass names.
    QGuiApplication::setDesktopFileName(QStringLiteral(NUMORA_APP_ID));
    QApplication::setWindowIcon(platform::programIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    platform::installHelpKey(app);
    Run run;
    lifecycle::EntryHooks hooks;
    hooks.showSplash = [&run] { showSplash(run); };
    hooks.loginGate = runLoginGate;
    hooks.lists.loadReportList = [&run](const QString &settingsFolder) {
        run.currentReport.loadCurrent(settingsFolder);
    };
    hooks.createOwnerWindow = [&run] { createOwnerWindow(run); };
    hooks.loadReminders = [&run] { run.maintenanceReminder.load(run.settings.folders.settingsFolder); };
    hooks.constructMainWindow = [&run] { constructMainWindow(run); };
    hooks.closeSplash = [&run] { run.splash.reset(); };
    hooks.showTips = [&run] { run.tipsAtStart = true; };
    hooks.runMessageLoop = [&run] { return runMessageLoop(run); };
    hooks.saveReminders = [&run] { saveReminders(run); };
    return lifecycle::runEntrySequence(run.settings, run.prompt, hooks,
                                       std::get<settings::StartRequest>(parsed));
}
