// Which of the main window's commands can act, for each situation the window meets:
// every menu command, the record speed bar's copy buffer buttons and the popups' items,
// without a window.

#include "mainwin/command_states.h"

#include <functional>

#include <gtest/gtest.h>

namespace numora::mainwin {
namespace {

// A stored record in the middle of the list, the user free to change it, copy.dbf open
// and nothing copied yet.
CommandContext storedRecord(const std::function<void(CommandContext &)> &change = {})
{
    CommandContext context;
    context.shown.position = 3;
    context.shown.count = 10;
    context.shown.previousEnabled = true;
    context.shown.nextEnabled = true;
    context.formBlank = false;
    context.tableOpen = true;
    context.copyBufferOpen = true;
    context.paging = {true, true, true, true};
    if (change)
        change(context);
    return context;
}

TEST(CommandStates, EveryCommandIsOfferedOnlyWhereItCanAct)
{
    using C = Command;
    struct Case {
        const char *what;
        CommandContext context;
        QList<Command> disabled;
        bool copy, paste, replaceWithTemplate, saveToTemplate, viewCopyBuffer;
    };
    const Case cases[] = {
        {"a stored record", storedRecord(), {}, true, false, true, true, false},
        {"a record copied before", storedRecord([](CommandContext &c) { c.copyBufferFilled = true; }), {},
         true, true, true, true, true},
        {"the read-only state",
         storedRecord([](CommandContext &c) {
             c.shown.readOnly = true;
             c.readOnly = true;
             c.copyBufferFilled = true;
         }),
         {C::NewRecord, C::Import, C::ImportCollection, C::Export, C::Replace, C::Maintenance},
         false, false, false, false, true},
        {"an account that may not maintain this folder",
         storedRecord([](CommandContext &c) { c.mayMaintain = false; }), {C::Maintenance},
         true, false, true, true, false},
        {"a record another user holds",
         storedRecord([](CommandContext &c) {
             c.shown.inUse = true;
             c.recordInUse = true;
             c.copyBufferFilled = true;
         }),
         {}, true, false, false, true, true},
        {"the first record on the first page",
         storedRecord([](CommandContext &c) {
             c.shown.previousEnabled = false;
             c.paging = {false, false, true, true};
         }),
         {C::Previous, C::First, C::PageUp}, true, false, true, true, false},
        {"the last record on the last page",
         storedRecord([](CommandContext &c) {
             c.shown.nextEnabled = false;
             c.paging = {true, true, false, false};
         }),
         {C::Next, C::PageDown, C::Last}, true, false, true, true, false},
        {"a copy.dbf that did not open", storedRecord([](CommandContext &c) { c.copyBufferOpen = false; }), {},
         false, false, false, false, false},
        {"no record table open", storedRecord([](CommandContext &c) { c.tableOpen = false; }), {},
         false, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CommandStates states = commandStates(c.context);
        for (const MenuItem &item : menuItems())
            EXPECT_EQ(states.enabled(item.command), !c.disabled.contains(item.command)) << item.caption.toStdString();
        EXPECT_EQ(states.copy, c.copy);
        EXPECT_EQ(states.paste, c.paste);
        EXPECT_EQ(states.replaceWithTemplate, c.replaceWithTemplate);
        EXPECT_EQ(states.saveToTemplate, c.saveToTemplate);
        EXPECT_EQ(states.viewCopyBuffer, c.viewCopyBuffer);
    }
}

// The record speed bar's other buttons read the form as it is now, not as it was shown:
// a blank new record has nothing to delete, undo or print until the user types.
TEST(CommandStates, TheRecordButtonsFollowTheFormAsItIsNow)
{
    CommandContext newRecord = storedRecord([](CommandContext &c) {
        c.shown.newRecord = true;
        c.shown.position = 11;
        c.shown.nextEnabled = false;
        c.formBlank = true;
    });
    // synchronize, print, remove, undo, previous, next
    EXPECT_EQ(commandStates(newRecord).record, (RecordCommandStates{false, false, false, false, true, false}));
    newRecord.formBlank = false;
    EXPECT_EQ(commandStates(newRecord).record, (RecordCommandStates{false, true, true, true, true, false}))
        << "a value typed into the new record";
}

} // namespace
} // namespace numora::mainwin
