#pragma once
// TSortDlg, "Sort Options": the primary and the optional secondary sort field of the
// record list, each ascending or descending. The main window opens it from the Sort
// command and the sort bar and applies what it returns; the rules that tie the controls
// together are coupleSortChoice() and run after every change.

#include "database/sort_keys.h"
#include "mainwin/list_header_model.h"
#include "mainwin/sort_choice.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QGroupBox;
class QRadioButton;

namespace numora::search {

class TSortDlg : public QDialog {
    Q_OBJECT
public:
    // `fields` are the record fields in field-number order with their current labels;
    // the dialog opens on `current`.
    TSortDlg(const QList<mainwin::ListField> &fields, const database::SortDescriptor &current,
             QWidget *parent = nullptr);

    // What the controls show: column 0 for "Entry Order" and "NONE".
    database::SortDescriptor chosen() const;

    QComboBox *primaryField() const { return primaryField_; }
    QComboBox *secondaryField() const { return secondaryField_; }
    QGroupBox *primaryOrder() const { return primaryOrder_; }
    QGroupBox *secondaryOrder() const { return secondaryOrder_; }

    // Runs the dialog modally: the chosen sort on "&OK", nothing on "&Cancel".
    static std::optional<database::SortDescriptor> ask(
        QWidget *parent, const QList<mainwin::ListField> &fields, const database::SortDescriptor &current);

private:
    QComboBox *makeFieldList(const QString &none, const QString &objectName);
    QGroupBox *makeOrderBox(const QString &objectName);
    void couple();
    void showChoice(const mainwin::SortChoice &choice);
    QRadioButton *primaryDescending() const { return descendingChoice(primaryOrder_); }
    static QRadioButton *descendingChoice(const QGroupBox *order);
    static void setDescending(QGroupBox *order, bool descending);

    QList<mainwin::ListField> fields_;
    QComboBox *primaryField_;
    QGroupBox *primaryOrder_;
    QComboBox *secondaryField_;
    QGroupBox *secondaryOrder_;
};

} // namespace numora::search
