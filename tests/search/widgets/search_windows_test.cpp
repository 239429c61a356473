// The Find and Replace windows through the real main window, offscreen: the Find command
// opens one window, its controls follow the field and the mode, a step search shows and
// marks its hits in the form, a non-stop search leaves the list under "Normal Filter", a
// close during a walk stops the walk before anything is destroyed; the Replace command's
// run changes the list and leaves its entry in log.dat, and the two windows never work at
// once. A pass the main window's save check refuses does not run, and the record the user
// chose to keep waits in the form until it can be stored.

#include "core/progress.h"
#include "database/activity_log.h"
#include "database/database_manager.h"
#include "database/record_schema.h"
#include "editors/widgets/currency_edit.h"
#include "editors/widgets/date_edit.h"
#include "editors/widgets/editor_events.h"
#include "search/widgets/filter_dialog.h"
#include "search/widgets/find_dialog.h"
#include "mainwin/widgets/letter_tab_bar.h"
#include "mainwin/widgets/main_window.h"
#include "mainwin/widgets/record_form_pages.h"
#include "mainwin/widgets/record_list_pane.h"
#include "mainwin/widgets/record_row_button.h"
#include "search/widgets/replace_dialog.h"
#include "search/widgets/search_windows.h"
#include "editors/widgets/editor_events.h"
#include "support/catalogue_folders.h"
#include "support/file_bytes.h"
#include "support/modal_dialogs.h"
#include "support/peer_process.h"
#include "support/qt_printers.h"
#include "support/scripted_prompt.h"
#include "support/started_window.h"
#include "settings/login_state.h"
#include "store/posix_io.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QInputDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace numora::mainwin {
namespace {

constexpr int Description = 1, Country = 2, Custom2 = 20, Notes = 25;
const QString kOneFound = "1 Record(s) Found!\rTo return later to All-Record-Display set Filter to All Records.";

class SearchWindowsTest : public testing::Test {
protected:
    SearchWindowsTest()
    {
        collection.writeRecords({{{Description, "Aureus"}, {Country, "Rome"}},
                                 {{Description, "Denarius"}, {Country, "Rome"}, {Notes, "Bought at the Quetzal sale."}},
                                 {{Description, "Drachm"}, {Country, "Greece"}, {Custom2, "1999-12-25"}},
                                 {{Description, "Sestertius"}, {Country, "Rome"}}});
        settings.folders = collection.folders();
        settings.databaseOptions.letterTabs = settings::LetterTabs::DontUse;
        window = std::make_unique<TForm3>(settings, prompt, progress);
        window->start();
        emit window->recordList()->sortRequested(database::SortDescriptor{2, false, 0, false});
        QApplication::processEvents();
    }

    search::TReplaceDlg &openReplace()
    {
        window->action(Command::Replace)->trigger();
        QApplication::processEvents();
        search::TReplaceDlg *replace = window->searchWindows().replaceWindow();
        EXPECT_NE(replace, nullptr);
        return *replace;
    }

    // Every record's country replaced by `country`, from the first record on.
    static void replaceCountries(search::TReplaceDlg &replace, const QString &country)
    {
        replace.findChild<QComboBox *>("ComboBox1")->setCurrentIndex(Country - 1);
        replace.findChild<QLineEdit *>("Edit2")->setText(country);
        replace.findChild<QGroupBox *>("RadioGroup2")->findChildren<QRadioButton *>().at(1)->setChecked(true);
        replace.findChild<QPushButton *>("BitBtn1")->click();
        QApplication::processEvents();
    }

    QStringList listedCountries() const
    {
        QStringList countries;
        for (TFormatedButton *row : window->recordList()->rows())
            if (!row->texts().isEmpty())
                countries << row->columnTexts().value(1).trimmed();
        return countries;
    }

    search::TFindDlg &openFind()
    {
        window->action(Command::Find)->trigger();
        QApplication::processEvents();
        search::TFindDlg *find = window->searchWindows().findWindow();
        EXPECT_NE(find, nullptr);
        return *find;
    }

    static void search(search::TFindDlg &find, const QString &text)
    {
        find.searchText()->setEditText(text);
        find.findButton()->click();
        QApplication::processEvents();
    }

    RecordFormPages &form() const { return *window->findChild<RecordFormPages *>(); }
    QWidget *control(int field) const { return form().fieldControl(field - 1); }
    QString shownDescription() const { return static_cast<QLineEdit *>(control(Description))->text(); }

