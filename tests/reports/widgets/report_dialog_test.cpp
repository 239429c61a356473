// "Print Report" offscreen, as the user sees it: the caption, the pages, the width field
// and its keys, the unit change, the options that follow from one another, the margin
// warnings, what "&Print" and "Pre&view" hand over, templates saved and loaded, and the
// current definition after closing.

#include "reports/widgets/report_dialog.h"

#include "reports/field_list_editor.h"
#include "reports/widgets/destination_chooser.h"
#include "reports/widgets/field_list_editor_widget.h"
#include "reports/widgets/load_template_dialog.h"
#include "platform/help_key.h"
#include "support/help_pages.h"
#include "support/qt_printers.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>

using namespace numora;
using namespace numora::reports;

namespace {

// Description, Country, Cost (a number), Notes (a memo), Picture, Minted (a date).
const QStringList kFieldNames{"Description", "Country", "Cost", "Notes", "Picture", "Minted"};
// Kinds line up with kFieldNames by position, so Cost at index 2 is the only Number and Notes at
// index 3 the only Memo; the totals and memo-width tests depend on exactly this pairing.
const std::vector<EntryKind> kFieldKinds{EntryKind::Text, EntryKind::Text,    EntryKind::Number,
                                         EntryKind::Memo, EntryKind::Picture, EntryKind::Date};
// Position of "Notes" in both lists, used wherever a test needs a memo field, both in the dialog
// and in templates written to disk.
constexpr int kNotes = 3;

// Each test gets a fresh settings folder, a scripted prompt and empty records of what Print and
// Preview received. open() reads `current` at the moment it is called, so a test changes `current`
// first and opens the dialog afterwards.
class ReportDialogTest : public ::testing::Test {
protected:
    ReportDialogTest()
    {
        // Widths are hundredths of the unit, so 250 is shown as "2.5" in inches; the joined entry
        // 1 has width 0 because only the first entry of a group carries a width.
        current.addEntry(0, 250); // Description 2.5
        current.addEntry(1, 0);   // + Country
        // Joining Country to Description is what shows it as "+ Country", hides the width box when
        // it is selected, and makes excluding Description take Country along.
        current.setJoined(1, true);
        current.addEntry(2, 150); // Cost 1.5
    }

    // Tests pass a shorter kinds list to open the dialog on fields with no Number; the print and
    // preview callbacks capture this, so the dialog must not outlive the fixture.
    std::unique_ptr<TReportDlg> open(bool oneRecord = false,
                                     std::vector<EntryKind> kinds = kFieldKinds)
    {
        auto dialog = std::make_unique<TReportDlg>(ReportDialogContext{
            .current = current,
            .settingsFolder = folder.path(),
            .fieldNames = kFieldNames,
            .fieldKinds = std::move(kinds),
            .decimalSeparator = u'.',
            .oneRecord = oneRecord,
            .destinations = destinations,
            .prompt = prompt,
            .print =
                [this](const ReportJob &job, const PrintTarget &target) {
                    // Job and PDF path are kept in step, one pair per Print that got past the
                    // margin check and the save dialog.
                    printed.push_back(job);
                    printedTo.push_back(target.pdfPath);
                },
            .preview = [this](const ReportJob &job) { previewed.push_back(job); },
        });
        // Each call takes the next typed name, and std::nullopt stands for a cancelled name box.
        // An empty queue also answers std::nullopt, so a Save that keeps asking after the scripted
        // names run out ends instead of looping.
        dialog->askTemplateName = [this]() -> std::optional<QString> {
            if (typedNames.empty())
                return std::nullopt;
            const std::optional<QString> name = typedNames.front();
            typedNames.pop_front();
            return name;
        };
        return dialog;
    }

    // Making an included row current is what decides which entry the width box shows and edits.
    static void selectEntry(TReportDlg &dialog, int entry)
    {
        QTreeWidget *included = dialog.fieldList()->includedFields();
        included->setCurrentItem(included->topLevelItem(entry));
    }

    // Clicking the button, rather than setting the checked id, goes through the same signals a
    // user's click would.
    static void choose(QButtonGroup *group, int id) { group->button(id)->click(); }

