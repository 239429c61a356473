#include "mainwin/command_states.h"

namespace numora::mainwin {

namespace {

bool commandEnabled(Command command, const CommandContext &context, const RecordCommandStates &record)
{
    switch (command) {
    // Each of these writes records: none has anything to do in the read-only state.
    case Command::NewRecord:
    case Command::Import:
    case Command::ImportCollection:
    case Command::Export:
    case Command::Replace: return !context.shown.readOnly;
    // The public folder is maintained by the supervisor alone, whatever an account may write.
    case Command::Maintenance: return !context.shown.readOnly && context.mayMaintain;
    // The Move menu's items follow the buttons that do the same.
    case Command::Previous: return record.previous;
    case Command::Next: return record.next;
    case Command::First: return context.paging.first;
    case Command::PageUp: return context.paging.pageUp;
    case Command::PageDown: return context.paging.pageDown;
    case Command::Last: return context.paging.last;
    default: return true;
    }
}

} // namespace

CommandStates commandStates(const CommandContext &context)
{
    CommandStates states;
    states.record = recordCommandStates(context.shown, context.formBlank);
    for (const MenuItem &item : menuItems())
        if (!commandEnabled(item.command, context, states.record))
            states.disabled << item.command;
    // Copy works on every record shown, also one another user holds: only read-only use,
    // where copy.dbf cannot be written, or a copy.dbf that did not open rules it out; a
    // template row is written to the same way. Paste, and a template put in place of the
    // form's values, need a form the user may change.
    const bool editable = !context.readOnly && !context.recordInUse;
    const bool writesCopies = !context.readOnly && context.tableOpen && context.copyBufferOpen;
    states.copy = writesCopies;
    states.saveToTemplate = writesCopies;
    states.paste = context.copyBufferFilled && editable;
    states.replaceWithTemplate = writesCopies && !context.recordInUse;
    states.viewCopyBuffer = context.copyBufferFilled;
    return states;
}

} // namespace numora::mainwin
