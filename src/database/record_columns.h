#pragma once
// The column sets of the open record table: its text, memo and binary fields, and the
// decimals of its numeric columns.

#include "store/table.h"

#include <map>
#include <vector>

namespace numora::database {

class RecordColumns {
public:
    // The field sets, from the table's fields.
    void derive(const store::Table &table);
    // The decimals, read again whenever the table is opened on another order; none while
    // it is closed.
    void readDecimals(const store::Table &table);

    const std::vector<int> &text() const { return text_; }
    const std::vector<int> &memo() const { return memo_; }
    const std::vector<int> &binary() const { return binary_; }
    bool isText(int column) const;
    int decimals(int column) const;

private:
    std::vector<int> text_;
    std::vector<int> memo_;
    std::vector<int> binary_;
    std::map<int, int> decimals_;
};

} // namespace numora::database
