#pragma once
// The load window of the report and label templates ("Load Report Template" with
// "Report Templates:", "Load Label Template" with "Label Templates:"): the template
// names, "&Delete" after "Delete Selected Item?", and "&OK". Deletions only count when
// the window is closed with "&OK"; what it decided comes back as a TemplateChoice for
// the caller to write and apply.

#include "reports/template_choice.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QListWidget;
class QPushButton;

namespace numora {
class Prompt;
}

namespace numora::reports {

class TLoadTemplateDlg : public QDialog {
    Q_OBJECT
public:
    // `prompt` must outlive the window.
    TLoadTemplateDlg(const QString &caption, const QString &listLabel, const QStringList &names,
                     Prompt &prompt, QWidget *parent = nullptr);

    TemplateChoice choice() const;
    QListWidget *names() const { return names_; }
    QPushButton *deleteButton() const { return delete_; }
    QPushButton *okButton() const { return ok_; }

    // Runs the window modally: its choice on "&OK", nothing otherwise.
    static std::optional<TemplateChoice> ask(QWidget *parent, const QString &caption,
                                             const QString &listLabel, const QStringList &names,
                                             Prompt &prompt);

private:
    void deleteSelected();

    Prompt &prompt_;
    std::vector<int> kept_; // positions of the names still listed
    QListWidget *names_;
    QPushButton *delete_;
    QPushButton *ok_;
};

} // namespace numora::reports
