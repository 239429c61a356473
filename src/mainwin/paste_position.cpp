#include "mainwin/paste_position.h"

namespace numora::mainwin {

// A new record stands past the end of the whole list: a paste that adds a record raises
// its position, unless letter tabs are in use, where it stands past its own letter's
// records and another letter's paste leaves it be. An existing record is looked for in
// the same way with or without letter tabs, since a pasted record can move from before
// the shown record to after it as well as the other way round.
int positionChangeAfterPaste(const PasteContext &context)
{
    if (context.newRecord)
        return context.letterTabs ? 0 : 1;
    switch (context.atOldIndex) {
    case AtOldIndex::ShownRecord:
        return 0;
    case AtOldIndex::ShownRecordNext:
        return 1;
    case AtOldIndex::Nothing:
    case AtOldIndex::OtherRecordsAround:
        return -1;
    }
    return 0;
}

} // namespace numora::mainwin
