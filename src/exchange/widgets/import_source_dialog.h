#pragma once
// TImportSourceDlg: which kind of file an export writes or an import reads. Export shows
// it as "Export Target" with "Export To:", import as "Import Source" with "Import From:".

#include <QDialog>

class QRadioButton;

namespace numora::exchange {

enum class FileKind { Text = 0, Table = 1 };

class TImportSourceDlg : public QDialog {
    Q_OBJECT
public:
    TImportSourceDlg(const QString &caption, const QString &radioCaption, QWidget *parent = nullptr);

    FileKind kind() const;
    QRadioButton *textButton() const { return text_; }
    QRadioButton *tableButton() const { return table_; }

private:
    QRadioButton *text_;
    QRadioButton *table_;
};

} // namespace numora::exchange
