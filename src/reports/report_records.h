#pragma once
// The records a print job walks: the whole table from its first record in its order and
// range, or, in one-record mode, only the record the table stands on.

namespace numora::store {
class Table;
}

namespace numora::reports {

class ReportRecords {
public:
    ReportRecords(store::Table &table, bool oneRecord) : table_(table), oneRecord_(oneRecord) {}

    bool oneRecord() const { return oneRecord_; }
    // To the first record; in one-record mode the table stays where it stands.
    void start();
    bool atEnd() const;
    void next();

private:
    store::Table &table_;
    bool oneRecord_;
    bool oneRecordDone_ = false;
};

} // namespace numora::reports
