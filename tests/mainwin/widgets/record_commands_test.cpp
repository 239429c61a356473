// The commands that work around the shown record (reading every record, passes over them,
// another database), through the real main window offscreen as the user gives them, each
// checked by what it leaves on disk.

#include "core/progress.h"
#include "database/activity_log.h"
#include "database/database_manager.h"
#include "database/record_schema.h"
#include "database/widgets/load_database_dialog.h"
#include "exchange/widgets/import_source_dialog.h"
#include "exchange/widgets/select_file_dialog.h"
#include "html/folder_emptying.h"
#include "html/widgets/html_report_dialog.h"
#include "search/widgets/find_dialog.h"
#include "mainwin/widgets/letter_tab_bar.h"
#include "mainwin/widgets/main_window.h"
#include "mainwin/widgets/record_form_pages.h"
#include "mainwin/widgets/record_list_pane.h"
#include "mainwin/widgets/record_row_button.h"
#include "search/widgets/replace_dialog.h"
#include "search/widgets/search_windows.h"
#include "statistics/widgets/summary_dialog.h"
#include "store/store_error.h"
#include "support/catalogue_folders.h"
#include "support/modal_dialogs.h"
#include "support/qt_printers.h"
#include "support/scripted_prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace numora::mainwin {
namespace {

using database::record_column::fieldColumn;
using test::whenShown;

constexpr int Description = 1, Country = 2;

// A window on four coins sorted by description, so letter tabs are in use. The user's own
// folder is not the public one, so Load Database can change folders.
class RecordCommandsTest : public testing::Test {
protected:
    RecordCommandsTest()
    {
        collection.writeDescriptions({"Aureus", "Denarius", "Sestertius", "Solidus"});
        settings.folders = collection.folders();
        settings.folders.settingsFolder = ownFolder();
        QDir().mkpath(ownFolder());
        settings.login.supervisor = false;
        window = std::make_unique<TForm3>(settings, prompt, progress);
        window->start();
        emit window->recordList()->sortRequested(database::SortDescriptor{2, false, 0, false});
        settle();
    }

    QString ownFolder() const { return QDir(collection.programFolder()).filePath("data0001"); }

    static void settle() { QApplication::processEvents(); }

    RecordFormPages &form() const { return *window->findChild<RecordFormPages *>(); }
    // The control the user types into: a lookup field's is its edit box.
    QWidget *field(int number) const
    {
        QWidget *control = form().fieldControl(number - 1);
        if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
            return combo->lineEdit();
        return control;
    }

    // The user clicks into the field and types at the end of its text.
    void typeInto(int number, const QString &text)
    {
        QWidget *edit = field(number);
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, text);
    }

    void pressAlt(Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::AltModifier);
        QApplication::sendEvent(window->listPane(), &press);
    }

    QStringList storedDescriptions() const { return test::storedFields(collection.databaseFolder(), {Description}); }

    // A table of the record table's columns in the exchange folder, holding these coins.
    void writeExchangeTable(const QString &fileName, const QStringList &descriptions)
    {
        const QString folder = QDir(settings.folders.settingsFolder).filePath("EXPIMP");
        QDir().mkpath(folder);
        store::Table::createTable(QDir(folder).filePath(fileName), window->database().recordTable().fields());
        store::Table table;
        table.open({.folder = folder, .fileName = fileName});
        for (const QString &description : descriptions) {
            table.append();
            table.setText(fieldColumn(Description), description);
            table.post();
        }
    }

    // Export or Import of a table in the exchange folder, answered as the user would.
    void exchangeTable(Command command, const QString &name)
    {
        whenShown<exchange::TImportSourceDlg>([name](exchange::TImportSourceDlg &kind) {
            whenShown<exchange::TSelectFileDlg>([name](exchange::TSelectFileDlg &select) {
                select.nameEdit()->setText(name);
                select.accept();
            });
            kind.tableButton()->click();
            kind.accept();
        });
        window->action(command)->trigger();
        settle();
    }

    void loadDatabase(const QString &name, bool fromOwnFolder)
    {
        whenShown<database::TLoadDatabaseDlg>([name, fromOwnFolder](database::TLoadDatabaseDlg &dialog) {
            if (fromOwnFolder)
                dialog.privateButton()->click();
            const QList<QListWidgetItem *> found = dialog.list()->findItems(name, Qt::MatchExactly);
            if (found.size() == 1)
                dialog.list()->setCurrentItem(found.front());
            dialog.loadButton()->click();
        });
        window->action(Command::LoadDatabase)->trigger();
        settle();
    }

    test::CatalogueFolders collection;
    settings::RunSettings settings;
    test::ScriptedPrompt prompt;
    NoProgress progress;
    std::unique_ptr<TForm3> window;
};

