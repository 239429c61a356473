#pragma once
// Which of the main window's commands can act, decided in one place from what the window
// knows now: the menu commands (and so their speed buttons and keys), the record speed
// bar, and the items of the record form and template popups. Every way to reach a command
// takes its state from here, so none disagrees with another and none is offered that
// would do nothing.

#include "mainwin/list_paging.h"
#include "mainwin/main_commands.h"
#include "mainwin/record_command_states.h"

#include <QList>

namespace numora::mainwin {

struct CommandContext {
    RecordDisplay shown;           // the record as last shown
    bool formBlank = true;         // no control of the form holds a value now
    bool readOnly = false;         // the session may change nothing: account, folder or database
    bool recordInUse = false;      // another user holds the record the form shows now
    bool tableOpen = false;        // the record table is open
    bool copyBufferOpen = false;   // copy.dbf opened
    bool copyBufferFilled = false; // a record was copied in this run
    bool mayMaintain = true;       // the account may run the maintenance passes on this folder
    PagingButtonStates paging;     // the list pane's paging buttons
};

struct CommandStates {
    QList<Command> disabled; // every menu command not in it is enabled
    RecordCommandStates record;
    // The record speed bar's copy buttons and the template popup's items, which are
    // not menu commands.
    bool copy = false;                // the shown record to the copy buffer
    bool paste = false;               // the copy buffer into the form
    bool replaceWithTemplate = false; // the form's values from a template
    bool saveToTemplate = false;      // the form's values as a template
    bool viewCopyBuffer = false;      // the copy buffer in its own window

    bool enabled(Command command) const { return !disabled.contains(command); }
};

CommandStates commandStates(const CommandContext &context);

} // namespace numora::mainwin
