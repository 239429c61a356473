#pragma once
// "Load Color Template": picks one of the colour templates of color_t.tml and deletes
// templates on the way. The window works on its own copy of the list: OK takes the chosen
// template into the scheme and writes the list with its deletions, Cancel leaves both the
// scheme and the file as they were.

#include "platform/template_picker_dialog.h"
#include "settings/colour_scheme.h"

namespace numora::options {

class TLoadColorTemplateDlg : public platform::TemplatePickerDialog {
    Q_OBJECT
public:
    // `scheme` and `prompt` must outlive the window; color_t.tml is read from and written
    // to `settingsFolder`, unless `readOnly`: then the window only takes a template into
    // the scheme, and offers no Delete.
    TLoadColorTemplateDlg(settings::ColourScheme &scheme, const QString &settingsFolder, Prompt &prompt,
                          bool readOnly = false, QWidget *parent = nullptr);

    void accept() override;

private:
    QStringList templateNames() const;
    QStringList removeTemplate(int row) override;

    settings::ColourScheme &scheme_;
    QString settingsFolder_;
    bool readOnly_;
    settings::ColourTemplateList templates_;
};

} // namespace numora::options
