#pragma once
// "Load Filter Template" ("TLoadFiltersDlg"): picks one of the filter templates, and
// deletes templates on the way. Deleting writes filters.tml at once, so the list never
// names a settings file that is gone.

#include <QDialog>

#include <optional>

class QListWidget;
class QPushButton;

namespace numora {
class Prompt;
}
namespace numora::search {
class FilterTemplateList;
}

namespace numora::mainwin {

class TLoadFiltersDlg : public QDialog {
    Q_OBJECT
public:
    // Both must outlive the dialog.
    TLoadFiltersDlg(search::FilterTemplateList &templates, Prompt &prompt, QWidget *parent = nullptr);

    // The template chosen with OK; nothing when the list is empty.
    std::optional<QString> chosenName() const;

    QListWidget *names() const { return names_; }
    QPushButton *deleteButton() const { return delete_; }
    // Asks "Delete Selected Template?" and removes it on Yes.
    void deleteSelected();

private:
    void listNames();

    search::FilterTemplateList &templates_;
    Prompt &prompt_;
    QListWidget *names_;
    QPushButton *delete_;
};

// Runs the dialog; the name of the template chosen, if any.
std::optional<QString> chooseFilterTemplate(search::FilterTemplateList &templates, Prompt &prompt, QWidget *parent);

} // namespace numora::mainwin
