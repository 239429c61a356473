// The Options window offscreen over real settings folders, driven as the user drives it:
// which pages a user may open, the label, users and data-root rules, what "&Close" keeps in
// the files and what any other way out puts back.

#include "options/widgets/options_window.h"

#include "core/value_stream.h"
#include "options/options_closing.h"
#include "options/widgets/account_options_pages.h"
#include "options/widgets/choice_group.h"
#include "options/widgets/data_options_page.h"
#include "options/widgets/date_options_page.h"
#include "options/widgets/font_options_page.h"
#include "settings/template_list.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace numora::options {
namespace {

using settings::SchemeElement;
using test::ScriptedPrompt;

// Field names the run holds before each window opens. Tests compare the page's and the run's names
// against this list to tell whether a change got past the window. "Bought" and "Sold" are the date
// fields that open() passes by default.
const QStringList kNames = {"Description", "Country", "Year", "Bought", "Sold"};

// The control of `window` whose caption (title or text) is `caption`.
template <typename Control>
Control *findControl(const QWidget &window, const QString &caption, QString (Control::*captionOf)() const)
{
    // Searches every descendant of the requested type in creation order and returns the first one
    // whose caption matches exactly. If two controls share a caption, the earlier one is returned.
    for (Control *candidate : window.findChildren<Control *>())
        if ((candidate->*captionOf)() == caption)
            return candidate;
    // A caption that matches nothing is reported as a non-fatal failure naming the caption, and
    // null is returned.
    ADD_FAILURE() << "no control " << caption.toStdString();
    return nullptr;
}

// Finds a choice group by its title, such as "Users Count".
ChoiceGroup *group(const QWidget &window, const QString &title)
{
    return findControl<ChoiceGroup>(window, title, &ChoiceGroup::title);
}

// Finds a check box by the text it shows, such as "Auto-Fill".
QCheckBox *check(const QWidget &window, const QString &text)
{
    return findControl<QCheckBox>(window, text, &QCheckBox::text);
}

// Reads a stored settings file back as a list of lines, to compare with expected names or format
// numbers.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty list rather than an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The file is decoded as Latin-1 and split on LF or CRLF, and empty pieces are dropped. A
    // trailing newline therefore adds no entry: "0\r\n2\r\n" gives {"0", "2"}.
    return QString::fromLatin1(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
}

// Each test gets a fresh temporary program folder. Its DATA subfolder serves as both the database
// folder and the settings folder. The run starts with kNames and a default colour scheme. A
// template list and a scripted prompt record what the window shows and answer its questions.
class OptionsWindowTest : public ::testing::Test {
protected:
    OptionsWindowTest()
    {
        // DATA must exist before any window closes, so the options files can be written into it.
        QDir(root.path()).mkpath(QStringLiteral("DATA"));
        run.folders = settings::Folders::forProgramFolder(root.path());
        run.folders.databaseFolder = root.file(QStringLiteral("DATA"));
        // With the settings folder equal to the database folder, settingsFile() and the
        // database-folder paths used by the colour tests resolve to the same place.
        run.folders.settingsFolder = run.folders.databaseFolder;
        run.fieldNames.setNames(kNames);
        // Templates are read and written in the same settings folder, so a test can remove a
        // template's file from it.
        templates.setSettingsFolder(run.folders.settingsFolder);
    }

    // Each call builds a new window over the fixture's state. The run, colours, templates, prompt
    // and beep count persist across calls within one test, so looping tests reset what they
    // change.
    std::unique_ptr<OptionsWindow> open(const QStringList &dateFields = {"Bought", "Sold"})
    {
        auto window = std::make_unique<OptionsWindow>(OptionsContext{run, colours, &templates, dateFields, prompt});
        // Beeps are counted instead of sounded, so a test can check how many refusals were
        // signalled.
        window->beep = [this] { ++beeps; };
        return window;
    }