    QStringList listed() const
    {
        QStringList descriptions;
        for (TFormatedButton *row : window->recordList()->rows())
            if (!row->texts().isEmpty())
                descriptions << row->columnTexts().value(0);
        return descriptions;
    }

    test::CatalogueFolders collection;
    settings::RunSettings settings;
    test::ScriptedPrompt prompt;
    NoProgress progress;
    std::unique_ptr<TForm3> window;
};

TEST_F(SearchWindowsTest, OneWindowOpensAndKeepsItsChoicesForTheRun)
{
    search::TFindDlg &find = openFind();
    EXPECT_EQ(find.windowTitle(), "Search");
    EXPECT_TRUE(find.isVisible());
    EXPECT_EQ(find.fieldList()->itemText(0), "ALL FIELDS");
    for (int entry = 0; entry < find.fieldList()->count(); ++entry)
        EXPECT_FALSE(find.fieldList()->itemText(entry).contains("Picture")) << "pictures cannot be searched";
    EXPECT_FALSE(find.nextButton()->isEnabled());
    EXPECT_FALSE(find.previousButton()->isEnabled());
    EXPECT_FALSE(find.stopButton()->isEnabled());

    window->action(Command::Find)->trigger();
    EXPECT_EQ(window->searchWindows().findWindow(), &find) << "the command only brings it to the front";

    find.fieldList()->setCurrentIndex(2);
    find.fromEnd()->setChecked(true);
    search(find, "rome");
    find.searchText()->setEditText("typed, not searched");
    find.closeButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(window->searchWindows().findWindow(), nullptr);

    search::TFindDlg &again = openFind();
    EXPECT_EQ(again.searchText()->currentText(), "typed, not searched");
    EXPECT_EQ(again.searchText()->itemText(0), "rome") << "the history";
    EXPECT_EQ(again.fieldList()->currentIndex(), 2);
    EXPECT_TRUE(again.fromEnd()->isChecked());
}

// One chosen field is searched whatever its kind; "ALL FIELDS" brings the memo switch
// back as the user left it. Non-stop walks from the beginning only.
TEST_F(SearchWindowsTest, TheControlsFollowTheFieldAndTheMode)
{
    search::TFindDlg &find = openFind();
    find.skipMemos()->click();
    find.fieldList()->setCurrentIndex(1);
    EXPECT_FALSE(find.skipMemos()->isEnabled());
    EXPECT_FALSE(find.skipMemos()->isChecked());
    find.fieldList()->setCurrentIndex(0);
    EXPECT_TRUE(find.skipMemos()->isEnabled());
    EXPECT_TRUE(find.skipMemos()->isChecked());

    find.fromEnd()->setChecked(true);
    find.nonStop()->setChecked(true);
    EXPECT_FALSE(find.startFrom()->isEnabled());
    EXPECT_FALSE(find.fromEnd()->isChecked());
    find.nonStop()->setChecked(false);
    EXPECT_TRUE(find.startFrom()->isEnabled());
}

TEST_F(SearchWindowsTest, AStepSearchShowsEachHitInTheFormAndANewOrderEndsTheWalk)
{
    search::TFindDlg &find = openFind();
    search(find, "rome");
    EXPECT_EQ(shownDescription(), "Aureus");
    EXPECT_EQ(control(Country)->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(find.counterLabel()->text(), "1");
    EXPECT_TRUE(find.nextButton()->isEnabled());
    EXPECT_FALSE(find.previousButton()->isEnabled());
    EXPECT_TRUE(find.findButton()->isEnabled()) << "the controls are back after the walk";

    find.nextButton()->click();
    EXPECT_EQ(shownDescription(), "Denarius");
    EXPECT_EQ(find.counterLabel()->text(), "2");
    EXPECT_TRUE(find.previousButton()->isEnabled());

    search(find, "quetzal");
    EXPECT_EQ(shownDescription(), "Denarius");
    auto *notes = static_cast<QPlainTextEdit *>(control(Notes));
    EXPECT_EQ(notes->textCursor().selectedText(), "Quetzal") << "the occurrence found is selected";
    EXPECT_EQ(control(Country)->palette().color(QPalette::Base), control(Description)->palette().color(QPalette::Base))
        << "the earlier mark is taken off";

    emit window->recordList()->sortRequested(database::SortDescriptor{3, true, 0, false});
    QApplication::processEvents();
    EXPECT_FALSE(find.nextButton()->isEnabled());
    EXPECT_FALSE(find.previousButton()->isEnabled());
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

// The mark on a found field leaves its text readable, whatever kind of field it is; a
// currency field gets its own colour back once the next hit is elsewhere.
TEST_F(SearchWindowsTest, AFoundFieldsTextReadsOnItsMark)
{
    constexpr int Cost = 8;
    auto *cost = static_cast<editors::TCurrencyEdit *>(control(Cost));
    const QColor costColour = cost->plusColour();
    cost->setFocus();
    cost->selectAll();
    QTest::keyClicks(cost, "250");
    struct Case {
        const char *kind;
        QString text;
        int field;
    };
    const Case cases[] = {
        {"currency", "250", Cost},
        {"one-line", "greece", Country},
        {"multi-line", "quetzal", Notes},
    };
    search::TFindDlg &find = openFind();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        search(find, c.text);
        const QPalette marked = control(c.field)->palette();
        EXPECT_EQ(marked.color(QPalette::Base), QColor(Qt::red));
        EXPECT_GE(settings::contrastRatio(marked.color(QPalette::Text), marked.color(QPalette::Base)), 4.5)
            << marked.color(QPalette::Text).name().toStdString();
    }
    EXPECT_EQ(cost->plusColour(), costColour) << "unmarked, the currency field has its colours back";
    EXPECT_EQ(cost->palette().color(QPalette::Text), costColour);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

TEST_F(SearchWindowsTest, ANonStopSearchListsTheMatchesUnderNormalFilter)
{
    search::TFindDlg &find = openFind();
    find.nonStop()->setChecked(true);
    search(find, "quetzal");
    EXPECT_EQ(prompt.texts(), QStringList{kOneFound});
    EXPECT_EQ(listed(), QStringList{"Denarius"});
    EXPECT_EQ(window->recordList()->sortCaption(2), "Normal Filter");
    EXPECT_TRUE(window->clientArea()->isEnabled());
}

// Another user has the database open, so the tag that would list the hits in this list's
// order cannot be made: the list shows the hits all the same, in that order, and the user
// hears of nothing but the hits.
TEST_F(SearchWindowsTest, ASecondUserSeesHisHitsWhileAnotherHasTheDatabaseOpen)
{
    emit window->recordList()->sortRequested(database::SortDescriptor{database::record_column::fieldColumn(Description), true, 0, false});
    QApplication::processEvents();
    test::PeerProcess peer(QStringLiteral(TABLE_PEER), {"hold-open", collection.databaseFolder(), "data.dbf"});
    ASSERT_EQ(peer.readLine(), "ready");
    search::TFindDlg &find = openFind();
    find.nonStop()->setChecked(true);
    search(find, "ius");
    EXPECT_EQ(prompt.texts(), QStringList{"2 Record(s) Found!\rTo return later to All-Record-Display set Filter to All Records."});
    EXPECT_EQ(listed(), QStringList({"Sestertius", "Denarius"}));
    EXPECT_EQ(window->recordList()->sortCaption(2), "Normal Filter");
    EXPECT_EQ(test::storedFields(collection.databaseFolder(), {Description}, "data.dbf"),
              QStringList({"Aureus", "Denarius", "Drachm", "Sestertius"}));
    store::Table stored;
    collection.open(stored, "data.dbf");
    QStringList marks;
    for (stored.first(); !stored.eof(); stored.next())
        marks << stored.text(database::record_column::Mark);
    EXPECT_EQ(marks, QStringList({"0", "2", "0", "2"})) << "the marks are every user's";
}

// A date typed with a two- or four-digit year in the system's order finds its record,
// also where the system's short date has a two-digit year (en_US, de_DE).
TEST_F(SearchWindowsTest, ADateTypedWithEitherYearWidthIsFound)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates), de(QLocale::German, QLocale::Germany),
        fr(QLocale::French, QLocale::France);
    const std::pair<QLocale, QString> cases[] = {
        {us, "12/25/1999"}, {us, "12/25/99"}, {de, "25.12.1999"}, {de, "25.12.99"}, {fr, "25/12/1999"}, {fr, "25/12/99"},
    };
    search::TFindDlg &find = openFind();
    find.nonStop()->setChecked(true);
    for (const auto &[locale, typed] : cases) {
        SCOPED_TRACE((locale.name() + " " + typed).toStdString());
        QLocale::setDefault(locale);
        prompt.shown.clear();
        search(find, typed);
        EXPECT_EQ(prompt.texts(), QStringList{kOneFound});
        EXPECT_EQ(listed(), QStringList{"Drachm"});
    }
    QLocale::setDefault(QLocale::system());
}

// The walk lets the window system run; a close that arrives then must wait for the walk,
// which it stops, whichever window the user closed.
TEST_F(SearchWindowsTest, ACloseDuringAWalkStopsTheWalkAndClosesAfterIt)
{
    struct Case {
        const char *closed;
        std::function<void(search::TFindDlg &)> close;
    };
    const Case cases[] = {
        {"the Find window", [](search::TFindDlg &find) { find.close(); }},
        {"the main window", [this](search::TFindDlg &) { window->close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.closed);
        prompt.shown.clear();
        window->show();
        search::TFindDlg &find = openFind();
        const QPointer<search::TFindDlg> alive(&find);
        bool stopWasOn = false;
        bool mainWindowWasOff = false;
        // The close arrives at the walk's first turn of the event loop.
        QTimer during;
        QObject::connect(&during, &QTimer::timeout, &find, [&] {
            if (!find.engine().running())
                return;
            during.stop();
            stopWasOn = find.stopButton()->isEnabled() && !find.findButton()->isEnabled();
            mainWindowWasOff = !window->clientArea()->isEnabled();
            c.close(find);
        });
        during.start(0);
        search(find, "nowhere to be found");
        EXPECT_TRUE(stopWasOn);
        EXPECT_TRUE(mainWindowWasOff);
        EXPECT_EQ(prompt.texts(), QStringList{"Text Not Found!"}) << "a stopped step ends as a miss";
        QApplication::processEvents();
        if (alive) {
            EXPECT_FALSE(window->isVisible()) << "the main window's close came after the walk";
            alive->close();
            QApplication::processEvents();
        }
        EXPECT_TRUE(window->clientArea()->isEnabled());
    }
}

TEST_F(SearchWindowsTest, AReplaceRunChangesTheListedRecordsAndIsLogged)
{
    search::TReplaceDlg &replace = openReplace();
    EXPECT_EQ(replace.windowTitle(), "Replace");
    replaceCountries(replace, "Roma");
    EXPECT_EQ(listedCountries(), QStringList({"Roma", "Roma", "Roma", "Roma"}));
    ASSERT_GE(prompt.texts().size(), 2);
    EXPECT_EQ(prompt.texts().last(), "4 records were Replaced.\r0 records failed the Replace.");
    EXPECT_TRUE(window->clientArea()->isEnabled());

    database::ActivityLog log(settings.folders.settingsFolder, prompt);
    log.read();
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries().front().description, "4 Records Replaced.");

    replace.close();
    EXPECT_EQ(window->searchWindows().replaceWindow(), &replace) << "closing only hides it";
    EXPECT_FALSE(replace.isVisible());
}

// A number typed into Replace with the system's separators is stored as the form would
// store it; one the separators do not read replaces nothing and says why.
TEST_F(SearchWindowsTest, AReplacedNumberIsTypedWithTheSystemSeparators)
{
    constexpr int Weight = 16;
    const QLocale us(QLocale::English, QLocale::UnitedStates), de(QLocale::German, QLocale::Germany),
        fr(QLocale::French, QLocale::France);
    struct Case {
        QLocale locale;
        QString typed;
        QString stored; // every record's weight afterwards
        QString message, detail;
    };
    const QString replacedAll = "4 records were Replaced.\r0 records failed the Replace.";
    const Case cases[] = {
        {us, "1,234.5", "1234.5000", replacedAll, ""},
        {de, "1.234,5678", "1234.5678", replacedAll, ""},
        {fr, "0,7734", "0.7734", replacedAll, ""},
        {de, "12.50", "0.7734", "No records were replaced!", "\"12.50\" is not a number."},
    };
    search::TReplaceDlg &replace = openReplace();
    for (const Case &c : cases) {
        SCOPED_TRACE((c.locale.name() + " " + c.typed).toStdString());
        QLocale::setDefault(c.locale);
        prompt.shown.clear();
        auto *fields = replace.findChild<QComboBox *>("ComboBox1");
        fields->setCurrentIndex(fields->findText("Weight", Qt::MatchStartsWith));
        QLineEdit *with = replace.findChild<QLineEdit *>("Edit2");
        test::pressKey(with, Qt::Key_A, {}, Qt::ControlModifier);
        test::typeText(with, c.typed);
        replace.findChild<QGroupBox *>("RadioGroup2")->findChildren<QRadioButton *>().at(1)->setChecked(true);
        replace.findChild<QPushButton *>("BitBtn1")->click();
        QApplication::processEvents();
        ASSERT_FALSE(prompt.shown.empty());
        EXPECT_EQ(prompt.shown.back().text, c.message);
        EXPECT_EQ(prompt.shown.back().detail, c.detail);
        store::Table table;
        collection.open(table, "data.dbf");
        for (table.first(); !table.eof(); table.next())
            EXPECT_EQ(table.text(database::record_column::fieldColumn(Weight)), c.stored);
    }
    QLocale::setDefault(QLocale::system());
}

TEST_F(SearchWindowsTest, FindAndReplaceNeverWorkTogether)
{
    openFind();
    search::TReplaceDlg &replace = openReplace();
    replaceCountries(replace, "Roma");
    QApplication::processEvents();
    EXPECT_EQ(window->searchWindows().findWindow(), nullptr) << "a replace run frees the Find window";

    search::TFindDlg &find = openFind();
    search(find, "roma");
    EXPECT_EQ(window->searchWindows().replaceWindow(), nullptr) << "a search frees the Replace window";
    EXPECT_EQ(shownDescription(), "Aureus");
}

// Mark, description and country of every record as stored, in entry order.
// Every file of a folder, by name.
std::map<QString, QByteArray> folderBytes(const QString &folder)
{
    std::map<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files[name] = test::fileBytes(QDir(folder).filePath(name));
    return files;
}

// The names of the files that are new, gone or changed since `before`.
QStringList changedFiles(const std::map<QString, QByteArray> &before, const std::map<QString, QByteArray> &now)
{
    QStringList changed;
    for (const auto &[name, bytes] : now)
        if (!before.contains(name) || before.at(name) != bytes)
            changed << name;
    for (const auto &[name, bytes] : before)
        if (!now.contains(name))
            changed << name;
    return changed;
}

// A user who may only read the public database searches it, looks at what the search did
// not find, and tries to keep his filter as a template: his list shows his own hits, and
// not one file of the public folder changes, not even a lookup list it has not got yet.
TEST(SearchWindowsReadOnly, AReadOnlyUserSearchesAndFiltersWithoutChangingThePublicFolder)
{
    test::CatalogueFolders collection;
    collection.writeRecords({{{Description, "Aureus"}, {Country, "Rome"}},
                             {{Description, "Denarius"}, {Country, "Rome"}},
                             {{Description, "Drachm"}, {Country, "Greece"}}});
    settings::RunSettings settings;
    settings.folders = collection.folders();
    settings.databaseOptions.letterTabs = settings::LetterTabs::DontUse;
    test::ScriptedPrompt prompt;
    NoProgress progress;
    {
        database::DatabaseManager used(prompt, progress); // a used folder has its master and copy buffer
        used.programFolder = collection.programFolder();
        used.location.folder = collection.databaseFolder();
        ASSERT_TRUE(used.openDatabase());
    }
    const std::map<QString, QByteArray> before = folderBytes(collection.databaseFolder());
    settings.login.supervisor = false;
    settings.login.userId = QStringLiteral("otto");
    settings.login.accessLevel = settings::AccessLevel::ReadOnly;
    {
        TForm3 window(settings, prompt, progress);
        window.start();
        QApplication::processEvents();
        window.action(Command::Find)->trigger();
        QApplication::processEvents();
        search::TFindDlg *find = window.searchWindows().findWindow();
        ASSERT_NE(find, nullptr);
        find->nonStop()->setChecked(true);
        find->searchText()->setEditText(QStringLiteral("rome"));
        find->findButton()->click();
        QApplication::processEvents();
        find->close();
        EXPECT_EQ(prompt.texts(), QStringList{"2 Record(s) Found!\rTo return later to All-Record-Display set Filter to All Records."});
        const auto shown = [&window] {
            QStringList result;
            store::Table &table = window.database().recordTable();
            for (table.first(); !table.eof(); table.next())
                result << table.text(database::record_column::fieldColumn(Description));
            return result;
        };
        EXPECT_EQ(shown(), QStringList({"Aureus", "Denarius"}));
        emit window.recordList()->filterStateRequested(database::FilterState::Reversed);
        QApplication::processEvents();
        EXPECT_EQ(shown(), QStringList({"Drachm"}));

        prompt.shown.clear();
        test::whenShown<search::TFilterDlg>([](search::TFilterDlg &dialog) {
            test::whenShown<QInputDialog>([](QInputDialog &input) {
                input.setTextValue(QStringLiteral("Romans"));
                input.accept();
            });
            for (QPushButton *button : dialog.findChildren<QPushButton *>())
                if (button->text() == "&Save")
                    button->click();
            dialog.reject();
        });
        window.action(Command::Filter)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(prompt.texts(), QStringList{"Read Only Access - Template Not Saved!"});
    }
    EXPECT_EQ(changedFiles(before, folderBytes(collection.databaseFolder())), QStringList());
}

std::string storedRecords(const test::CatalogueFolders &collection)
{
    return test::storedFields(collection.databaseFolder(), {0, Description, Country}).join(" / ").toStdString();
}

int failDataFileWrites(const QString &path) { return path.endsWith(QStringLiteral("/data.dbf")) ? ENOSPC : 0; }

// The user types a new record, leaves a date that cannot be read or a save that fails
// (answering No to discarding it) and starts a pass: the pass does not run, and once the
// record is mended the next move stores it.
TEST_F(SearchWindowsTest, APassTheSaveCheckRefusesLeavesTheRecordToBeStored)
{
    struct Refusal {
        const char *name;
        QString message;
        std::function<void(editors::TDateEdit *)> refuse;
        std::function<void(editors::TDateEdit *)> mend;
    };
    const Refusal refusals[] = {
        {"a date that cannot be read", "Invalid Date!",
         [](editors::TDateEdit *date) { test::typeText(date, "02312020"); },
         [](editors::TDateEdit *date) {
             for (QAction *item : date->menu()->actions())
                 if (item->text() == "&Clear")
                     item->trigger();
         }},
        {"a failed save the user keeps", "Could not Update the record!",
         [this](editors::TDateEdit *) {
             store::posix::setWriteFault(failDataFileWrites);
             prompt.answer(Button::No);
         },
         [](editors::TDateEdit *) { store::posix::setWriteFault(nullptr); }},
    };
    struct Pass {
        const char *name;
        bool confirmedFirst; // "are you sure?" comes before the save check
        std::function<void()> run;
    };
    const Pass passes[] = {
        {"non-stop Find", false,
         [this] {
             search::TFindDlg &find = openFind();
             find.nonStop()->setChecked(true);
             search(find, "rome");
         }},
        {"Replace", true, [this] { replaceCountries(openReplace(), "Roma"); }},
    };
    int typedRecords = 0;
    for (const Pass &pass : passes) {
        for (const Refusal &refusal : refusals) {
            SCOPED_TRACE(std::string(pass.name) + ", " + refusal.name);
            prompt.shown.clear();
            const QString typed = QStringLiteral("Quinarius %1").arg(++typedRecords);
            window->action(Command::NewRecord)->trigger();
            const std::string before = storedRecords(collection);
            QTest::keyClicks(control(Description), typed);
            auto *date = static_cast<editors::TDateEdit *>(control(Custom2));
            form().showField(Custom2 - 1)->setFocus();
            QApplication::processEvents();
            if (pass.confirmedFirst)
                prompt.answer(Button::Yes);
            refusal.refuse(date);
            pass.run();
            refusal.mend(date);

            EXPECT_FALSE(prompt.texts().filter(refusal.message).isEmpty()) << prompt.texts().join(" | ").toStdString();
            EXPECT_TRUE(prompt.texts().filter("Record").filter("Found").isEmpty()) << "the search did not run";
            EXPECT_EQ(storedRecords(collection), before) << "nothing was marked or replaced";
            EXPECT_TRUE(window->clientArea()->isEnabled());

            window->action(Command::Next)->trigger();
            QApplication::processEvents();
            EXPECT_EQ(storedRecords(collection), before + " / 2|" + typed.toStdString() + "|")
                << "the record the user kept is stored";
        }
    }
}

// A collection of a few hundred coins, where the coins searched for stand far beyond the
// list's first page, in entry order and under their letter's tab alike.
class FindBeyondTheFirstPageTest : public testing::Test {
protected:
    FindBeyondTheFirstPageTest()
    {
        QList<std::map<int, QString>> coins;
        const auto add = [&](const QString &prefix, int count) {
            for (int i = 0; i < count; ++i)
                coins.append({{Description, QStringLiteral("%1 %2").arg(prefix).arg(i, 3, 10, QChar(u'0'))}});
        };
        add("Aureus", 40);
        add("Bracteate", 20);
        add("Cent", 134);
        coins.append({{Description, "Curaçao 1/4"}}); // record 195
        add("Cyprus", 65);
        add("Daler", 60);
        coins.append({{Description, "Dutch Curaçao 1/10"}}); // record 321
        add("Ecu", 5); // a letter the walk goes on to after the last hit
        collection.writeRecords(coins);
        settings.folders = collection.folders();
    }

