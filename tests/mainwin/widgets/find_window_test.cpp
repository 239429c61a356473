// The Find window through the real main window, offscreen: the Find command opens one
// window beside the main window, its controls follow the field and the mode, a step
// search shows and marks its hits in the form, a non-stop search leaves the list under
// "Normal Filter", and a close during a walk stops the walk before anything is destroyed.

#include "core/progress.h"
#include "database/record_schema.h"
#include "mainwin/widgets/find_dialog.h"
#include "mainwin/widgets/main_window.h"
#include "mainwin/widgets/record_form_pages.h"
#include "mainwin/widgets/record_list_pane.h"
#include "mainwin/widgets/record_row_button.h"
#include "mainwin/widgets/search_windows.h"
#include "support/catalogue_folders.h"
#include "support/scripted_prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace numora::mainwin {
namespace {

constexpr int Description = 1, Country = 2, Notes = 25;
const QString kOneFound = "1 Record(s) Found!\rTo return later to All-Record-Display set Filter to All Records.";

class FindWindowTest : public testing::Test {
protected:
    FindWindowTest()
    {
        collection.writeRecords({{{Description, "Aureus"}, {Country, "Rome"}},
                                 {{Description, "Denarius"}, {Country, "Rome"}, {Notes, "Bought at the Quetzal sale."}},
                                 {{Description, "Drachm"}, {Country, "Greece"}},
                                 {{Description, "Sestertius"}, {Country, "Rome"}}});
        settings.folders = collection.folders();
        settings.databaseOptions.letterTabs = settings::LetterTabs::DontUse;
        window = std::make_unique<TForm3>(settings, prompt, progress);
        window->start();
        emit window->recordList()->sortRequested(database::SortDescriptor{2, false, 0, false});
        QApplication::processEvents();
    }

    TFindDlg &openFind()
    {
        window->action(Command::Find)->trigger();
        QApplication::processEvents();
        TFindDlg *find = window->searchWindows().findWindow();
        EXPECT_NE(find, nullptr);
        return *find;
    }

    static void search(TFindDlg &find, const QString &text)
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

TEST_F(FindWindowTest, OneWindowOpensAndKeepsItsChoicesForTheRun)
{
    TFindDlg &find = openFind();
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

    TFindDlg &again = openFind();
    EXPECT_EQ(again.searchText()->currentText(), "typed, not searched");
    EXPECT_EQ(again.searchText()->itemText(0), "rome") << "the history";
    EXPECT_EQ(again.fieldList()->currentIndex(), 2);
    EXPECT_TRUE(again.fromEnd()->isChecked());
}

// One chosen field is searched whatever its kind; "ALL FIELDS" brings the memo switch
// back as the user left it. Non-stop walks from the beginning only.
TEST_F(FindWindowTest, TheControlsFollowTheFieldAndTheMode)
{
    TFindDlg &find = openFind();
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

TEST_F(FindWindowTest, AStepSearchShowsEachHitInTheFormAndANewOrderEndsTheWalk)
{
    TFindDlg &find = openFind();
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

TEST_F(FindWindowTest, ANonStopSearchListsTheMatchesUnderNormalFilter)
{
    TFindDlg &find = openFind();
    find.nonStop()->setChecked(true);
    search(find, "quetzal");
    EXPECT_EQ(prompt.texts(), QStringList{kOneFound});
    EXPECT_EQ(listed(), QStringList{"Denarius"});
    EXPECT_EQ(window->recordList()->sortCaption(2), "Normal Filter");
    EXPECT_TRUE(window->clientArea()->isEnabled());
}

// The walk lets the window system run; a close that arrives then must wait for the walk,
// which it stops, whichever window the user closed.
TEST_F(FindWindowTest, ACloseDuringAWalkStopsTheWalkAndClosesAfterIt)
{
    struct Case {
        const char *closed;
        std::function<void(TFindDlg &)> close;
    };
    const Case cases[] = {
        {"the Find window", [](TFindDlg &find) { find.close(); }},
        {"the main window", [this](TFindDlg &) { window->close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.closed);
        prompt.shown.clear();
        window->show();
        TFindDlg &find = openFind();
        const QPointer<TFindDlg> alive(&find);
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

} // namespace
} // namespace numora::mainwin