    QString settingsFile(const char *name) const { return QDir(run.folders.settingsFolder).filePath(name); }

    test::TempFolder root;
    settings::RunSettings run;
    settings::ColourScheme colours;
    // The template list is bound to the run's field names, so templates.add saves whatever names
    // the run holds at that moment.
    settings::LabelTemplateList templates{run.fieldNames};
    ScriptedPrompt prompt;
    int beeps = 0;
};

// ---------------------------------------------------------------------------
// Pages

TEST_F(OptionsWindowTest, NextWalksThePagesTheUserMayOpen)
{
    // The login kind, and the last page that Next should reach for it.
    struct Case {
        bool supervisor;
        OptionsPage last;
    };
    // A supervisor walks through to Users. Any other user stops at Fonts, because Security and
    // Users are refused to them.
    for (const Case c : {Case{true, OptionsPage::Users}, Case{false, OptionsPage::Fonts}}) {
        run.login.supervisor = c.supervisor;
        const auto window = open();
        // The first page offers no Previous.
        EXPECT_FALSE(window->previousButton()->isVisibleTo(window.get()));
        QStringList walked{optionsPageCaption(window->currentPage())};
        // The size bound ends the loop one step past the page count, so a Next button that never
        // hides makes the test fail instead of hang.
        while (window->nextButton()->isVisibleTo(window.get()) && walked.size() <= kOptionsPageCount) {
            window->nextButton()->click();
            walked << optionsPageCaption(window->currentPage());
        }
        EXPECT_EQ(window->currentPage(), c.last) << c.supervisor;
        EXPECT_EQ(walked.first(), "User Interface");
        // The walk starts at page 0 and visits each page in order, so it holds one caption per
        // page up to and including the last one.
        EXPECT_EQ(walked.size(), int(c.last) + 1);
        EXPECT_TRUE(window->previousButton()->isVisibleTo(window.get()));
        window->previousButton()->click();
        // Previous steps back exactly one page.
        EXPECT_EQ(int(window->currentPage()), int(c.last) - 1);
    }
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(OptionsWindowTest, AnotherUserHearsABeepAndStaysOffTheSupervisorPages)
{
    run.login.supervisor = false;
    const auto window = open();
    // Fonts is the last page this user may open.
    window->showPage(OptionsPage::Fonts);
    auto *tabs = window->findChild<QTabWidget *>();
    for (const OptionsPage page : {OptionsPage::Security, OptionsPage::Users}) {
        // Selecting a supervisor tab directly, as a tab click would, must leave the window on
        // Fonts.
        tabs->setCurrentIndex(int(page));
        EXPECT_EQ(window->currentPage(), OptionsPage::Fonts);
    }
    // Each refused page gives one beep and one warning, so two pages give two of each.
    EXPECT_EQ(beeps, 2);
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[0].text, "You have to be logged in as Supervisor to access this options page!");
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Warning);
    // Next stays hidden on Fonts, because every page after it is closed to this user.
    EXPECT_FALSE(window->nextButton()->isVisibleTo(window.get()));
}

// The field names, date formats and colours are the folder's, shared by everyone in it: a
// user who may not write the public folder closes the window without a file written there.
TEST_F(OptionsWindowTest, OnlyAUserWhoMayWriteThePublicFolderStoresItsFiles)
{
    // The access level to the public folder, and whether "&Close" should write files for it.
    struct Case {
        settings::AccessLevel level;
        bool stored;
    };
    for (const Case c : {Case{settings::AccessLevel::ReadWrite, true}, Case{settings::AccessLevel::ReadOnly, false},
                         Case{settings::AccessLevel::None, false}}) {
        SCOPED_TRACE(int(c.level));
        // Every file in the settings folder is deleted first, so the emptiness check afterwards
        // sees only what this close wrote.
        for (const QString &name : QDir(run.folders.settingsFolder).entryList(QDir::Files))
            QFile::remove(settingsFile(name.toLatin1().constData()));
        // A non-supervisor login whose only difference between cases is its access level.
        run.login = {.supervisor = false, .userId = "otto", .accessLevel = c.level};
        const auto window = open();
        window->closeButton()->click();
        EXPECT_EQ(QFile::exists(settingsFile(settings::kFieldNamesFile)), c.stored);
        // With write access the files are stored. With any other level the folder stays empty,
        // with no options file of any kind written there.
        EXPECT_EQ(QDir(run.folders.settingsFolder).entryList(QDir::Files).isEmpty(), !c.stored);
        // Declining to store is silent: no message is shown.
        EXPECT_TRUE(prompt.shown.empty());
    }
}