    // Reads the templates back from the folder with a new list, so the result is what was written
    // to disk, not what the dialog holds.
    QStringList templateNames() const
    {
        ReportTemplateList templates;
        templates.load(folder.path());
        QStringList names;
        for (int position = 0; position < templates.count(); ++position)
            names << templates.at(position).name;
        return names;
    }

    // Every template gets the title name + " title" and one Notes entry 300 wide, which the load
    // tests expect to see as "Silver title" and "3". A failed ASSERT here only returns from this
    // helper.
    void writeTemplates(const QStringList &names)
    {
        ReportTemplateList templates;
        for (const QString &name : names) {
            ReportDefinition definition;
            definition.name = name;
            definition.title = name + " title";
            definition.addEntry(kNotes, 300);
            ASSERT_TRUE(templates.append(definition));
        }
        ASSERT_TRUE(templates.save(folder.path()));
    }

    // Runs `inside` on the load window once "&Load" has opened it.
    static void onLoadWindow(std::function<void(TLoadTemplateDlg &)> inside)
    {
        // "&Load" opens the window modally and the click does not return until it closes, so the
        // check is queued with a zero timer beforehand. It then runs inside that modal loop and
        // must close the window itself, or the test never gets past the click.
        QTimer::singleShot(0, [inside = std::move(inside)] {
            auto *window = qobject_cast<TLoadTemplateDlg *>(QApplication::activeModalWidget());
            // An ASSERT inside the lambda leaves only the lambda, not the test.
            ASSERT_NE(window, nullptr);
            inside(*window);
        });
    }

