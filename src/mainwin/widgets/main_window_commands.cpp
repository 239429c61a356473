// The main window's commands: the actions built from the command tables, what each one
// runs, and their enabled states as the command rule gives them for the record shown.

#include "mainwin/widgets/main_window.h"

#include "accounts/login.h"
#include "core/help_topics.h"
#include "core/product_constants.h"
#include "core/prompt.h"
#include "database/database_manager.h"
#include "mainwin/form_copying.h"
#include "mainwin/store_reads.h"
#include "mainwin/widgets/about_window.h"
#include "mainwin/widgets/hot_button.h"
#include "mainwin/commands/html_commands.h"
#include "mainwin/widgets/record_list_pane.h"
#include "mainwin/widgets/record_speed_bar.h"
#include "search/widgets/search_windows.h"
#include "mainwin/widgets/speed_bar.h"
#include "mainwin/commands/summary_commands.h"
#include "mainwin/widgets/tips_window.h"
#include "platform/help_window.h"
#include "settings/folders.h"
#include "web/mail_hand_off.h"

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace numora::mainwin {

void TForm1::buildCommands()
{
    QMap<Menu, QMenu *> menus;
    for (const MenuItem &item : menuItems()) {
        auto *action = new QAction(item.caption, this);
        action->setStatusTip(item.hint);
        action->setToolTip(item.hint);
        connect(action, &QAction::triggered, this, [this, command = item.command] {
            runCommand(command);
        });
        actions_.insert(item.command, action);
        if (item.menu == Menu::Options) {
            menuBar()->addAction(action); // with an icon the bar would show it instead of the caption
            continue;
        }
        action->setIcon(QIcon::fromTheme(item.icon));
        if (!menus.contains(item.menu))
            menus.insert(item.menu, menuBar()->addMenu(menuTitle(item.menu)));
        if (item.separatorBefore)
            menus[item.menu]->addSeparator();
        menus[item.menu]->addAction(action);
    }
    showCommandKeysInMenus();
    for (const SpeedButton &entry : speedButtons()) {
        QAction *action = actions_.value(entry.command);
        QToolButton *button = speedBar_->addButton(entry.page, entry.caption, entry.hint,
                                                   QIcon::fromTheme(commandIcon(entry.command)));
        makeHotButton(button, HotButtonKind::SpeedButton);
        button->setEnabled(action->isEnabled());
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button, [button, action] {
            button->setEnabled(action->isEnabled());
        });
    }
}

// The window's key filter runs the command keys (see handleKey); the actions carry them
// only so the menus show them. Bound to the menu widget alone, such a shortcut can fire
// only while its menu has the keyboard, where the window's filter does not look, so no
// key runs its command twice.
void TForm1::showCommandKeysInMenus()
{
    for (const CommandKey &entry : commandKeys()) {
        QAction *command = actions_.value(entry.command);
        command->setShortcut(entry.key);
        command->setShortcutContext(Qt::WidgetShortcut);
    }
}

QAction *TForm1::action(Command command) const
{
    return actions_.value(command);
}

void TForm1::runCommand(Command command)
{
    const StoreReadAction action;
    switch (command) {
    case Command::Exit:
        if (exitRequested)
            exitRequested();
        else
            close();
        break;
    case Command::HelpContents: showHelp(help::MainWindow); break;
    case Command::Tips:
        showTips(this, settings_.folders.programFolder, prompt_, settings_.databaseOptions.displayTips);
        break;
    case Command::About: {
        AboutWindow about(AboutWindow::Use::About, this);
        about.exec();
        break;
    }
    case Command::NewRecord: session_->newRecord(); break;
    case Command::Print:
        if (printCommands_)
            printCommands_->printAll();
        break;
    case Command::Export:
        if (exchangeCommands_)
            exchangeCommands_->exportRecords();
        break;
    case Command::Import:
        if (exchangeCommands_)
            exchangeCommands_->importRecords();
        break;
    case Command::ImportCollection:
        if (collectionCommands_)
            collectionCommands_->importCollection();
        break;
    case Command::Sort: openSortDialog(); break;
    case Command::LoadDatabase: loadDatabase(); break;
    case Command::TableView: openTableViewer(); break;
    case Command::Options: openOptions(); break;
    case Command::Maintenance: openMaintenance(false); break;
    case Command::Summary:
        openSummary({settings_, *database_, *session_, printDestinations(), prompt_, *this});
        break;
    case Command::HtmlReport:
        openHtmlReport({settings_, *database_, *session_, *searchHooks_, prompt_, *this,
                        [this](bool shown) { showAroundTool(shown); }});
        break;
    case Command::Filter: openFilterDialog(); break;
    case Command::Password: changePassword(); break;
    case Command::Find: searchWindows_->openFind(); break;
    case Command::Replace: searchWindows_->openReplace(); break;
    case Command::Previous: session_->previous(); break;
    case Command::Next: session_->next(); break;
    case Command::First: recordList_->firstPage(); break;
    case Command::PageUp: recordList_->previousPage(); break;
    case Command::PageDown: recordList_->nextPage(); break;
    case Command::Last: recordList_->lastPage(); break;
    case Command::HomePage: openAddress(homePageAddress()); break;
    case Command::OnlineFaq: openAddress(faqAddress()); break;
    case Command::Manual: openManual(); break;
    case Command::EmailSupport:
        // A failure has been shown to the user.
        static_cast<void>(web::openMailAddress(supportMailAddress(), prompt_, urlOpener));
        break;
    }
}

