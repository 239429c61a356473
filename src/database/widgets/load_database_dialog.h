#pragma once
// "Load Database": the databases of the public folder or the user's own, with Edit, New,
// Delete, Load and Cancel. The rules are DatabaseChoice's; this window shows its list and
// forwards the buttons. Closed with "&Load", chosen() names the database to open.

#include "database/database_choice.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace numora::database {

class TLoadDatabaseDlg : public QDialog {
    Q_OBJECT
public:
    // `securityCheck` asks for the password before a delete; true when it may go on.
    TLoadDatabaseDlg(DatabaseChoice &choice, std::function<bool()> securityCheck, QWidget *parent = nullptr);

    std::optional<DatabaseLocation> chosen() const { return chosen_; }

    QRadioButton *privateButton() const { return private_; }
    QRadioButton *publicButton() const { return public_; }
    QListWidget *list() const { return list_; }
    QLabel *realFileName() const { return realFileName_; }
    QPushButton *editButton() const { return edit_; }
    QPushButton *newButton() const { return new_; }
    QPushButton *deleteButton() const { return delete_; }
    QPushButton *loadButton() const { return load_; }

    void done(int result) override;

private:
    void showType(DatabaseType type);
    void fillList(int selected);
    void enableButtons();
    void showRealFileName();
    void editEntry();
    void newEntry();
    void deleteEntry();
    void loadEntry();

    DatabaseChoice &choice_;
    std::function<bool()> securityCheck_;
    std::optional<DatabaseLocation> chosen_;
    QRadioButton *private_;
    QRadioButton *public_;
    QListWidget *list_;
    QLabel *realFileName_;
    QPushButton *edit_;
    QPushButton *new_;
    QPushButton *delete_;
    QPushButton *load_;
    QPushButton *cancel_;
};

} // namespace numora::database
