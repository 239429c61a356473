#pragma once
// The product's main window as the program starts it, on the collection `settings` names,
// then put in the order the test asks for.

#include "core/progress.h"
#include "core/prompt.h"
#include "database/sort_keys.h"
#include "mainwin/widgets/main_window.h"
#include "mainwin/widgets/record_list_pane.h"

#include <QApplication>

#include <memory>

namespace numora::test {

// `sortColumn` is the primary sort column, 0 for entry order; letter tabs are in use
// when `letterTabs` allows them and that column holds text.
inline std::unique_ptr<mainwin::TForm3> startedWindow(settings::RunSettings &settings, Prompt &prompt,
                                                      Progress &progress, settings::LetterTabs letterTabs,
                                                      int sortColumn)
{
    settings.databaseOptions.letterTabs = letterTabs;
    auto window = std::make_unique<mainwin::TForm3>(settings, prompt, progress);
    window->start();
    emit window->recordList()->sortRequested(database::SortDescriptor{sortColumn, false, 0, false});
    QApplication::processEvents();
    return window;
}

} // namespace numora::test
