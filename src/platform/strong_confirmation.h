#pragma once
// The confirmation an operation that cannot be undone asks for: the user has to type
// "YES" between the operation's line and its warning. What was typed is handed back and
// judged by the caller, since record deletion wants the exact text while the
// maintenance and database operations take it in any letter case.

#include <QDialog>

#include <optional>

class QLineEdit;

namespace numora::platform {

struct StrongConfirmationText {
    QString caption;       // "Confirm Action" or "Confirm"
    QString operationLine; // "If you want to ... please"
    QString warningLine;   // shown in red under the box
    bool upperCase = false; // the box turns what is typed into capitals
};

class StrongConfirmation : public QDialog {
    Q_OBJECT
public:
    explicit StrongConfirmation(const StrongConfirmationText &text, QWidget *parent = nullptr);

    QLineEdit *entry() const { return entry_; }
    // Shows the dialog modally: the text typed on OK, nothing on Cancel.
    static std::optional<QString> ask(const StrongConfirmationText &text, QWidget *parent);
    // True only when OK was pressed with "YES" in the box.
    static bool confirmed(const StrongConfirmationText &text, QWidget *parent);

private:
    QLineEdit *entry_;
};

// TDeleteDlg1: record deletion's confirmation, taken literally.
StrongConfirmationText recordDeletionConfirmation();

} // namespace numora::platform