// ---------------------------------------------------------------------------
// Data: field names

TEST_F(OptionsWindowTest, ChangeRefusesWhatWouldLoseAFieldAndReplacesTheSelectedName)
{
    // kNames with field 1, "Country", renamed "Nation". This is the outcome the accepted case
    // expects.
    QStringList renamed = kNames;
    renamed[1] = "Nation";
    struct Case {
        const char *name;
        int selected; // -1: nothing selected
        QString text;
        QString message;
        QStringList names;
    };
    const Case cases[] = {
        {"empty", 1, "", "Empty Labels are not Allowed!", kNames},
        {"blank", 1, "   ", "Empty Labels are not Allowed!", kNames},
        // Dialogs find a field by its name ignoring letter case: "year" would hide field 3.
        {"duplicate in other case", 1, "year", "Duplicate Labels are not Allowed!", kNames},
        {"nothing selected", -1, "Nation", "Please select the Label first!", kNames},
        {"accepted", 1, "Nation", {}, renamed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The prompt records across iterations, so its history is cleared for each case.
        prompt.shown.clear();
        const auto window = open();
        DataOptionsPage &page = *window->dataPage();
        // Row 1 is "Country". With the selection cleared, no label is chosen for the change.
        if (c.selected >= 0)
            page.nameList()->setCurrentRow(c.selected);
        else
            page.nameList()->clearSelection();
        page.newLabel()->setText(c.text);
        // A refused change leaves the names alone and shows one error. An accepted one replaces
        // the selected entry.
        page.changeLabel();

        EXPECT_EQ(page.names(), c.names);
        // The list widget must show the same entry that names() reports.
        EXPECT_EQ(page.nameList()->item(1)->text(), c.names[1]);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompt.shown.empty());
        } else {
            ASSERT_EQ(prompt.shown.size(), 1u);
            EXPECT_EQ(prompt.shown[0].text, c.message);
            EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
        }
        // The run's names change only with "&Close".
        EXPECT_EQ(run.fieldNames.names(), kNames);
    }
}

