// The main window's side of a search: the letter tabs walked by the find window, the
// shown record before and after, and the window's input switched off meanwhile.

#include "mainwin/record_session.h"
#include "mainwin/search_hooks.h"
#include "core/progress.h"
#include "session_fakes.h"
#include "support/catalogue_folders.h"
#include "support/scripted_prompt.h"

#include <gtest/gtest.h>

using namespace numora;
using namespace numora::mainwin;
using namespace numora::test;

namespace {

// The catalogue holds only "Caesar", "Eagle" and "Eagle II" sorted by description, so C and E are
// the only letters with records.
class SearchHooksTest : public ::testing::Test, public SessionOnCatalogue {
protected:
    SearchHooksTest() : SessionOnCatalogue({"Caesar", "Eagle", "Eagle II"}) {}
    // Stops each test here if the database did not open or could not be sorted.
    void SetUp() override { ASSERT_TRUE(opened); }

    // Each switch of the window's input is appended here, so the order of calls can be checked.
    QList<bool> inputStates;
    QList<QChar> toldLetters;
    bool letterTabsEnabled = true;
    // Only the first callback (window input) and the fifth (letter tabs) are given; the others are
    // left empty.
    SearchHooks hooks{session, browser,
                      SearchWindowSide{[this](bool on) { inputStates << on; }, {}, {}, {},
                                       [this](bool on) { letterTabsEnabled = on; }}};
    TellLetter tell = [this](QChar letter) { toldLetters << letter; };
};

TEST_F(SearchHooksTest, RangeEndStepsOverEmptyLettersUntilTheyRunOut)
{
    struct Case {
        QChar from;
        bool forward;
        bool over;
        QChar letterAfter;
    };
    // Traced from the catalogue: forward from C the next letter with records is E; forward from E
    // or Z nothing is left, so the range is over and the letter stays put; backward from E gives
    // C, and backward from C or A is over.
    const Case cases[] = {
        {'C', true, false, 'E'}, {'E', true, true, 'E'},  {'Z', true, true, 'Z'},
        {'E', false, false, 'C'}, {'C', false, true, 'C'}, {'A', false, true, 'A'},
    };
    for (const Case &c : cases) {
        browser.selectLetter(c.from);
        toldLetters.clear();
        // The start letter and direction are streamed so a failure names its case.
        EXPECT_EQ(hooks.rangeEnd(c.forward, tell), c.over) << c.from.toLatin1() << c.forward;
        EXPECT_EQ(browser.currentLetter(), c.letterAfter) << c.from.toLatin1() << c.forward;
        // A letter is reported only when the range actually moved.
        EXPECT_EQ(toldLetters, c.over ? QList<QChar>() : QList<QChar>{c.letterAfter});
    }
}

// Starting a step search from E moves to A and turns input off; after stepping to C, nothing found
// goes back to A, the letter the search started from, not E, and turns input back on.
TEST_F(SearchHooksTest, AStepSearchStartsAtTheFirstLetterAndComesBackWhenNothingIsFound)
{
    browser.selectLetter('E');
    ASSERT_TRUE(hooks.beforeFind(true, tell));
    EXPECT_EQ(browser.currentLetter(), QChar('A'));
    EXPECT_EQ(toldLetters, QList<QChar>{'A'});
    EXPECT_EQ(inputStates, QList<bool>{false});

    EXPECT_FALSE(hooks.rangeEnd(true, tell));
    EXPECT_EQ(browser.currentLetter(), QChar('C'));
    hooks.notFound(false);
    EXPECT_EQ(browser.currentLetter(), QChar('A')) << "back to where the search began";
    EXPECT_EQ(inputStates, (QList<bool>{false, true}));
}

TEST_F(SearchHooksTest, AHitIsShownAndItsLetterBecomesTheSearchLetter)
{
    browser.selectLetter('E');
    hooks.found(1, 0);
    EXPECT_EQ(form.description, "Eagle II");
    EXPECT_EQ(hooks.searchLetter(), QChar('E'));
}

// Dropping the range disables the tabs and shows from A; restoring brings back the letter that was
// selected before, E.
TEST_F(SearchHooksTest, AWholeDatabaseReportDropsTheLetterRangeAndRestoresIt)
{
    browser.selectLetter('E');
    hooks.dropLetterRange();
    EXPECT_FALSE(letterTabsEnabled);
    EXPECT_EQ(browser.currentLetter(), QChar('A'));
    hooks.restoreLetterRange();
    EXPECT_TRUE(letterTabsEnabled);
    EXPECT_EQ(browser.currentLetter(), QChar('E'));
}

} // namespace
