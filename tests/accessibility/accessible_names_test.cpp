// Every window the program opens names each of its input controls for a screen reader,
// by the label beside it or a name of its own. The windows are opened the way a user
// opens them where the main window opens them, and made as their callers make them
// otherwise. A window added to the program gets a line in one of the two lists below.

#include "accessibility/window_walk.h"
#include "accounts/widgets/login_dialog.h"
#include "accounts/widgets/password_dialog.h"
#include "accounts/widgets/user_account_dialog.h"
#include "collection/widgets/collection_mapping_dialog.h"
#include "collection/widgets/collection_report_dialog.h"
#include "core/progress.h"
#include "database/widgets/database_info_dialog.h"
#include "database/widgets/edit_field_dialog.h"
#include "editors/widgets/attachment_dialog.h"
#include "editors/widgets/calculator_dialog.h"
#include "editors/widgets/calendar_popup.h"
#include "exchange/widgets/import_source_dialog.h"
#include "exchange/widgets/select_file_dialog.h"
#include "mainwin/widgets/about_window.h"
#include "mainwin/widgets/main_window.h"
#include "mainwin/widgets/reminder_window.h"
#include "options/widgets/load_color_template_dialog.h"
#include "platform/help_window.h"
#include "platform/progress_window.h"
#include "platform/strong_confirmation.h"
#include "reports/widgets/load_template_dialog.h"
#include "reports/widgets/print_type_dialog.h"
#include "scanning/scanner_session.h"
#include "scanning/widgets/scan_window.h"
#include "scanning/widgets/select_scanner_window.h"
#include "support/catalogue_folders.h"
#include "support/sane_test_backend.h"
#include "support/scripted_prompt.h"
#include "support/started_window.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace numora::mainwin {
namespace {

// Each window of ours that shows while it is installed, walked as it shows and then
// closed, so a command that runs a modal window returns.
class WindowCatcher : public QObject {
public:
    explicit WindowCatcher(const QWidget *mainWindow) : mainWindow_(mainWindow)
    {
        qApp->installEventFilter(this);
    }
    ~WindowCatcher() override { qApp->removeEventFilter(this); }

    std::map<QString, QStringList> unnamed; // by window class
    QStringList seen;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWidget *>(watched);
        if (event->type() != QEvent::Show || !window || !window->isWindow() || window == mainWindow_
            || (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            || !isOurs(window))
            return false;
        const QString name = QString::fromLatin1(window->metaObject()->className());
        seen << name;
        unnamed[name] = test::unnamedControls(window);
        QTimer::singleShot(0, window, [window] { window->close(); });
        return false;
    }

private:
    // Qt's own windows (file and print dialogs, message boxes) are Qt's to name.
    static bool isOurs(const QWidget *window)
    {
        return QByteArray(window->metaObject()->className()).startsWith("numora::");
    }

    const QWidget *mainWindow_;
};

QString report(const std::map<QString, QStringList> &unnamed)
{
    QStringList lines;
    for (const auto &[window, controls] : unnamed)
        if (!controls.isEmpty())
            lines << window + QStringLiteral(": ") + controls.join(QStringLiteral(", "));
    return lines.join(u'\n');
}

class AccessibleNamesTest : public testing::Test {
protected:
    AccessibleNamesTest()
    {
        collection.writeDescriptions({QStringLiteral("Aureus"), QStringLiteral("Denarius")});
        settings.folders = collection.folders();
        window = test::startedWindow(settings, prompt, progress, settings::LetterTabs::Use, 2);
        window->show();
        QApplication::processEvents();
    }

