#pragma once
// A catalogue opened as the program opens it, over the records a test gives, with the
// scripted prompt, the activity log and the search state that Find and Replace work with.

#include "core/progress.h"
#include "database/activity_log.h"
#include "database/database_manager.h"
#include "search/search_state.h"
#include "support/catalogue_folders.h"
#include "support/scripted_prompt.h"

namespace numora::test {

class OpenCatalogue {
public:
    // Records as CatalogueFolders::writeRecords takes them.
    explicit OpenCatalogue(const QList<std::map<int, QString>> &records);

    // The texts of one record table column in entry order, read through a handle of
    // their own.
    QStringList storedTexts(int column) const;

    CatalogueFolders collection;
    ScriptedPrompt prompt;
    NoProgress progress;
    database::DatabaseManager manager{prompt, progress};
    database::ActivityLog log{collection.databaseFolder(), prompt};
    search::SearchState state;
};

} // namespace numora::test