void TForm1::runRecordButton(RecordButton button)
{
    const StoreReadAction action;
    switch (button) {
    case RecordButton::Synchronize: session_->synchronize(); break;
    case RecordButton::Delete:
        session_->immediateDelete =
            settings_.databaseOptions.recordDeleteMode == settings::RecordDeleteMode::Immediate;
        session_->deleteShown();
        break;
    case RecordButton::Undo: session_->undo(); break;
    case RecordButton::Previous: session_->previous(); break;
    case RecordButton::Next: session_->next(); break;
    case RecordButton::Copy:
        if (formCopying_->copy())
            enableCommands();
        break;
    case RecordButton::Paste: (void)formCopying_->paste(); break; // a failure was told
    case RecordButton::Print:
        if (printCommands_)
            printCommands_->printShown(recordForm_->isEmpty());
        break;
    default: break; // the web features are switched off
    }
}

// The status line, the counters and what may be done with the record shown.
void TForm1::showRecordState(const RecordDisplay &display)
{
    shownRecord_ = display;
    setRecordStatus(recordStatus(display));
    recordSpeedBar_->setCounters(recordCounters(display.position, display.count, display.newRecord));
    enableCommands();
    recordList_->setReadOnly(display.readOnly);
}

CommandContext TForm1::commandContext() const
{
    CommandContext context;
    context.shown = shownRecord_;
    context.formBlank = recordForm_->isEmpty();
    context.readOnly = session_->readOnly;
    context.recordInUse = session_->isInUse();
    context.tableOpen = database_->recordTable().isOpen();
    context.copyBufferOpen = database_->copyBufferOpen();
    context.copyBufferFilled = database_->copyBufferFilled();
    context.mayMaintain = accounts::mayRunGuarded(settings_.login, settings_.folders, true);
    context.paging = paging_;
    return context;
}

void TForm1::enableCommands()
{
    const CommandStates states = commandStates(commandContext());
    for (auto entry = actions_.cbegin(); entry != actions_.cend(); ++entry)
        entry.value()->setEnabled(states.enabled(entry.key()));
    const std::pair<RecordButton, bool> buttons[] = {
        {RecordButton::Synchronize, states.record.synchronize}, {RecordButton::Print, states.record.print},
        {RecordButton::Delete, states.record.remove},           {RecordButton::Undo, states.record.undo},
        {RecordButton::Previous, states.record.previous},       {RecordButton::Next, states.record.next},
        {RecordButton::Copy, states.copy},                      {RecordButton::Paste, states.paste},
    };
    for (const auto &[button, enabled] : buttons)
        recordSpeedBar_->button(button)->setEnabled(enabled);
    recordList_->setCopyBufferFilled(states.viewCopyBuffer);
}

// The manual is a set of pages for the browser; the desktop may start no browser at all,
// which the user hears about once, with the desktop's reason.
void TForm1::openManual()
{
    const auto failed = [this](const QString &reason) {
        prompt_.inform(QStringLiteral("Could not load Manual.rtf file!\rTry to load Manual.rtf file into your word processor."),
                       MessageKind::Error, reason);
    };
    const QString executableFolder = QCoreApplication::applicationDirPath();
    const QString manual =
        settings::locateResource(manualFileName(), settings_.folders.programFolder, executableFolder);
    if (manual.isEmpty())
        failed(QStringLiteral("%1 is neither in %2 nor in %3.")
                   .arg(manualFileName(), QDir::toNativeSeparators(settings::installedResourceFolder(executableFolder)),
                        QDir::toNativeSeparators(settings_.folders.programFolder)));
    else
        platform::openWatched(manual, this, failed, manualOpener);
}

void TForm1::showHelp(int context)
{
    platform::showHelp(this, context);
}

// The program's own addresses. A failure needs nothing more here: the hand-off has
// told the user.
void TForm1::openAddress(const QString &address)
{
    web::BrowserHandOff handOff(prompt_, urlOpener);
    handOff.setAddress(address);
    static_cast<void>(handOff.open());
}

} // namespace numora::mainwin