    test::CatalogueFolders collection;
    settings::RunSettings settings;
    test::ScriptedPrompt prompt;
    NoProgress progress;
    std::unique_ptr<TForm3> window;
    settings::ColourScheme scheme;
};

TEST_F(AccessibleNamesTest, TheMainWindowAndItsFormNameEveryControl)
{
    EXPECT_EQ(test::unnamedControls(window.get()).join(u'\n').toStdString(), "");
}

// The windows the main window opens, by what the user does to open them.
TEST_F(AccessibleNamesTest, EveryWindowTheMainWindowOpensNamesEveryControl)
{
    struct Opening {
        const char *what;
        std::function<void(TForm3 &)> open;
    };
    const auto command = [](Command c) { return [c](TForm3 &w) { w.action(c)->trigger(); }; };
    const std::vector<Opening> openings = {
        {"Load Database", command(Command::LoadDatabase)},
        {"Table Viewer", command(Command::TableView)},
        {"HTML Report", command(Command::HtmlReport)},
        {"Find", command(Command::Find)},
        {"Replace", command(Command::Replace)},
        {"Options", command(Command::Options)},
        {"Export", command(Command::Export)},
        {"Import", command(Command::Import)},
        {"Password", command(Command::Password)},
        {"Maintenance", command(Command::Maintenance)},
        {"Filter", command(Command::Filter)},
        {"Sort", command(Command::Sort)},
        {"Summary", command(Command::Summary)},
        {"Help", command(Command::HelpContents)},
        {"Tips", command(Command::Tips)},
        {"About", command(Command::About)},
        {"User Accounts", [](TForm3 &w) { w.openUserAccounts(); }},
    };
    WindowCatcher catcher(window.get());
    for (const Opening &opening : openings) {
        const qsizetype before = catcher.seen.size();
        opening.open(*window);
        QApplication::processEvents();
        EXPECT_GT(catcher.seen.size(), before) << opening.what << " opened no window of ours";
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (shown != window.get() && shown->isVisible())
                shown->close();
        QApplication::processEvents();
    }
    EXPECT_EQ(report(catcher.unnamed).toStdString(), "");
}

// Windows a field, a dialog or the start of the program opens, made as their callers
// make them.
TEST_F(AccessibleNamesTest, EveryOtherWindowNamesEveryControl)
{
    struct Making {
        const char *what;
        std::function<std::unique_ptr<QWidget>()> make;
    };
    test::SaneTestBackend saneBackend;
    scanning::ScannerSession scanner;
    const std::vector<Making> makings = {
        {"Login", [] { return std::make_unique<accounts::TLoginDlg>(QStringLiteral("Login"), accounts::LoginFields{}); }},
        {"Password", [] { return std::make_unique<accounts::TPasswordDlg>(QStringLiteral("Password?")); }},
        {"User Account",
         [] { return std::make_unique<accounts::TUserAccountDlg>(nullptr, [](const accounts::AccountFields &) { return true; }); }},
        {"Calculator", [] { return std::make_unique<editors::TCalcDlg>(); }},
        {"Calendar", [] { return std::make_unique<editors::TfrmCalPop>(QDate(2026, 12, 14)); }},
        {"Attachment",
         [this] {
             return std::make_unique<editors::TAttachmentDlg>(collection.databaseFolder(), QString(), prompt,
                                                             [](const QString &, const QStringList &) { return true; });
         }},
        {"Edit Field", [] { return std::make_unique<database::TEditFieldDlg>(QStringLiteral("DESCRIPT"), database::FieldEditorKind::Line); }},
        {"Edit Memo", [] { return std::make_unique<database::TEditFieldDlg>(QStringLiteral("NOTES"), database::FieldEditorKind::Memo); }},
        {"Database Information",
         [] { return std::make_unique<database::TDatabaseInfoDlg>(database::DatabaseInformation{}, database::InformationLimits{40}); }},
        {"Import Source", [] { return std::make_unique<exchange::TImportSourceDlg>(QStringLiteral("Import"), QStringLiteral("From")); }},
        {"Select File", [this] { return std::make_unique<exchange::TSelectFileDlg>(QStringLiteral("Select File"), collection.databaseFolder()); }},
        {"Strong Confirmation",
         [] {
             return std::make_unique<platform::StrongConfirmation>(platform::StrongConfirmationText{
                 QStringLiteral("Confirm"), QStringLiteral("If you want to go on please"), QStringLiteral("No way back")});
         }},
        {"Load Color Template",
         [this] { return std::make_unique<options::TLoadColorTemplateDlg>(scheme, collection.databaseFolder(), prompt); }},
        {"Load Template",
         [this] {
             return std::make_unique<reports::TLoadTemplateDlg>(QStringLiteral("Load"), QStringLiteral("Templates:"),
                                                               QStringList{QStringLiteral("One")}, prompt);
         }},
        {"Print Type", [] { return std::make_unique<reports::TPrtDlg>(); }},
        {"Splash", [] { return std::make_unique<AboutWindow>(AboutWindow::Use::Splash); }},
        {"Reminder", [] { return std::make_unique<ReminderWindow>(); }},
        {"Help", [] { return std::make_unique<platform::HelpWindow>(); }},
        {"Progress", [] { return std::make_unique<platform::ProgressWindow>(); }},
        {"Import Collection",
         [] {
             const QList<collection::SourceField> fields{{QStringLiteral("country"), QStringLiteral("Country")},
                                                         {QStringLiteral("grade"), QStringLiteral("Grade")}};
             return std::make_unique<collection::TCollectionMappingDlg>(
                 QStringLiteral("GCstar"), fields, collection::defaultMapping(QStringLiteral("GCstar"), fields),
                 QStringList{QStringLiteral("Coin Description"), QStringLiteral("Country")});
         }},
        {"Import Collection Report",
         [this] { return std::make_unique<collection::TCollectionReportDlg>(collection::CollectionImportReport{}, prompt); }},
        {"Select Scanner",
         [this, &scanner] { return std::make_unique<scanning::SelectScannerWindow>(scanner, collection.databaseFolder(), prompt); }},
        {"Scan", [this, &scanner] { return std::make_unique<scanning::ScanWindow>(scanner, QStringLiteral("test:0"), prompt); }},
    };
    std::map<QString, QStringList> unnamed;
    for (const Making &making : makings) {
        const std::unique_ptr<QWidget> made = making.make();
        unnamed[QString::fromLatin1(making.what)] = test::unnamedControls(made.get());
    }
    EXPECT_EQ(report(unnamed).toStdString(), "");
}

} // namespace
} // namespace numora::mainwin