    test::TempFolder folder;
    test::ScriptedPrompt prompt;
    ReportDefinition current;
    QString pdfAnswer; // what the save dialog answers; empty: cancelled
    // One folder per save dialog asked for, which lets tests prove that no file was asked for and
    // where the next dialog opens.
    QStringList pdfFolders;
    // No printers and no default, so the chooser can offer only "PDF File"; setUp refusing is
    // never reached in these dialog tests.
    PrintDestinations destinations{PrinterAccess{
        .printers = [] { return QStringList(); },
        .defaultPrinter = [] { return QString(); },
        .setUp = [](QPrinter &, QWidget *) { return false; },
        .pdfFile =
            [this](QWidget *, const QString &opensIn) {
                pdfFolders << opensIn;
                return pdfAnswer;
            },
    }};
    std::deque<std::optional<QString>> typedNames;
    std::vector<ReportJob> printed;
    QStringList printedTo;
    std::vector<ReportJob> previewed;
};

// Checks the caption for normal and one-record runs, then walks the pages with Next and Previous.
TEST_F(ReportDialogTest, CaptionAndPages)
{
    EXPECT_EQ(open()->windowTitle(), "Print Report");
    const auto dialog = open(true);
    EXPECT_EQ(dialog->windowTitle(), "Print Report - One Record");

    EXPECT_EQ(dialog->currentPage(), TReportDlg::FieldsPage);
    EXPECT_TRUE(dialog->previousButton()->isHidden());
    dialog->nextButton()->click();
    EXPECT_EQ(dialog->currentPage(), TReportDlg::OptionsPage);
    EXPECT_FALSE(dialog->previousButton()->isHidden());
    EXPECT_FALSE(dialog->nextButton()->isHidden());
    // Clicks Next once per page from Options up to the one before Title; this relies on the page
    // values being consecutive.
    for (int page = TReportDlg::OptionsPage; page < TReportDlg::TitlePage; ++page)
        dialog->nextButton()->click();
    EXPECT_EQ(dialog->currentPage(), TReportDlg::TitlePage);
    EXPECT_TRUE(dialog->nextButton()->isHidden());
    dialog->previousButton()->click();
    // FontsPage is the page just before TitlePage.
    EXPECT_EQ(dialog->currentPage(), TReportDlg::FontsPage);
}

// The stored text is normalised on opening: ",5" becomes "0.5", and "1,2.5" loses its comma to
// become "12.5". The stored width "99" is replaced by Letter's 8.5 by 11, and style 3 is shown as
// "Bold Italic " with the trailing space.
TEST_F(ReportDialogTest, OpensOnTheDefinitionNormalisedWithTheFirstEntrySelected)
{
    current.leftMargin = ",5";
    current.rightMargin = "1,2.5";
    current.pageWidth = "99";
    current.fontStyle = 3;
    const auto dialog = open();
    EXPECT_EQ(dialog->leftMargin()->text(), "0.5");
    EXPECT_EQ(dialog->rightMargin()->text(), "12.5");
    EXPECT_EQ(dialog->pageWidth()->text(), "8.5"); // Letter fills the page size
    EXPECT_EQ(dialog->pageHeight()->text(), "11");
    EXPECT_TRUE(dialog->pageWidth()->isReadOnly());
    EXPECT_EQ(dialog->fontStyle()->text(), "Bold Italic ");
    EXPECT_EQ(dialog->fieldList()->allFields()->currentRow(), 0);
    EXPECT_EQ(dialog->fieldList()->editor().currentEntry(), 0);
    EXPECT_EQ(dialog->fieldList()->includedFields()->topLevelItem(1)->text(0), "+ Country");
    EXPECT_EQ(dialog->widthEdit()->text(), "2.5");
}

// ",a-" are all refused, so the box stays empty. "1.2345" stops at two decimals as "1.23", which
// is stored as 123 hundredths and mirrored in the included row's second column.
TEST_F(ReportDialogTest, WidthIsTypedWithTwoDecimalsAndRefusesOtherKeys)
{
    const auto dialog = open();
    QLineEdit *width = dialog->widthEdit();
    width->clear();
    QTest::keyClicks(width, ",a-");
    EXPECT_EQ(width->text(), "");
    QTest::keyClicks(width, "1.2345");
    EXPECT_EQ(width->text(), "1.23");
    EXPECT_EQ(dialog->fieldList()->editor().entries()[0].width, 123);
    EXPECT_EQ(dialog->fieldList()->includedFields()->topLevelItem(0)->text(1), "1.23");

    // Three Backspaces take "1.23" to "1.2", then "1.", then "1", and the stored width follows as
    // 100.
    QTest::keyClick(width, Qt::Key_Backspace);
    QTest::keyClick(width, Qt::Key_Backspace);
    QTest::keyClick(width, Qt::Key_Backspace);
    EXPECT_EQ(width->text(), "1");
    EXPECT_EQ(dialog->fieldList()->editor().entries()[0].width, 100);

    // Shortcuts are no typing: Ctrl+A selects the text, so what is typed next replaces it.
    QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(width, "2.5");
    EXPECT_EQ(width->text(), "2.5");
}

// The window has to be shown and made active, or no widget takes focus offscreen and the Tab order
// cannot be observed.
TEST_F(ReportDialogTest, TabLeadsFromTheFieldsToIncludeAndOnToTheIncludedFields)
{
    const auto dialog = open();
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    auto *all = dialog->fieldList()->findChild<QListWidget *>(QStringLiteral("allFields"));
    all->setFocus();
    QTest::keyClick(all, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "include");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), all);
}

// The width box is shown only for an entry that starts a group and only in the columns layout;
// selecting entry 2 brings back Cost's "1.5".
TEST_F(ReportDialogTest, WidthIsHiddenForJoinedEntriesAndTheRowsLayout)
{
    const auto dialog = open();
    EXPECT_FALSE(dialog->widthEdit()->isHidden());
    selectEntry(*dialog, 1);
    EXPECT_TRUE(dialog->widthEdit()->isHidden());
    EXPECT_TRUE(dialog->widthLabel()->isHidden());
    selectEntry(*dialog, 2);
    EXPECT_FALSE(dialog->widthEdit()->isHidden());
    EXPECT_EQ(dialog->widthEdit()->text(), "1.5");
    choose(dialog->layoutChoice(), int(ReportLayout::Rows));
    EXPECT_TRUE(dialog->widthEdit()->isHidden());
    choose(dialog->layoutChoice(), int(ReportLayout::Columns));
    EXPECT_FALSE(dialog->widthEdit()->isHidden());
}

