#pragma once
// TSelectFileDlg: a table name for the table export or import, with the tables of the
// EXPIMP folder to pick from (files ending ".DBF" in any letter case). OK returns the
// name as typed; the export and import themselves refuse anything but a plain name.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace numora::exchange {

class TSelectFileDlg : public QDialog {
    Q_OBJECT
public:
    // `folder`: the EXPIMP folder, made first when missing (a failure is ignored).
    TSelectFileDlg(const QString &caption, const QString &folder, QWidget *parent = nullptr);

    QString fileName() const;
    QLineEdit *nameEdit() const { return edit_; }
    QListWidget *fileList() const { return files_; }
    // Import only: "Add Imported Values To Lookup Lists", off at first.
    bool learnLookups() const;
    QCheckBox *learnBox() const { return learn_; }

    // The tables of `folder`, sorted, letter case ignored.
    static QStringList tableFiles(const QString &folder);

private:
    QLineEdit *edit_;
    QListWidget *files_;
    QCheckBox *learn_;
};

} // namespace numora::exchange
