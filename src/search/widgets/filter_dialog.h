#pragma once
// "Set Filter" ("TFilterDlg"): the conditions of the filter, one per field, and the
// filter scope. Every change acts on the session's filter at once; there is no cancel.
// It closes with "&OK" (the scope alone takes effect), "A&pply" (a filter pass, then
// "Normal Filter") or the close box (as "&OK"); the main window acts on the result.

#include "database/sort_state.h"
#include "search/widgets/field_filter_dialog.h"

#include <QDialog>

#include <functional>
#include <optional>

class QListWidget;
class QPushButton;
class QRadioButton;

namespace numora {
class Prompt;
}
namespace numora::search {

class FilterTemplateList;

// What "Set Filter" works on; everything must outlive the dialog.
struct FilterDialogContext {
    FilterList &filter;
    FilterTemplateList &templates;
    Prompt &prompt;
    // Field n's name at n - 1; a field past its end shows its column's name.
    QStringList fieldNames;
    // The values of a column's lookup list; nothing for a column without one.
    std::function<std::optional<QStringList>(int column)> lookupValues;
    std::function<void(settings::DateFormat)> dateOrderChanged;
};

class TFilterDlg : public QDialog {
    Q_OBJECT
public:
    // exec()'s result for "A&pply"; "&OK" gives Accepted, the close box Rejected.
    static constexpr int Applied = 2;

    TFilterDlg(const FilterDialogContext &context, database::FilterState scope, QWidget *parent = nullptr);

    // The "Filter Scope" choice.
    database::FilterState scope() const;

    QListWidget *allFields() const { return allFields_; }
    QListWidget *usedFields() const { return usedFields_; }
    QRadioButton *scopeButton(database::FilterState state) const { return scopes_.at(size_t(state)); }
    QPushButton *addButton() const { return add_; }
    QPushButton *removeButton() const { return remove_; }
    QPushButton *removeAllButton() const { return removeAll_; }
    QPushButton *editButton() const { return edit_; }
    QPushButton *applyButton() const { return apply_; }
    QPushButton *okButton() const { return ok_; }

    // The buttons' work, also reached by double clicks.
    void addSelectedField();
    void removeSelectedCondition();
    void removeAllConditions();
    void editSelectedCondition();
    void saveAsTemplate();
    void loadTemplate();

private:
    QString fieldName(int column) const;
    void listAllFields();
    // Lists the conditions, selects `row` (or the last one) and updates the buttons.
    void listConditions(int row);
    void updateButtons();

    FilterDialogContext context_;
    QListWidget *allFields_;
    QListWidget *usedFields_;
    std::array<QRadioButton *, 3> scopes_{};
    QPushButton *add_;
    QPushButton *remove_;
    QPushButton *removeAll_;
    QPushButton *edit_;
    QPushButton *save_;
    QPushButton *load_;
    QPushButton *apply_;
    QPushButton *ok_;
};

} // namespace numora::search
