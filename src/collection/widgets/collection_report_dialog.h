#pragma once
// TCollectionReportDlg: what a collection import did, line by line, with "&Save..." to
// keep the report (the refused records and their reasons above all) as a text file.

#include "collection/collection_import.h"
#include "core/prompt.h"

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace numora::collection {

class TCollectionReportDlg : public QDialog {
    Q_OBJECT
public:
    TCollectionReportDlg(const CollectionImportReport &report, Prompt &prompt, QWidget *parent = nullptr);

    // The file to save the report in; empty when the user cancelled. The system's file
    // dialog unless a test puts its own answer here.
    std::function<QString()> askFile;

    QPlainTextEdit *textView() const { return text_; }
    QPushButton *saveButton() const { return save_; }

private:
    void save();

    Prompt &prompt_;
    QPlainTextEdit *text_;
    QPushButton *save_;
};

}  // namespace numora::collection
