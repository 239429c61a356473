#pragma once
// File > Import Collection...: a collection file of another catalogue program chosen,
// opened by its content (asking for a password when it has one), its fields placed in the
// mapping window (TCollectionMappingDlg, choices remembered per format), brought over by
// collection/collection_import with the Progress window and its Cancel, and what happened
// shown in TCollectionReportDlg and written to the activity log. The records go into the
// open database; the pass runs as the other imports do (ExchangeCommands).

#include "collection/collection_opening.h"
#include "mainwin/commands/exchange_commands.h"

#include <functional>
#include <memory>

namespace numora::collection {
struct CollectionImportOptions;
struct CollectionImportReport;
class TCollectionMappingDlg;
class TCollectionReportDlg;
}

namespace numora::mainwin {

class CollectionCommands {
public:
    // `logActivity` adds a line to the activity log.
    CollectionCommands(ExchangeWindowSide side, ExchangeCommands &exchange,
                       std::function<void(const QString &)> logActivity);

    void importCollection();

    // What a test replaces to answer as the user would: the file's name (empty: cancelled),
    // opening it (the real readers, a password asked in a window), and each window before
    // it is shown modally.
    std::function<QString()> askCollectionFile;
    std::function<std::unique_ptr<collection::CollectionSource>(const QString &path)> openSource;
    std::function<void(collection::TCollectionMappingDlg &)> aboutToAskMapping = {};
    std::function<void(collection::TCollectionReportDlg &)> aboutToShowReport = {};

private:
    // The mapping and whether the lookup lists learn; false when the user cancelled.
    [[nodiscard]] bool chooseMapping(collection::CollectionSource &source, collection::CollectionImportOptions &options);
    void showReport(const collection::CollectionImportReport &report);

    ExchangeWindowSide side_;
    ExchangeCommands &exchange_;
    std::function<void(const QString &)> logActivity_;
};

}  // namespace numora::mainwin