// What the user typed is stored before the summary reads the records, whether a new record
// or an edit of the shown one.
TEST_F(RecordCommandsTest, SummarySavesTheShownRecordBeforeItCounts)
{
    const struct {
        const char *name;
        std::function<void()> type;
        QStringList stored;
    } cases[] = {
        {"an edit", [this] { typeInto(Description, " of Nero"); },
         {"Aureus of Nero", "Denarius", "Sestertius", "Solidus"}},
        {"a new record",
         [this] {
             window->action(Command::NewRecord)->trigger();
             typeInto(Description, "Quarter");
         },
         {"Aureus of Nero", "Denarius", "Sestertius", "Solidus", "Quarter"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.type();
        QStringList storedWhenCounted;
        whenShown<statistics::TSummaryDlg>([&](statistics::TSummaryDlg &summary) {
            storedWhenCounted = storedDescriptions();
            summary.reject();
        });
        window->action(Command::Summary)->trigger();
        settle();
        EXPECT_EQ(storedWhenCounted, c.stored);
    }
    EXPECT_TRUE(prompt.shown.empty());
}

// With no coin under "Q" before, an imported "Quarter" is found, and what the user types
// into it is stored in it.
TEST_F(RecordCommandsTest, AnImportedRecordUnderAnEmptyLetterIsFound)
{
    ASSERT_EQ(static_cast<LetterTabBar *>(window->letterTabBar())->tab(u'Q')->count(), 0u);
    writeExchangeTable("QUARTER.DBF", {"Quarter"});
    exchangeTable(Command::Import, "quarter");
    ASSERT_EQ(prompt.texts(), QStringList{"Data Imported Successfully!!!"});

    window->action(Command::Find)->trigger();
    search::TFindDlg *find = window->searchWindows().findWindow();
    ASSERT_NE(find, nullptr);
    find->searchText()->setEditText("quarter");
    find->findButton()->click();
    settle();
    find->close();
    typeInto(Country, "USA");
    window->action(Command::Next)->trigger();

    EXPECT_EQ(prompt.texts(), QStringList{"Data Imported Successfully!!!"}) << "no \"Text Not Found!\"";
    EXPECT_TRUE(test::storedFields(collection.databaseFolder(), {Description, Country}).contains("Quarter|USA"));
}

// After an export walked every record, a click on letter tab "S" shows its records: the
// row the user then picks and edits is Sestertius.
TEST_F(RecordCommandsTest, TheLetterTabsTakeClicksAgainAfterAPassOverEveryRecord)
{
    exchangeTable(Command::Export, "copy");
    ASSERT_EQ(prompt.shown.size(), 1u);
    ASSERT_TRUE(prompt.texts().front().startsWith("Data Exported Successfully")) << prompt.texts().front().toStdString();

    TColorButton *tab = static_cast<LetterTabBar *>(window->letterTabBar())->tab(u'S');
    EXPECT_TRUE(tab->isEnabled());
    QTest::mouseClick(tab, Qt::LeftButton);
    QTest::mouseClick(window->recordList()->rows().at(0), Qt::LeftButton);
    typeInto(Description, " of Nero");
    window->action(Command::Next)->trigger();

    EXPECT_EQ(storedDescriptions(), QStringList({"Aureus", "Denarius", "Sestertius of Nero", "Solidus"}));
}

// While the wizard is open nothing in the main window can save, sort or reopen the table
// under the pages' walk, and the shown record is free for another user.
TEST_F(RecordCommandsTest, TheHtmlWizardRunsWithTheMainWindowHiddenAndTheRecordLetGo)
{
    typeInto(Description, " of Nero");
    bool hiddenMeanwhile = false;
    QString otherUsersFailure = "not tried";
    whenShown<html::THtmlRepDlg>([&](html::THtmlRepDlg &wizard) {
        hiddenMeanwhile = !window->isVisible();
        try {
            store::Table other;
            collection.open(other, "data.dbf");
            other.first();
            other.edit();
            other.setText(fieldColumn(Country), "Rome");
            other.post();
            otherUsersFailure.clear();
        } catch (const store::DatabaseError &error) {
            otherUsersFailure = error.message();
        }
        wizard.reject();
    });
    window->action(Command::HtmlReport)->trigger();
    settle();

    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_EQ(otherUsersFailure, QString());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(test::storedFields(collection.databaseFolder(), {Description, Country}).value(0), "Aureus of Nero|Rome");
}

// The wizard's "&Delete" empties a report folder typed by hand. Where that is a folder the
// program keeps data in (a database's backups, its exchanged tables, the pictures the
// HTML definitions name) it is refused, however the path is spelt, and the files stay.
TEST_F(RecordCommandsTest, TheHtmlWizardDeletesNothingFromTheFoldersTheProgramKeepsDataIn)
{
    QStringList typed;
    QStringList kept;
    for (const QString &catalogue : {collection.databaseFolder(), ownFolder()}) {
        for (const char *sub : {"BACKUP", "EXPIMP", "html pictures"}) {
            const QString folder = QDir(catalogue).filePath(sub);
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile file(QDir(folder).filePath("keep.dbf"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("kept") == 4);
            kept << file.fileName();
            typed << folder;
        }
    }
    typed << QDir(collection.databaseFolder()).filePath("EXPIMP/../BACKUP/");
    whenShown<html::THtmlRepDlg>([&](html::THtmlRepDlg &wizard) {
        for (const QString &folder : typed) {
            wizard.folderEdit()->selectAll();
            QTest::keyClicks(wizard.folderEdit(), folder);
            QTest::mouseClick(wizard.deleteFilesButton(), Qt::LeftButton);
        }
        wizard.reject();
    });
    window->action(Command::HtmlReport)->trigger();
    settle();

    QStringList refused;
    for (const QString &folder : typed)
        refused << QString::fromLatin1(html::kCannotDeleteFilesMessage).arg(folder);
    EXPECT_EQ(prompt.texts(), refused);
    for (const QString &file : kept)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
}

// A Replace after the switch names the database it changed in log.dat.
TEST_F(RecordCommandsTest, AnotherDatabaseClosesFindAndReplace)
{
    store::Table::copyTable(collection.databaseFile("data.dbf"), collection.databaseFile("data_2.dbf"));
    {
        store::Table master;
        collection.open(master, "master.dbf");
        master.append();
        master.setText(database::master_column::FileName, "data_2.dbf");
        master.setText(database::master_column::DatabaseName, "Want list");
        master.post();
    }
    window->action(Command::Find)->trigger();
    window->action(Command::Replace)->trigger();
    settle();
    loadDatabase("Want list", false);
    ASSERT_EQ(window->database().location.tableFileName, "data_2.dbf");
    EXPECT_EQ(window->searchWindows().findWindow(), nullptr);
    EXPECT_EQ(window->searchWindows().replaceWindow(), nullptr);

    window->action(Command::Replace)->trigger();
    search::TReplaceDlg *replace = window->searchWindows().replaceWindow();
    ASSERT_NE(replace, nullptr);
    replace->findChild<QComboBox *>("ComboBox1")->setCurrentIndex(Country - 1);
    replace->findChild<QLineEdit *>("Edit2")->setText("Roma");
    replace->findChild<QGroupBox *>("RadioGroup2")->findChildren<QRadioButton *>().at(1)->setChecked(true);
    replace->findChild<QPushButton *>("BitBtn1")->click();
    settle();

    database::ActivityLog log(settings.folders.settingsFolder, prompt);
    log.read();
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries().front().databaseName, "Want list");
    EXPECT_EQ(log.entries().front().description, "4 Records Replaced.");
}

// copy.dbf's first row in the user's own folder holds a record from an earlier run; a copy
// made in the public folder does not make it pasteable there.
TEST_F(RecordCommandsTest, ACopyMadeInAnotherFolderIsNotPasted)
{
    const QString own = ownFolder();
    {
        database::DatabaseManager other(prompt, progress);
        other.programFolder = collection.programFolder();
        other.location = {.tableFileName = "data.dbf", .folder = own};
        ASSERT_TRUE(other.openDatabase());
        store::Table &records = other.recordTable();
        records.append();
        records.setText(fieldColumn(Description), "Bravo");
        records.post();
        store::Table &copy = other.copyBuffer();
        copy.first();
        copy.edit();
        copy.setText(fieldColumn(Description), "Left over from an earlier run");
        copy.post();
    }
    pressAlt(Qt::Key_C);
    loadDatabase("data.dbf", true);
    ASSERT_EQ(QDir::cleanPath(window->database().location.folder), QDir::cleanPath(own));

    pressAlt(Qt::Key_T);
    window->action(Command::Next)->trigger();
    EXPECT_EQ(test::storedFields(own, {Description}), QStringList{"Bravo"});
    EXPECT_TRUE(prompt.shown.empty()) << prompt.texts().join(" | ").toStdString();
}

} // namespace
} // namespace numora::mainwin
