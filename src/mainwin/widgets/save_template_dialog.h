#pragma once
// "Save Record As Template": the name to store the shown record under (a new one or an
// existing template to overwrite), the existing templates (a double click takes one's name
// and its date marks; "&Delete" deletes one), and one box per date field of the record
// whose template value is to stand for the day the template is used. The window stores
// the record once the dialog is accepted.

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace numora {
class Prompt;
}

namespace numora::mainwin {

class RecordTemplates;

// A date field of the record: its column and the label its box shows.
struct DateFieldChoice {
    int column = 0;
    QString label;
};

class SaveRecordTemplateDialog : public QDialog {
    Q_OBJECT
public:
    // Both must outlive the dialog.
    SaveRecordTemplateDialog(RecordTemplates &templates, Prompt &prompt,
                             const QList<DateFieldChoice> &dateFields, QWidget *parent = nullptr);

    QString templateName() const;
    // The columns of the ticked boxes.
    QList<int> todayColumns() const;

    QLineEdit *nameEdit() const { return name_; }
    QListWidget *templateList() const { return list_; }
    QPushButton *deleteButton() const { return delete_; }
    const QList<QCheckBox *> &dateBoxes() const { return dateBoxes_; }

    // OK: refuses an empty name and "Blank" and stays open.
    void accept() override;
    // Asks, then deletes the selected template.
    void deleteSelected();
    // Takes the template's name and ticks the boxes of its marked dates.
    void takeTemplate(const QListWidgetItem *item);

private:
    QGroupBox *createDateGroup(const QList<DateFieldChoice> &dateFields);
    void listTemplates();

    RecordTemplates &templates_;
    Prompt &prompt_;
    QLineEdit *name_;
    QListWidget *list_;
    QPushButton *delete_;
    QList<QCheckBox *> dateBoxes_;
    QList<int> dateColumns_;
};

} // namespace numora::mainwin
