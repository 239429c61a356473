#pragma once
// TLogForm, the "Maintenance Log" window: the activity log's entries in file order, one
// read-only row each (Date, Time, Database File, Description), several selectable.
// "&Delete" removes the selected rows and "&Clear" all of them, each after asking; the
// log itself rewrites log.dat, so the window only shows and asks.

#include <QDialog>
#include <QList>

class QPushButton;
class QTableWidget;

namespace numora {
class Prompt;
}

namespace numora::database {
class ActivityLog;
}

namespace numora::maintenance {

class TLogForm : public QDialog {
    Q_OBJECT
public:
    // Both must outlive the window.
    TLogForm(database::ActivityLog &log, Prompt &prompt, QWidget *parent = nullptr);

    QTableWidget *grid() const { return grid_; }
    QPushButton *deleteButton() const { return delete_; }
    QPushButton *clearButton() const { return clear_; }
    QPushButton *okButton() const { return ok_; }

    // Shows the log's entries as they are now.
    void showEntries();

private:
    QList<int> selectedRows() const;
    void deleteSelected();
    void clearAll();

    database::ActivityLog &log_;
    Prompt &prompt_;
    QTableWidget *grid_;
    QPushButton *delete_;
    QPushButton *clear_;
    QPushButton *ok_;
};

} // namespace numora::maintenance
