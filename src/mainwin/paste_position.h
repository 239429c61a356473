#pragma once
// Where the shown record stands after Paste Record changed a row of the list. The paste
// stores a record (over the row's or as a new one) that the sort may put before or after
// the shown record, so the shown record's position counter moves by one, or not at all.
// The session looks at the record now standing at the shown record's old index, in the
// shown record's range, and this decides what that means.

namespace numora::mainwin {

// What stands at the shown record's old index after the paste.
enum class AtOldIndex {
    Nothing,           // the range ends before it: the shown record moved up
    ShownRecord,       // it has not moved
    ShownRecordNext,   // another record, and the shown record right after it: moved down
    OtherRecordsAround // another record, the shown record not next: moved up
};

struct PasteContext {
    bool letterTabs = false;
    bool newRecord = false;
    AtOldIndex atOldIndex = AtOldIndex::ShownRecord;
};

// The change of the shown record's 1-based position: -1, 0 or +1.
int positionChangeAfterPaste(const PasteContext &context);

} // namespace numora::mainwin
