// What the status line says and which record commands can act, for each kind of record
// the form can show.

#include "mainwin/record_command_states.h"

#include <gtest/gtest.h>

namespace numora::mainwin {
namespace {

RecordDisplay shown(bool newRecord, bool readOnly, bool inUse, int position, int count)
{
    RecordDisplay display;
    display.newRecord = newRecord;
    display.readOnly = readOnly;
    display.inUse = inUse;
    display.position = position;
    display.count = count;
    return display;
}

TEST(RecordStatus, SaysWhatTheFormShows)
{
    struct Case {
        const char *what;
        RecordDisplay display;
        QString status;
    };
    const Case cases[] = {
        {"a stored record", shown(false, false, false, 3, 10), "Read/Write Access"},
        {"one another user holds", shown(false, false, true, 3, 10), "Read Only Access - Record In Use"},
        {"a record in the read-only state", shown(false, true, false, 3, 10), "Read Only Access"},
        {"a new record", shown(true, false, false, 11, 10), "New Record"},
        {"a new record past an empty range", shown(true, false, false, 1, 0), "New Record"},
        {"nothing in an empty read-only range", shown(true, true, false, 1, 0), "No Records"},
        {"a blank read-only form past the records", shown(true, true, false, 11, 10), "Read Only Access"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(recordStatusText(recordStatus(c.display)), c.status) << c.what;
}

TEST(RecordCommandStates, OnlyCommandsThatCanActAreEnabled)
{
    struct Case {
        const char *what;
        RecordDisplay display;
        bool blank;
        RecordCommandStates states; // synchronize, print, remove, undo, previous, next
    };
    const Case cases[] = {
        {"a stored record", shown(false, false, false, 3, 10), false, {true, true, true, true, false, false}},
        {"a stored record the user emptied", shown(false, false, false, 3, 10), true,
         {true, false, false, true, false, false}},
        {"a blank new record", shown(true, false, false, 11, 10), true, {false, false, false, false, false, false}},
        {"a new record with a value typed", shown(true, false, false, 11, 10), false,
         {false, true, true, true, false, false}},
        {"a record another user holds", shown(false, false, true, 3, 10), false,
         {true, true, false, false, false, false}},
        {"a record in the read-only state", shown(false, true, false, 3, 10), false,
         {true, true, false, false, false, false}},
        {"nothing in an empty read-only range", shown(true, true, false, 1, 0), true,
         {false, false, false, false, false, false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(recordCommandStates(c.display, c.blank), c.states) << c.what;

    RecordDisplay middle = shown(false, false, false, 3, 10);
    middle.previousEnabled = true;
    middle.nextEnabled = false;
    const RecordCommandStates states = recordCommandStates(middle, false);
    EXPECT_TRUE(states.previous) << "Previous and Next as the session found the neighbours";
    EXPECT_FALSE(states.next);
}

} // namespace
} // namespace numora::mainwin
