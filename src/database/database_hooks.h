#pragma once
// What the database layer needs from the windows above it, and a scope that holds one
// of those hooks on.

#include <QDate>
#include <QString>

#include <functional>

namespace numora::database {

// The Progress window's caption while a new sort index is built.
inline const QString kSortingCaption = QStringLiteral("Sorting - Please Wait...");

// Every hook is optional.
struct DatabaseHooks {
    std::function<bool()> letterTabsOn;         // database option "letter tabs"
    std::function<void(bool)> displayUpdates;   // false suspends, true resumes
    std::function<void(bool)> busy;             // hourglass on or off
    std::function<void(bool)> progressShown;    // the Progress window on or off, around a new sort index
    std::function<QString(int column, QDate)> formatDate; // a date field in its own format
};

// Holds an on-or-off hook (the hourglass, the Progress window) on for as long as it
// lives, so a pass that fails on a store error never leaves it behind.
class HookScope {
public:
    explicit HookScope(const std::function<void(bool)> &hook) : hook_(hook)
    {
        if (hook_)
            hook_(true);
    }
    ~HookScope()
    {
        if (hook_)
            hook_(false);
    }
    HookScope(const HookScope &) = delete;
    HookScope &operator=(const HookScope &) = delete;

private:
    const std::function<void(bool)> &hook_;
};

} // namespace numora::database
