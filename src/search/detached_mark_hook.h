#pragma once
// Takes the filter's record-mark hook off the one path of record changes for a scope:
// the passes that write marks themselves (the non-stop search) or change many records
// under their marks (Replace) must not have each save re-mark the record. Put back on
// every exit path.

#include "database/record_changes.h"

#include <utility>

namespace numora::search {

class DetachedMarkHook {
public:
    explicit DetachedMarkHook(database::RecordChanges &changes)
        : changes_(changes), kept_(std::exchange(changes.markRecord, {}))
    {
    }
    ~DetachedMarkHook() { changes_.markRecord = std::move(kept_); }
    DetachedMarkHook(const DetachedMarkHook &) = delete;
    DetachedMarkHook &operator=(const DetachedMarkHook &) = delete;

private:
    database::RecordChanges &changes_;
    store::Table::Hook kept_;
};

} // namespace numora::search