// Switching to Rows keeps the checked grid id at 1 but disables the box; switching back to Columns
// resets it to 0.
TEST_F(ReportDialogTest, RowsLayoutPrintsNoGridAndLeavesNoChoice)
{
    const auto dialog = open();
    choose(dialog->gridChoice(), 1);
    choose(dialog->layoutChoice(), int(ReportLayout::Rows));
    EXPECT_EQ(dialog->gridChoice()->checkedId(), 1);
    EXPECT_FALSE(dialog->gridBox()->isEnabled());
    choose(dialog->layoutChoice(), int(ReportLayout::Columns));
    EXPECT_EQ(dialog->gridChoice()->checkedId(), 0);
    EXPECT_TRUE(dialog->gridBox()->isEnabled());

    current.layout = ReportLayout::Rows;
    current.gridOption = 1;
    EXPECT_FALSE(open()->gridBox()->isEnabled())
        << "a stored rows layout opens with the grid disabled";
}

// The default kinds include Cost as a Number, so totals are offered; the four-field list has none,
// so the box is hidden.
TEST_F(ReportDialogTest, TotalsAreOfferedOnlyWithANumericField)
{
    EXPECT_FALSE(open()->totalsBox()->isHidden());
    EXPECT_TRUE(open(false, {EntryKind::Text, EntryKind::Text, EntryKind::Text, EntryKind::Memo})
                    ->totalsBox()
                    ->isHidden());
}

// Converting Letter gives 8.5 × 2.54 = 21.59 and 11 × 2.54 = 27.94, the 0.75 margin gives 1.905,
// and Description's 250 hundredths of an inch become 635 hundredths of a centimetre.
TEST_F(ReportDialogTest, UnitChangeConvertsEverythingAndComesBackExactly)
{
    current.leftMargin = "0.75";
    const auto dialog = open();
    choose(dialog->unitChoice(), int(MeasureUnit::Centimetres));
    EXPECT_EQ(dialog->pageWidth()->text(), "21.59");
    EXPECT_EQ(dialog->pageHeight()->text(), "27.94");
    EXPECT_EQ(dialog->leftMargin()->text(), "1.905");
    EXPECT_EQ(dialog->fieldList()->editor().entries()[0].width, 635);
    EXPECT_EQ(dialog->widthEdit()->text(), "6.35");

    // A memo included now gets its default width in centimetres.
    dialog->fieldList()->allFields()->setCurrentRow(kNotes);
    dialog->fieldList()->includeButton()->click();
    EXPECT_EQ(dialog->fieldList()->editor().entries()[2].width, 762); // after Description's group
    EXPECT_EQ(dialog->widthEdit()->text(), "7.62");

    // Going back must give 250 and "0.75" exactly, with no rounding drift from the round trip.
    choose(dialog->unitChoice(), int(MeasureUnit::Inches));
    EXPECT_EQ(dialog->pageWidth()->text(), "8.5");
    EXPECT_EQ(dialog->pageHeight()->text(), "11");
    EXPECT_EQ(dialog->leftMargin()->text(), "0.75");
    EXPECT_EQ(dialog->fieldList()->editor().entries()[0].width, 250);

    // A4 converts to its own round sizes, 21 by 29.7, not to Letter's.
    choose(dialog->paperChoice(), int(PaperChoice::A4));
    choose(dialog->unitChoice(), int(MeasureUnit::Centimetres));
    EXPECT_EQ(dialog->pageWidth()->text(), "21");
    EXPECT_EQ(dialog->pageHeight()->text(), "29.7");
}

// A definition stored in centimetres is taken as it stands: the margin stays "2" and the width
// stays 250, meaning 2.5 cm, with no conversion from inches.
TEST_F(ReportDialogTest, OpeningInCentimetresIsNoUnitChange)
{
    current.unit = MeasureUnit::Centimetres;
    current.leftMargin = "2";
    const auto dialog = open();
    EXPECT_EQ(dialog->leftMargin()->text(), "2");
    EXPECT_EQ(dialog->pageWidth()->text(), "21.59");
    EXPECT_EQ(dialog->fieldList()->editor().entries()[0].width, 250);
}

