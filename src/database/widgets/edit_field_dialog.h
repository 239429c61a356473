#pragma once
// "Edit Field - <column>": the Table Viewer's editor of one cell. A one-line edit for
// ordinary columns, a multi-line edit with "Auto-Wrap" for memos, the picture field for
// binary columns. It only shows and collects the value; the viewer stores it.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace numora::editors {
class TDbMultiImgControl;
}

namespace numora::database {

enum class FieldEditorKind { Line, Memo, Picture };

class TEditFieldDlg : public QDialog {
    Q_OBJECT
public:
    TEditFieldDlg(const QString &columnName, FieldEditorKind kind, QWidget *parent = nullptr);
    ~TEditFieldDlg() override;

    FieldEditorKind kind() const { return kind_; }
    void setText(const QString &text);
    QString text() const;
    // Only for a picture column.
    editors::TDbMultiImgControl *picture() const { return picture_; }
    QCheckBox *autoWrap() const { return autoWrap_; }
    QPlainTextEdit *memo() const { return memo_; }
    QLineEdit *line() const { return line_; }

private:
    void applyWrap(bool wrap);

    FieldEditorKind kind_;
    QLineEdit *line_ = nullptr;
    QPlainTextEdit *memo_ = nullptr;
    QCheckBox *autoWrap_ = nullptr;
    editors::TDbMultiImgControl *picture_ = nullptr;
};

} // namespace numora::database
