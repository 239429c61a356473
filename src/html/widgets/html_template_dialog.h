#pragma once
// The HTML template window (THtmlDlg) of the wizard's "&Load" ("Load Template") and
// "&Save" ("Save Template"): the templates of htmls1.dat by name, the chosen one's name
// and description, "&Delete", "&Details" ("View Template Details") and "&OK". The list is
// written back only on "&OK"; the rules live in HtmlTemplateSession.

#include "html/html_templates.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace numora::html {

inline constexpr char kTemplatesNotWrittenMessage[] = "The HTML templates could not be written to %1!";

class THtmlDlg : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Load, Save };

    // `current` is the wizard's definition: loaded into or saved from on "&OK". `prompt`
    // and `current` must outlive the window.
    THtmlDlg(Mode mode, const QString &settingsFolder, HtmlReportDefinition &current, Prompt &prompt,
             QWidget *parent = nullptr);

    QListWidget *templateList() const { return names_; }
    QLineEdit *nameEdit() const { return name_; }
    QPlainTextEdit *descriptionEdit() const { return description_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *deleteButton() const { return delete_; }
    QPushButton *detailsButton() const { return details_; }

    // "&Details": the read-only window of the chosen template.
    std::unique_ptr<QDialog> makeDetailsWindow();

    void accept() override;

private:
    void showTemplates();
    void showChosen();
    void deleteChosen();

    Mode mode_;
    QString settingsFolder_;
    HtmlTemplateSession session_;
    HtmlReportDefinition &current_;
    Prompt &prompt_;
    QListWidget *names_;
    QLineEdit *name_;
    QPlainTextEdit *description_;
    QPushButton *ok_;
    QPushButton *delete_;
    QPushButton *details_;
};

} // namespace numora::html
