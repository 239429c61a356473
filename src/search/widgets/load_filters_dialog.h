#pragma once
// "Load Filter Template" ("TLoadFiltersDlg"): picks one of the filter templates, and
// deletes templates on the way. Deleting writes filters.tml at once, so the list never
// names a settings file that is gone.

#include "platform/template_picker_dialog.h"

#include <optional>

namespace numora::search {

class FilterTemplateList;

class TLoadFiltersDlg : public platform::TemplatePickerDialog {
    Q_OBJECT
public:
    // Both must outlive the dialog.
    TLoadFiltersDlg(FilterTemplateList &templates, Prompt &prompt, QWidget *parent = nullptr);

    // The template chosen with OK; nothing when the list is empty.
    std::optional<QString> chosenName() const;

private:
    QStringList templateNames() const;
    QStringList removeTemplate(int row) override;

    FilterTemplateList &templates_;
};

// Runs the dialog; the name of the template chosen, if any.
std::optional<QString> chooseFilterTemplate(FilterTemplateList &templates, Prompt &prompt, QWidget *parent);

} // namespace numora::search
