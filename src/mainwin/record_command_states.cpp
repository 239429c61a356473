#include "mainwin/record_command_states.h"

namespace numora::mainwin {

QString recordStatusText(RecordStatus status)
{
    switch (status) {
    case RecordStatus::NewRecord: return QStringLiteral("New Record");
    case RecordStatus::ReadOnly: return QStringLiteral("Read Only Access");
    case RecordStatus::ReadWrite: return QStringLiteral("Read/Write Access");
    case RecordStatus::InUse: return QStringLiteral("Read Only Access - Record In Use");
    case RecordStatus::NoRecords: return QStringLiteral("No Records");
    }
    return {};
}

RecordStatus recordStatus(const RecordDisplay &display)
{
    if (display.newRecord && !display.readOnly)
        return RecordStatus::NewRecord;
    if (display.newRecord && display.count == 0)
        return RecordStatus::NoRecords;
    if (display.readOnly)
        return RecordStatus::ReadOnly;
    return display.inUse ? RecordStatus::InUse : RecordStatus::ReadWrite;
}

RecordCommandStates recordCommandStates(const RecordDisplay &display, bool blank)
{
    const bool editable = !display.readOnly && !display.inUse;
    RecordCommandStates states;
    states.synchronize = !display.newRecord && display.position > 0;
    states.print = !blank;
    states.remove = editable && !blank;
    states.undo = editable && !(display.newRecord && blank);
    states.previous = display.previousEnabled;
    states.next = display.nextEnabled;
    return states;
}

} // namespace numora::mainwin