// A template saved for another number of fields names the fields that exist and no more.
TEST_F(OptionsWindowTest, ALabelTemplateOfAnotherLengthNamesOnlyTheExistingFields)
{
    // Seven names, two more than kNames. The "short" template below has two.
    const QStringList longer = {"A", "B", "C", "D", "E", "F", "G"};
    // Templates are saved from the run's current names, so the run is set to each list before add
    // and then returned to kNames.
    for (const auto &[name, names] : {std::pair{"long", longer}, std::pair{"short", QStringList{"A", "B"}}}) {
        run.fieldNames.setNames(names);
        ASSERT_TRUE(templates.add(name));
    }
    run.fieldNames.setNames(kNames);
    struct Case {
        QString chosen;
        QStringList expected;
    };
    // The longer template is cut to the five existing fields (A..E). The shorter one renames the
    // first two fields and leaves the remaining three with their current names.
    const Case cases[] = {
        {"long", {"A", "B", "C", "D", "E"}},
        {"short", {"A", "B", "Year", "Bought", "Sold"}},
    };
    for (const Case &c : cases) {
        const auto window = open();
        // The chooser is replaced so no dialog opens. It checks that both saved templates are
        // offered in order, and returns this case's template.
        window->dataPage()->chooseTemplate = [&](const QStringList &offered) {
            EXPECT_EQ(offered, (QStringList{"long", "short"}));
            return std::optional<QString>(c.chosen);
        };
        // Loading changes only the page. The run keeps kNames until the window is closed and
        // stored.
        window->dataPage()->loadTemplate();
        EXPECT_EQ(window->dataPage()->names(), c.expected) << c.chosen.toStdString();
        EXPECT_EQ(run.fieldNames.names(), kNames);
        // Storing writes the page's names, one per line, and updates the run's names, which is why
        // the run is put back to kNames before the next case.
        window->closeAndStore();
        EXPECT_EQ(fileLines(settingsFile(settings::kFieldNamesFile)), c.expected);
        run.fieldNames.setNames(kNames);
    }
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(OptionsWindowTest, ATemplateThatCannotBeReadKeepsTheNames)
{
    // A two-name template is registered, and then the file the list is expected to keep it in is
    // removed, so loading it fails.
    run.fieldNames.setNames({"A", "B"});
    ASSERT_TRUE(templates.add("gone"));
    run.fieldNames.setNames(kNames);
    QFile::remove(settingsFile("tml1.lab"));
    const auto window = open();
    window->dataPage()->chooseTemplate = [](const QStringList &) { return std::optional<QString>("gone"); };
    // The failed load leaves both the page and the run on kNames and shows exactly one error.
    window->dataPage()->loadTemplate();

    EXPECT_EQ(window->dataPage()->names(), kNames);
    EXPECT_EQ(run.fieldNames.names(), kNames);
    EXPECT_EQ(prompt.texts(), QStringList{"Error Loading Template."});
}

// ---------------------------------------------------------------------------
// Date

TEST_F(OptionsWindowTest, DateFormatsAreChosenPerDateFieldAndGreyWithoutOne)
{
    {
        // With no date fields, both the field list and the format choice are greyed. The block
        // destroys this window before the next one opens.
        const auto window = open({});
        EXPECT_FALSE(window->datePage()->dateFields()->isEnabled());
        EXPECT_FALSE(window->datePage()->dateFormat()->isEnabled());
    }
    const auto window = open();
    DateOptionsPage &page = *window->datePage();
    // Row 1 is "Sold", the second of the default date fields.
    page.dateFields()->setCurrentRow(1);
    page.dateFormat()->choose(int(settings::DateFormat::YearMonthDay));
    // Each field keeps its own format as the row changes: "Bought" still has the default
    // MonthDayYear, and "Sold" keeps the YearMonthDay just chosen.
    page.dateFields()->setCurrentRow(0);
    EXPECT_EQ(page.dateFormat()->chosen(), int(settings::DateFormat::MonthDayYear));
    page.dateFields()->setCurrentRow(1);
    EXPECT_EQ(page.dateFormat()->chosen(), int(settings::DateFormat::YearMonthDay));
    window->closeAndStore();

    // The file holds one line per date field in list order, "Bought" then "Sold", each line being
    // the number of that field's format.
    EXPECT_EQ(fileLines(settingsFile(settings::kDateFormatsFile)), (QStringList{"0", "2"}));
}

// ---------------------------------------------------------------------------
// Fonts

TEST_F(OptionsWindowTest, EveryComponentStartsAsArialBold10)
{
    const auto window = open();
    FontOptionsPage &page = *window->fontPage();
    // There are three font components, and each must show Arial, Bold and 10 when selected.
    ASSERT_EQ(page.component()->count(), 3);
    for (int component = 0; component < 3; ++component) {
        page.component()->setCurrentIndex(component);
        EXPECT_EQ(page.fontName()->text(), "Arial") << component;
        EXPECT_EQ(page.fontStyle()->text(), "Bold") << component;
        EXPECT_EQ(page.fontSize()->text(), "10") << component;
    }
}

// ---------------------------------------------------------------------------
// Security and users

TEST_F(OptionsWindowTest, OneUserSystemFixesPublicAccessToReadAndWrite)
{
    // Starting multi-user with read-only public access leaves both the access group and the
    // accounts button enabled.
    run.programOptions.usersCount = settings::UsersCount::MultiUser;
    run.programOptions.publicFilesAccess = settings::PublicFilesAccess::ReadOnly;
    const auto window = open();
    ChoiceGroup &access = *window->securityPage()->publicFilesAccess();
    QPushButton &accounts = *window->usersPage()->userAccounts();
    EXPECT_TRUE(access.isEnabled());
    EXPECT_TRUE(accounts.isEnabled());

    // Choosing a single-user system greys both controls and shows Read and Write as the access.
    window->usersPage()->usersCount()->choose(int(settings::UsersCount::SingleUser));
    EXPECT_FALSE(access.isEnabled());
    EXPECT_FALSE(accounts.isEnabled());
    EXPECT_EQ(access.chosen(), int(settings::PublicFilesAccess::ReadAndWrite));

    // Choosing multi-user again enables both controls once more.
    window->usersPage()->usersCount()->choose(int(settings::UsersCount::MultiUser));
    EXPECT_TRUE(access.isEnabled());
    EXPECT_TRUE(accounts.isEnabled());
}

// A 1-user system logs in as the supervisor, who reads and writes the public files: the
// window shows that, greyed, and what is stored stays as it was unless the user changes
// it; going to a multi-user system brings the stored choice back.
TEST_F(OptionsWindowTest, AOneUserSystemShowsTheAccessThatAppliesAndKeepsTheStoredOne)
{
    using settings::PublicFilesAccess;
    struct Case {
        const char *what;
        PublicFilesAccess stored;
        bool toMultiUser;
        QString shown;
        bool enabled;
    };
    const Case cases[] = {
        {"opened", PublicFilesAccess::PerAccount, false, "Read and Write", false},
        {"opened on read only", PublicFilesAccess::ReadOnly, false, "Read and Write", false},
        {"then made multi-user", PublicFilesAccess::PerAccount, true, "As Specified In Accounts", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        settings::ProgramOptions start;
        start.usersCount = settings::UsersCount::SingleUser;
        start.publicFilesAccess = c.stored;
        // The program folder's options.dat starts with these options. The run's current and read
        // options are set equal, so the run starts with nothing changed.
        ASSERT_TRUE(writeSettingsFile(QDir(run.folders.programFolder).filePath("options.dat"),
                                                settings::encodeProgramOptions(start)));
        run.programOptions = run.programOptionsRead = start;
        // This queued answer is for the passwords question that closing may ask once the system
        // has become multi-user.
        prompt.answer(Button::No); // no passwords asked for the multi-user system
        const auto window = open();
        window->show();
        if (c.toMultiUser) {
            // The second radio button on the users page is taken as multi-user, and the assertion
            // confirms that before the test goes on.
            window->usersPage()->findChildren<QRadioButton *>().at(1)->click();
            ASSERT_FALSE(window->usersPage()->singleUser());
        }
        ChoiceGroup &access = *window->securityPage()->publicFilesAccess();
        QString shown;
        // The access shown is the text of whichever radio button is checked.
        for (const QRadioButton *button : access.findChildren<QRadioButton *>())
            if (button->isChecked())
                shown = button->text();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(access.isEnabled(), c.enabled);

        window->closeButton()->click();
        // Only fields that differ between what was read and what the run now holds are saved.
        // Reading the file back shows whether the displayed Read and Write replaced the stored
        // choice.
        ASSERT_TRUE(settings::saveProgramOptions(run.programOptionsRead, run.programOptions, run.folders));
        settings::ProgramOptions stored;
        settings::Folders folders = settings::Folders::forProgramFolder(run.folders.programFolder);
        settings::loadProgramOptions(stored, folders);
        // In every case the stored access survives unchanged.
        EXPECT_EQ(stored.publicFilesAccess, c.stored);
    }
}

TEST_F(OptionsWindowTest, UserAccountsOpensTheAccountsWindow)
{
    run.programOptions.usersCount = settings::UsersCount::MultiUser;
    const auto window = open();
    int opened = 0;
    // The accounts hook is replaced by a counter, so the click opens no window.
    window->openUserAccounts = [&] { ++opened; };
    window->usersPage()->userAccounts()->click();
    EXPECT_EQ(opened, 1);
}

TEST_F(OptionsWindowTest, SwitchingToMultiUserOffersPasswords)
{
    const auto window = open();
    // After switching to multi-user, closing asks whether to protect the accounts. The queued Yes
    // turns passwords to Required.
    window->usersPage()->usersCount()->choose(int(settings::UsersCount::MultiUser));
    prompt.answer(Button::Yes);
    window->closeButton()->click();

    EXPECT_EQ(prompt.texts(), QStringList{options_message::kProtectAccounts});
    EXPECT_EQ(run.programOptions.usersCount, settings::UsersCount::MultiUser);
    EXPECT_EQ(run.programOptions.passwordMode, settings::PasswordMode::Required);
}

TEST_F(OptionsWindowTest, ANewDataRootIsTakenOnlyWhenTheUserConfirms)
{
    // A second folder inside the temporary root, offered as the new data root.
    const QString shared = root.file(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    for (const Button answer : {Button::No, Button::Yes}) {
        prompt.shown.clear();
        // The run is shared between both answers, so its options are reset before each round.
        run.programOptions = {};
        run.databaseOptions = {};
        const auto window = open();
        // With no data root stored, the field shows the program folder.
        EXPECT_EQ(window->securityPage()->dataRoot()->text(), root.path());
        window->securityPage()->dataRoot()->setText(shared);
        // This answers the confirmation question asked on close.
        prompt.answer(answer);
        window->closeButton()->click();

        const bool yes = answer == Button::Yes;
        // No leaves the data root empty and the initial file on LoadLastUsed, and shows one
        // message. Yes stores the new root, switches to LoadDefault and shows a second message.
        EXPECT_EQ(run.programOptions.dataRoot, yes ? shared : QString());
        EXPECT_EQ(run.databaseOptions.initialDataFile,
                  yes ? settings::InitialDataFile::LoadDefault : settings::InitialDataFile::LoadLastUsed);
        EXPECT_EQ(prompt.texts(), yes ? (QStringList{options_message::kChangeDataRoot, options_message::kDataRootChanged})
                                      : QStringList{options_message::kChangeDataRoot});
    }
}

// ---------------------------------------------------------------------------
// Closing

TEST_F(OptionsWindowTest, OnlyCloseKeepsAColourChange)
{
    {
        const auto window = open();
        // The shared colour scheme is changed while the window is open. Rejecting puts back the
        // colours it had when the window opened, the defaults here, and writes no file.
        colours.setIndex(SchemeElement::ListPages, 5);
        window->reject();
        EXPECT_EQ(colours, settings::ColourScheme());
        EXPECT_FALSE(QFile::exists(QDir(run.folders.databaseFolder).filePath(settings::kColourSchemeFile)));
    }
    const auto window = open();
    // "&Close" keeps the same change, reports it, and writes a scheme file that loads back equal
    // to the run's colours.
    colours.setIndex(SchemeElement::ListPages, 5);
    window->closeButton()->click();

    EXPECT_TRUE(window->coloursChanged());
    EXPECT_EQ(colours.index(SchemeElement::ListPages), 5);
    settings::ColourScheme saved;
    ASSERT_TRUE(saved.load(QDir(run.folders.databaseFolder).filePath(settings::kColourSchemeFile)));
    EXPECT_EQ(saved, colours);
}

// A folder that cannot be written is told once, with every file that was not saved.
TEST_F(OptionsWindowTest, FilesThatCannotBeWrittenAreToldOnce)
{
    // The settings and database folders point to a subfolder that is never created, so every write
    // fails.
    run.folders.databaseFolder = root.file(QStringLiteral("gone"));
    run.folders.settingsFolder = run.folders.databaseFolder;
    const auto window = open();
    window->closeButton()->click();

    // All the failures share one error message, whose detail names each file that was not saved.
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "Could not Save Options to a File!");
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
    for (const char *file : {settings::kColourSchemeFile, settings::kFieldNamesFile, settings::kDateFormatsFile})
        EXPECT_TRUE(prompt.shown[0].detail.contains(QLatin1String(file))) << file;
    // The run's field names are left as they were.
    EXPECT_EQ(run.fieldNames.names(), kNames);
}

TEST_F(OptionsWindowTest, ClosingAnyOtherWayKeepsEveryOption)
{
    const auto window = open();
    // One display choice and one field name are changed, and then the window is rejected.
    group(*window, "Menus and Speed Bars")->choose(2);
    window->dataPage()->nameList()->setCurrentRow(0);
    window->dataPage()->newLabel()->setText("Name");
    window->dataPage()->changeLabel();
    window->reject();

    // The run keeps default database options and kNames, and no field names file is written.
    EXPECT_EQ(run.databaseOptions, settings::DatabaseOptions());
    EXPECT_EQ(run.fieldNames.names(), kNames);
    EXPECT_FALSE(QFile::exists(settingsFile(settings::kFieldNamesFile)));
}

// Each control set away from its default, closed with "&Close", written to both options.dat
// files and read back: only its own field changes.
TEST_F(OptionsWindowTest, EveryControlRoundTripsThroughTheOptionsFiles)
{
    using namespace settings;
    // Each case holds a name for the trace, the action on the window, and the edit to default
    // options that gives the expected result.
    struct Case {
        const char *control;
        std::function<void(OptionsWindow &)> set;
        std::function<void(DatabaseOptions &, ProgramOptions &)> expect;
    };
    // Builds an action that picks the given position in the group with the given title.
    const auto choose = [](const char *title, int position) {
        return [=](OptionsWindow &w) { group(w, title)->choose(position); };
    };
    // Builds an action that flips a check box, so the expectation is the opposite of that option's
    // default.
    const auto toggle = [](const char *text) {
        return [=](OptionsWindow &w) { check(w, text)->toggle(); };
    };
    const Case cases[] = {
        {"Menus and Speed Bars", choose("Menus and Speed Bars", 2),
         [](DatabaseOptions &d, ProgramOptions &) { d.menusAndSpeedBars = MenusAndSpeedBars::OnlySpeedBars; }},
        {"Letter Tabs", choose("Letter Tabs (A..Z)", 1),
         [](DatabaseOptions &d, ProgramOptions &) { d.letterTabs = LetterTabs::DontUse; }},
        {"Letter Tabs Location", choose("Letter Tabs Location", 1),
         [](DatabaseOptions &d, ProgramOptions &) { d.letterTabsLocation = LetterTabsLocation::Right; }},
        {"Hint Messages", choose("Hint Messages", 1),
         [](DatabaseOptions &d, ProgramOptions &) { d.hintMessages = HintMessages::Hide; }},
        {"SpeedBar Location", choose("SpeedBar Location", 0),
         [](DatabaseOptions &d, ProgramOptions &) { d.speedBarLocation = SpeedBarLocation::Top; }},
        {"Record Delete Mode", choose("Record Delete Mode", 1),
         [](DatabaseOptions &d, ProgramOptions &) { d.recordDeleteMode = RecordDeleteMode::Immediate; }},
        {"Display Tips On Startup", toggle("Display Tips On Startup"),
         [](DatabaseOptions &d, ProgramOptions &) { d.displayTips = false; }},
        {"Auto-Fill", toggle("Auto-Fill"), [](DatabaseOptions &d, ProgramOptions &) { d.autoFill = false; }},
        {"Don't Display Reminders", toggle("Don't Display Reminders"),
         [](DatabaseOptions &d, ProgramOptions &) { d.displayReminders = false; }},
        {"Display Tray Icon", toggle("Display Tray Icon"),
         [](DatabaseOptions &d, ProgramOptions &) { d.displayTrayIcon = true; }},
        {"Initial Data File", choose("Initial Data File", 0),
         [](DatabaseOptions &d, ProgramOptions &) { d.initialDataFile = InitialDataFile::LoadDefault; }},
        {"Change Font",
         [](OptionsWindow &w) {
             // The third font component is given Courier 12 italic through a replaced chooser, so
             // no font dialog opens. The expectation stores it as memoEditFont.
             FontOptionsPage &page = *w.fontPage();
             page.component()->setCurrentIndex(2);
             page.chooseFont = [](const QFont &) {
                 QFont font(QStringLiteral("Courier"), 12);
                 font.setItalic(true);
                 return std::optional<QFont>(font);
             };
             page.changeFont();
         },
         [](DatabaseOptions &d, ProgramOptions &) { d.memoEditFont = {"Courier", font_style::Italic, 12}; }},
        {"Password", choose("Password", 0),
         [](DatabaseOptions &, ProgramOptions &p) { p.passwordMode = PasswordMode::Required; }},
        {"Public Files Access Rights", choose("Public Files Access Rights (All Users)", 3),
         [](DatabaseOptions &, ProgramOptions &p) { p.publicFilesAccess = PublicFilesAccess::None; }},
        {"Users Count", choose("Users Count", 1),
         [](DatabaseOptions &, ProgramOptions &p) { p.usersCount = UsersCount::MultiUser; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        // Both option sets are reset, so each case differs from the defaults only by its own
        // control.
        run.databaseOptions = {};
        run.programOptions = {};
        // A fresh start each time, from files holding the defaults: what the run changed
        // is all that reaches them.
        QFile::remove(QDir(run.folders.settingsFolder).filePath("options.dat"));
        // The program folder's options.dat is rewritten with default options for each case.
        ASSERT_TRUE(writeSettingsFile(QDir(run.folders.programFolder).filePath("options.dat"),
                                      encodeProgramOptions(ProgramOptions{})));
        // The queued No answers the passwords question that only the Users Count case causes.
        prompt.answer(Button::No); // passwords for a multi-user system
        {
            // The block destroys the window before its options are saved and read back.
            const auto window = open();
            c.set(*window);
            window->closeButton()->click();
        }
        // Each save compares what was read with the run's current options, so only the changed
        // field reaches the files.
        ASSERT_TRUE(saveDatabaseOptions(run.databaseOptionsRead, databaseOptionsNow(run), run.folders));
        ASSERT_TRUE(saveProgramOptions(run.programOptionsRead, run.programOptions, run.folders));

        DatabaseOptions database;
        Folders folders = run.folders;
        QString tableName;
        // Both files are read into fresh structures, with a default login for the database
        // options.
        loadDatabaseOptions(database, folders, tableName, LoginState());
        ProgramOptions program;
        Folders programFolders = Folders::forProgramFolder(run.folders.programFolder);
        loadProgramOptions(program, programFolders);

        // The expected options are the defaults with this case's single field changed.
        DatabaseOptions expectedDatabase;
        ProgramOptions expectedProgram;
        expectedProgram.dataRoot = QDir::cleanPath(run.folders.programFolder); // read back whole
        c.expect(expectedDatabase, expectedProgram);
        EXPECT_EQ(database, expectedDatabase);
        EXPECT_EQ(program, expectedProgram);
    }
}

} // namespace
} // namespace numora::options
