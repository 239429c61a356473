#pragma once
// The Options window's supervisor pages, kept in the program-wide options: "Security"
// (whether a password is asked, the access every user has to the public files, the data
// root) and "Users" (one user or many, and the user accounts). In a 1-user system there
// are no accounts to grant access, so the public files are open for reading and writing.

#include "settings/program_options.h"

#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;

namespace numora::options {

class ChoiceGroup;

class SecurityOptionsPage : public QWidget {
    Q_OBJECT
public:
    // `dataRoot` is the data root as an absolute path.
    SecurityOptionsPage(const settings::ProgramOptions &options, const QString &dataRoot, QWidget *parent = nullptr);

    // Stores the password mode and the public files access; the data root goes through
    // its own question when the window closes.
    void store(settings::ProgramOptions &options) const;
    QString dataRootText() const;
    // The user chose a 1-user system (the access is "Read and Write" and not chosen) or
    // a multi-user one (the access shown at the window's opening comes back).
    void setPublicAccessFixed(bool fixed);
    // The window opens on a 1-user system: it shows the access that applies, "Read and
    // Write", greyed, while the stored choice stays as it is unless someone changes it.
    void showSingleUserAccess();

    ChoiceGroup *password() const { return password_; }
    ChoiceGroup *publicFilesAccess() const { return publicFilesAccess_; }
    QLineEdit *dataRoot() const { return dataRoot_; }

private:
    ChoiceGroup *password_;
    ChoiceGroup *publicFilesAccess_;
    QLineEdit *dataRoot_;
    std::optional<settings::PublicFilesAccess> keptAccess_; // stored, while another one shows
};

class UsersOptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit UsersOptionsPage(const settings::ProgramOptions &options, QWidget *parent = nullptr);

    void store(settings::ProgramOptions &options) const;
    bool singleUser() const;

    ChoiceGroup *usersCount() const { return usersCount_; }
    QPushButton *userAccounts() const { return userAccounts_; }

signals:
    void singleUserChosen(bool singleUser);
    void userAccountsRequested();

private:
    ChoiceGroup *usersCount_;
    QPushButton *userAccounts_;
};

} // namespace numora::options