// Landscape Letter is 11 wide, so margins of 5 + 5.5 leave only 0.5. Both Print and Preview then
// warn with the same text, and neither callback runs.
TEST_F(ReportDialogTest, MarginsLeavingLessThanOneUnitStopTheRun)
{
    pdfAnswer = folder.file("coins.pdf");
    const auto dialog = open();
    choose(dialog->orientationChoice(), int(print::Orientation::Landscape));
    dialog->leftMargin()->setText("5");
    dialog->rightMargin()->setText("5.5");
    dialog->printButton()->click();
    dialog->previewButton()->click();
    EXPECT_EQ(prompt.texts(),
              QStringList(2, "Left/Right Margins too large or Page Width too small!"));
    EXPECT_EQ(prompt.shown.front().kind, MessageKind::Warning);
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(previewed.empty());
    // The margin check comes before the save dialog, so no PDF file was asked for.
    EXPECT_TRUE(pdfFolders.isEmpty()) << "no file asked for";

    // Portrait Letter is 11 high, so top and bottom margins of 5 + 5.5 again leave only 0.5.
    choose(dialog->orientationChoice(), int(print::Orientation::Portrait));
    dialog->rightMargin()->setText("1");
    dialog->topMargin()->setText("5");
    dialog->bottomMargin()->setText("5.5");
    dialog->previewButton()->click();
    EXPECT_EQ(prompt.texts().back(), "Top/Bottom Margins too large or Page Heiht too small!");
    EXPECT_TRUE(previewed.empty());

    choose(dialog->orientationChoice(), int(print::Orientation::Landscape));
    dialog->leftMargin()->setText("5");
    dialog->rightMargin()->setText("5");
    dialog->topMargin()->setText("1");
    dialog->bottomMargin()->setText("1");
    dialog->printButton()->click();
    ASSERT_EQ(printed.size(), 1u) << "11 - 10 leaves exactly one inch";
}

// The window stays open after a print, finished or given up at the save dialog, as
// "Print Labels" does: only "&Close" or the window's close box end it.
TEST_F(ReportDialogTest, PrintHandsTheJobAndThePdfFileOverAndStaysOpen)
{
    // The first Print finds the save dialog cancelled, since pdfAnswer is empty: nothing is
    // printed and the window stays open.
    const auto dialog = open(true);
    dialog->show();
    dialog->title()->setText("My Coins");
    dialog->printButton()->click(); // the save dialog is cancelled
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(dialog->isVisible());

    pdfAnswer = folder.file("coins.pdf");
    dialog->printButton()->click();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedTo, QStringList{pdfAnswer});
    EXPECT_TRUE(printed[0].oneRecord);
    EXPECT_EQ(printed[0].definition.title, "My Coins");
    // The job carries the dialog's definition, whose cells match `current`, so `current` has
    // already been updated at Print time, not only on Close.
    EXPECT_EQ(printed[0].definition.cells(), current.cells());
    EXPECT_EQ(current.title, "My Coins");
    EXPECT_TRUE(dialog->isVisible());
    dialog->printButton()->click();
    EXPECT_EQ(printed.size(), 2u);

    dialog->closeButton()->click();
    EXPECT_FALSE(dialog->isVisible());

    // The next save dialog opens where this file went.
    pdfAnswer.clear();
    // A new dialog's save dialog opens in the folder of the PDF chosen above, even though this
    // run's answer is cancelled.
    open()->printButton()->click();
    EXPECT_EQ(pdfFolders.back(), folder.path());
}

// Help and F1 open the page on reports, whichever page of the window is shown.
TEST_F(ReportDialogTest, HelpAndF1OpenThePageOnReports)
{
    // Installing the help key on the application is what routes F1 from any child widget to the
    // help page.
    platform::installHelpKey(*qApp);
    const auto dialog = open();
    dialog->show();
    QPushButton *help = test::helpButtonIn(*dialog);
    ASSERT_NE(help, nullptr);
    help->click();
    EXPECT_EQ(test::takeHelpShown(), QStringList{"Printing a report"});

    test::pressF1(dialog->fieldList()->includedFields());
    EXPECT_EQ(test::takeHelpShown(), QStringList{"Printing a report"});
    dialog->showPage(TReportDlg::TitlePage);
    test::pressF1(dialog->title());
    EXPECT_EQ(test::takeHelpShown(), QStringList{"Printing a report"});
    EXPECT_TRUE(dialog->isVisible());
}

