// How far the shown record moves when Paste Record stores a record elsewhere in the list.

#include "mainwin/paste_position.h"

#include <gtest/gtest.h>

using namespace numora::mainwin;

namespace {

struct PasteCase {
    const char *what;
    PasteContext context;
    int change;
};

TEST(PastePositionTest, TheShownRecordMovesWithThePastedOne)
{
    const PasteCase cases[] = {
        {"new record, no letter tabs: one more record before it",
         {.letterTabs = false, .newRecord = true, .atOldIndex = AtOldIndex::Nothing},
         1},
        {"new record, letter tabs: stays past its letter",
         {.letterTabs = true, .newRecord = true, .atOldIndex = AtOldIndex::Nothing},
         0},
        {"unmoved",
         {.letterTabs = false, .newRecord = false, .atOldIndex = AtOldIndex::ShownRecord},
         0},
        {"unmoved, letter tabs",
         {.letterTabs = true, .newRecord = false, .atOldIndex = AtOldIndex::ShownRecord},
         0},
        {"a record sorted in before it",
         {.letterTabs = false, .newRecord = false, .atOldIndex = AtOldIndex::ShownRecordNext},
         1},
        {"a record sorted in before it, letter tabs",
         {.letterTabs = true, .newRecord = false, .atOldIndex = AtOldIndex::ShownRecordNext},
         1},
        // A record from before the shown one pasted over so it sorts after it.
        {"a record left from before it",
         {.letterTabs = false, .newRecord = false, .atOldIndex = AtOldIndex::OtherRecordsAround},
         -1},
        {"a record left from before it, letter tabs",
         {.letterTabs = true, .newRecord = false, .atOldIndex = AtOldIndex::OtherRecordsAround},
         -1},
        {"it was last and a record left from before it",
         {.letterTabs = false, .newRecord = false, .atOldIndex = AtOldIndex::Nothing},
         -1},
        {"it was last in its letter, letter tabs",
         {.letterTabs = true, .newRecord = false, .atOldIndex = AtOldIndex::Nothing},
         -1},
    };
    for (const PasteCase &paste : cases)
        EXPECT_EQ(positionChangeAfterPaste(paste.context), paste.change) << paste.what;
}

} // namespace
