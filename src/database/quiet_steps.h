#pragma once
// Steps whose failure the caller sums up in its own result or message (or that may fail
// without it mattering: files already closed, a handle never opened). The store's reason
// goes to the log, so nothing is dropped unseen.

#include "core/log_categories.h"
#include "store/store_error.h"

#include <exception>

namespace numora::database {

inline void logFailure(const std::exception &error) { qCInfo(lcDatabase) << error.what(); }

template <typename Step>
void ignoringErrors(Step step)
{
    try {
        step();
    } catch (const store::DatabaseError &error) {
        logFailure(error);
    } catch (const store::EngineError &error) {
        logFailure(error);
    }
}

} // namespace numora::database