// With nothing included, Preview, Print and Save are all disabled; Include All then adds all six
// fields.
TEST_F(ReportDialogTest, PreviewHandsTheJobOverAndStaysOpen)
{
    const auto dialog = open();
    dialog->show();
    dialog->fieldList()->excludeAllButton()->click();
    EXPECT_FALSE(dialog->previewButton()->isEnabled());
    EXPECT_FALSE(dialog->printButton()->isEnabled());
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    dialog->fieldList()->includeAllButton()->click();
    ASSERT_TRUE(dialog->previewButton()->isEnabled());
    dialog->previewButton()->click();
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_FALSE(previewed[0].oneRecord);
    EXPECT_EQ(previewed[0].definition.entryCount(), int(kFieldNames.size()));
    EXPECT_EQ(previewed[0].definition.width(3), 300); // Notes, a memo, in inches
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ReportDialogTest, ClosingStoresWhatTheDialogShows)
{
    const auto dialog = open();
    dialog->title()->setText("Gold");
    choose(dialog->pageNumberChoice(), int(PageNumberOption::Top));
    // The font and colour pickers are replaced by lambdas, so the two buttons found by caption
    // below run without any modal window.
    dialog->chooseFont = [](const QFont &) { return QFont("Courier", 12); };
    QColor colourOffered;
    dialog->chooseColour = [&colourOffered](const QColor &initial, QWidget *) {
        colourOffered = initial;
        return std::optional<QColor>(QColor(0x80, 0x00, 0x20));
    };
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == "Change Font" || button->text() == "Change Colour")
            button->click();
    // The colour picker is offered the current colour, black, as its starting value.
    EXPECT_EQ(colourOffered, QColor(Qt::black));
    EXPECT_EQ(dialog->fontName()->text(), "Courier");
    EXPECT_EQ(dialog->fontSize()->text(), "12");
    // Entry 0 is current, so excluding it removes Description and its joined Country, leaving only
    // Cost, field index 2.
    dialog->fieldList()->excludeButton()->click(); // Description takes + Country with it
    dialog->closeButton()->click();

    EXPECT_EQ(current.title, "Gold");
    EXPECT_EQ(current.pageNumberOption, PageNumberOption::Top);
    EXPECT_EQ(current.fontName, "Courier");
    EXPECT_EQ(current.fontSize, 12);
    // The chosen red 0x80, green 0x00, blue 0x20 packs as 0x20 0x00 0x80, giving 0x200080.
    EXPECT_EQ(current.fontColour, 0x200080); // 0x00BBGGRR
    ASSERT_EQ(current.entryCount(), 1);
    EXPECT_EQ(current.fieldIndex(0), 2);
    EXPECT_EQ(current.pageWidth, "8.5");
}

// The printout keeps 31 characters of the title; the box takes no more than that.
TEST_F(ReportDialogTest, TheTitleBoxTakesWhatPrints)
{
    const auto dialog = open();
    dialog->title()->setFocus();
    QTest::keyClicks(dialog->title(), QStringLiteral("Silver coins of the Habsburg monarchy, 1740-1918"));
    dialog->closeButton()->click();
    EXPECT_EQ(current.title, "Silver coins of the Habsburg mo");
    EXPECT_EQ(current.title.size(), 31);
}

// The empty name and the used name "Coins" each bring the same "already in use" message, and the
// third name, "Silver", is saved. That is two messages and all three queued names consumed.
TEST_F(ReportDialogTest, SaveAsksAgainForAnEmptyOrUsedName)
{
    writeTemplates({"Coins"});
    const auto dialog = open();
    dialog->title()->setText("Silver title");
    typedNames = {QString(), QString("Coins"), QString("Silver")};
    dialog->saveButton()->click();
    EXPECT_TRUE(typedNames.empty());
    EXPECT_EQ(prompt.texts(), QStringList(2, "This Name Is Already In Use. Please Try Again."));
    // The new template is added after the existing one, and the list is written to the folder.
    EXPECT_EQ(templateNames(), (QStringList{"Coins", "Silver"}));
    EXPECT_EQ(current.title, "Silver title");
    EXPECT_TRUE(current.name.isEmpty()) << "the current definition keeps its own name";

    // A cancelled name box saves nothing, and the list on disk is unchanged.
    typedNames = {std::nullopt};
    dialog->saveButton()->click();
    EXPECT_EQ(templateNames(), (QStringList{"Coins", "Silver"}));
}

