#pragma once
// What the record form's status line says and which record commands can act, both read
// from the record on show. The record speed bar's buttons, the Move menu's Previous and
// Next, the record form popup and the keys all take their state from here, so no command
// is offered that would do nothing.

#include "mainwin/record_session.h"

#include <QString>

namespace numora::mainwin {

enum class RecordStatus { NewRecord, ReadOnly, ReadWrite, InUse, NoRecords };
QString recordStatusText(RecordStatus status);

// A blank form in the read-only state is no new record: nothing can be typed into it.
// Over an empty range it says there is nothing to show.
RecordStatus recordStatus(const RecordDisplay &display);

struct RecordCommandStates {
    bool synchronize = false;
    bool print = false;
    bool remove = false;
    bool undo = false;
    bool previous = false;
    bool next = false;
    bool operator==(const RecordCommandStates &) const = default;
};

// `blank`: no control of the form holds a value. A blank form has nothing to print or
// delete, and a blank new record nothing to undo; a new record has no place in the list
// to synchronize with.
RecordCommandStates recordCommandStates(const RecordDisplay &display, bool blank);

} // namespace numora::mainwin