    void open(settings::LetterTabs letterTabs, int sortColumn)
    {
        window = test::startedWindow(settings, prompt, progress, letterTabs, sortColumn);
    }

    test::CatalogueFolders collection;
    settings::RunSettings settings;
    test::ScriptedPrompt prompt;
    NoProgress progress;
    std::unique_ptr<TForm3> window;
};

// Each hit, of Find and of Find Next, turns the list to the page that holds it, with its
// row selected and, under letter tabs, its letter's tab current; a Find Next that finds
// nothing more leaves the list on the last hit, which the form still shows.
TEST_F(FindBeyondTheFirstPageTest, EachHitTurnsTheListToItsPageAndSelectsItsRow)
{
    struct Hit {
        quint32 record; // in entry order, as the store numbers it
        int index;      // in the list's range: the whole table, or the letter's
        QChar letter;   // the tab current, or none
        QString description;
    };
    struct Case {
        const char *order;
        settings::LetterTabs letterTabs;
        int sortColumn;
        Hit first, next;
    };
    const Case cases[] = {
        {"entry order", settings::LetterTabs::Use, 0,
         {195, 194, QChar(), "Curaçao 1/4"}, {321, 320, QChar(), "Dutch Curaçao 1/10"}},
        {"by description, letter tabs off", settings::LetterTabs::DontUse, 2,
         {195, 194, QChar(), "Curaçao 1/4"}, {321, 320, QChar(), "Dutch Curaçao 1/10"}},
        {"by description under letter tabs", settings::LetterTabs::Use, 2,
         {195, 134, u'C', "Curaçao 1/4"}, {321, 60, u'D', "Dutch Curaçao 1/10"}},
    };
    const auto expectShown = [this](const Hit &hit) {
        RecordListPane &list = *window->recordList();
        const int rows = list.rowsPerPage();
        ASSERT_GT(rows, 0);
        EXPECT_EQ(window->session().formTable().recNo(), hit.record);
        EXPECT_EQ(window->session().position(), hit.index + 1);
        EXPECT_GT(list.pageOffset(), 0) << "the hit lies beyond the first page";
        EXPECT_EQ(list.pageOffset(), hit.index / rows * rows);
        const TFormatedButton *selected = nullptr;
        for (const TFormatedButton *row : list.rows())
            if (row->isSelected())
                selected = row;
        ASSERT_NE(selected, nullptr) << "the hit's row is selected";
        EXPECT_EQ(selected->columnTexts().value(0), hit.description);
        if (!hit.letter.isNull()) {
            EXPECT_EQ(list.currentLetter(), hit.letter);
            EXPECT_EQ(list.letterTabBar()->selectedLetter(), hit.letter);
        }
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        open(c.letterTabs, c.sortColumn);
        window->action(Command::Find)->trigger();
        QApplication::processEvents();
        search::TFindDlg &find = *window->searchWindows().findWindow();
        find.searchText()->setEditText("curaçao");
        QTest::mouseClick(find.findButton(), Qt::LeftButton);
        QApplication::processEvents();
        for (const Hit &hit : {c.first, c.next, c.next}) {
            SCOPED_TRACE(hit.description.toStdString());
            expectShown(hit);
            QTest::mouseClick(find.nextButton(), Qt::LeftButton);
            QApplication::processEvents();
        }
        EXPECT_EQ(prompt.texts(), QStringList{"Text Not Found!"}) << "after the last hit";
        prompt.shown.clear();
        find.closeButton()->click();
        window.reset();
    }
}

} // namespace
} // namespace numora::mainwin