// Each "Yes" answers one "Delete Selected Item?" question. A deletion first shrinks only the
// window's list (2 to 1); cancelling discards it, so the file and the dialog stay as they were.
TEST_F(ReportDialogTest, LoadWindowDeletionsCountOnlyWithOk)
{
    writeTemplates({"Coins", "Silver"});
    const auto dialog = open();
    dialog->title()->setText("Unsaved");

    prompt.answer(Button::Yes);
    onLoadWindow([](TLoadTemplateDlg &window) {
        EXPECT_EQ(window.windowTitle(), "Load Report Template");
        window.deleteButton()->click();
        EXPECT_EQ(window.names()->count(), 1);
        window.reject();
    });
    dialog->loadButton()->click();
    EXPECT_EQ(prompt.shown.back().text, "Delete Selected Item?");
    EXPECT_EQ(prompt.shown.back().kind, MessageKind::Warning);
    EXPECT_EQ(templateNames(), (QStringList{"Coins", "Silver"}));
    EXPECT_EQ(dialog->title()->text(), "Unsaved");

    // Everything deleted, then "&OK": the list is written and nothing else changes.
    prompt.answer(Button::Yes);
    // Two answers for the two deletions; the third click finds an empty list.
    prompt.answer(Button::Yes);
    onLoadWindow([](TLoadTemplateDlg &window) {
        window.deleteButton()->click();
        window.deleteButton()->click();
        window.deleteButton()->click(); // nothing left to delete
        window.okButton()->click();
    });
    // "&OK" with nothing left to load writes the emptied list but leaves the title and the three
    // entries untouched.
    dialog->loadButton()->click();
    EXPECT_TRUE(templateNames().isEmpty());
    EXPECT_EQ(dialog->title()->text(), "Unsaved");
    EXPECT_EQ(dialog->fieldList()->editor().entryCount(), 3);
}

// The test loads row 1, "Silver", from the title page; afterwards `current` takes its name and the
// dialog returns to the fields page. The template's one Notes entry, 300 wide, is shown as "3",
// and the file itself is not changed.
TEST_F(ReportDialogTest, LoadingATemplateShowsItFromTheFirstPage)
{
    writeTemplates({"Coins", "Silver"});
    const auto dialog = open();
    dialog->showPage(TReportDlg::TitlePage);
    onLoadWindow([](TLoadTemplateDlg &window) {
        window.names()->setCurrentRow(1);
        window.okButton()->click();
    });
    dialog->loadButton()->click();
    EXPECT_EQ(current.name, "Silver");
    EXPECT_EQ(dialog->title()->text(), "Silver title");
    EXPECT_EQ(dialog->currentPage(), TReportDlg::FieldsPage);
    ASSERT_EQ(dialog->fieldList()->editor().entryCount(), 1);
    EXPECT_EQ(dialog->widthEdit()->text(), "3");
    EXPECT_EQ(templateNames(), (QStringList{"Coins", "Silver"}));
}

// Without printers the only destination is the PDF file, and Select warns instead of opening a
// printer setup.
TEST_F(ReportDialogTest, DestinationWithoutPrintersIsThePdfFileAndSelectWarns)
{
    const auto dialog = open();
    QComboBox *choices = dialog->destination()->choices();
    ASSERT_EQ(choices->count(), 1);
    EXPECT_EQ(choices->currentText(), "PDF File");
    dialog->destination()->selectButton()->click();
    EXPECT_EQ(prompt.texts(),
              QStringList{"No printers installed on your system! Cannot perform this function."});
    EXPECT_EQ(prompt.shown.front().kind, MessageKind::Warning);
}

