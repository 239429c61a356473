#pragma once
// The window every "Load ... Template" command opens: a list of template names with OK,
// Cancel, Delete and Help. What a deletion does to the stored list, and what OK takes,
// belongs to the kind of template; the window only asks before a deletion and keeps the
// selection on the neighbour of the name that went.

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace numora {
class Prompt;
}

namespace numora::platform {

struct TemplatePickerText {
    QString title;
    QString caption;        // the label above the list
    QString deleteQuestion; // asked before a name is deleted
    int helpContext = 0;
};

class TemplatePickerDialog : public QDialog {
    Q_OBJECT
public:
    QListWidget *names() const { return names_; }
    QPushButton *deleteButton() const { return delete_; }
    // Asks the delete question and, on Yes, has the selected template removed.
    void deleteSelected();

protected:
    TemplatePickerDialog(const TemplatePickerText &text, Prompt &prompt, QWidget *parent);

    // Shows `names`, the first one selected.
    void showNames(const QStringList &names);
    // Removes the template at `row` wherever the kind keeps it; the names shown afterwards.
    virtual QStringList removeTemplate(int row) = 0;

    Prompt &prompt_;

private:
    QString deleteQuestion_;
    QListWidget *names_;
    QPushButton *delete_;
};

} // namespace numora::platform
