#pragma once
// How a printout names a record to the user: by its number and its first field, which
// is the coin's description in the coin layout.

#include <QString>

namespace numora::store {
class Table;
}

namespace numora::reports {

// "record 12 (Tokyo 1000 yen)" for the record `table` stands on; "record 12" when its
// first field is empty. A long first field is cut.
QString recordSubject(const store::Table &table);

} // namespace numora::reports