TEST(FieldListEditorWidgetTest, TheLabelFormShowsLineNumbersAndEnablesByTheSelection)
{
    FieldListEditor editor(kFieldKinds);
    editor.setEntries(entriesFromLines({{0, 1}, {1, 1}, {3, 2}}));
    FieldListEditorWidget widget(kFieldNames, editor, IncludedColumn::Line);
    QTreeWidget *included = widget.includedFields();
    const auto row = [included](int entry) {
        return QStringList{included->topLevelItem(entry)->text(0),
                           included->topLevelItem(entry)->text(1)};
    };
    EXPECT_EQ(row(1), (QStringList{"+ Country", "1"}));
    EXPECT_EQ(row(2), (QStringList{"Notes", "2"}));

    EXPECT_TRUE(widget.includeInSameLineButton()->isEnabled());
    // The widget is sized and shown so that visualItemRect has real geometry for the mouse click
    // to hit Notes.
    widget.resize(600, 300);
    widget.show();
    QTest::mouseClick(
        included->viewport(), Qt::LeftButton, {},
        included->visualItemRect(included->topLevelItem(2)).center()); // Notes, a memo
    EXPECT_EQ(widget.editor().currentEntry(), 2);
    EXPECT_FALSE(widget.includeInSameLineButton()->isEnabled());
    widget.allFields()->setCurrentRow(2);
    widget.includeButton()->click();
    EXPECT_EQ(row(3), (QStringList{"Cost", "3"}));
    EXPECT_EQ(widget.allFields()->currentRow(), 3);
    widget.includeInSameLineButton()->click(); // Notes is never joined to Cost
    EXPECT_EQ(included->topLevelItemCount(), 4);
    // With nothing included, every button that acts on an included entry is disabled, and only
    // Include stays available.
    widget.excludeAllButton()->click();
    for (QPushButton *button :
         {widget.excludeButton(), widget.excludeAllButton(), widget.moveUpButton(),
          widget.moveDownButton(), widget.includeInSameLineButton()})
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    EXPECT_TRUE(widget.includeButton()->isEnabled());
}

// Office and Laser plus "PDF File" make three choices, and Laser, the default printer, is selected
// first.
TEST(DestinationChooserTest, OffersEachPrinterThenPdfAndKeepsTheChoiceForTheRun)
{
    test::ScriptedPrompt prompt;
    int setUps = 0;
    PrintDestinations destinations(PrinterAccess{
        .printers =
            [] {
                return QStringList{"Office", "Laser"};
            },
        .defaultPrinter = [] { return QString("Laser"); },
        .setUp =
            [&setUps](QPrinter &, QWidget *) {
                ++setUps;
                return true;
            },
        .pdfFile = [](QWidget *, const QString &) { return QString(); },
    });
    {
        DestinationChooser chooser(destinations, prompt);
        EXPECT_EQ(chooser.choices()->count(), 3);
        EXPECT_EQ(chooser.choices()->currentText(), "Laser");
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the signal is emitted by hand to stand in for the user.
        chooser.choices()->setCurrentIndex(0);
        emit chooser.choices()->activated(0);
    }
    // The first chooser is gone, yet a new one shows Office, so the choice is kept in the shared
    // destinations for the run.
    DestinationChooser again(destinations, prompt);
    EXPECT_EQ(again.choices()->currentText(), "Office");
    // A printer choice yields a target with a printer and no PDF path.
    const std::optional<PrintTarget> target = destinations.target(nullptr);
    ASSERT_TRUE(target);
    EXPECT_NE(target->printer, nullptr);
    EXPECT_TRUE(target->pdfPath.isEmpty());

    again.choices()->setCurrentIndex(2);
    emit again.choices()->activated(2);
    again.selectButton()->click(); // "PDF File" chosen: the printer dialog opens on the default
    // One setUp call, the combo back on Laser and no prompt: with a printer available, Select
    // opens the setup instead of warning.
    EXPECT_EQ(setUps, 1);
    EXPECT_EQ(again.choices()->currentText(), "Laser");
    EXPECT_TRUE(prompt.shown.empty());
}

} // namespace
