#pragma once
// "Load Color Template": picks one of the colour templates of color_t.tml and deletes
// templates on the way. The window works on its own copy of the list: OK takes the chosen
// template into the scheme and writes the list with its deletions, Cancel leaves both the
// scheme and the file as they were.

#include "settings/colour_scheme.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace numora {
class Prompt;
}

namespace numora::mainwin {

class TLoadColorTemplateDlg : public QDialog {
    Q_OBJECT
public:
    // `scheme` and `prompt` must outlive the window; color_t.tml is read from and written
    // to `settingsFolder`.
    TLoadColorTemplateDlg(settings::ColourScheme &scheme, const QString &settingsFolder, Prompt &prompt,
                          QWidget *parent = nullptr);

    QListWidget *names() const { return names_; }
    QPushButton *deleteButton() const { return delete_; }
    // Asks "Delete Selected Color Template?" and takes it off the window's list on Yes.
    void deleteSelected();

    void accept() override;

private:
    void listNames();

    settings::ColourScheme &scheme_;
    QString settingsFolder_;
    Prompt &prompt_;
    settings::ColourTemplateList templates_;
    QListWidget *names_;
    QPushButton *delete_;
};

} // namespace numora::mainwin
