#include "platform/strong_confirmation.h"

#include "platform/painted_face.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace numora::platform {

StrongConfirmation::StrongConfirmation(const StrongConfirmationText &text, QWidget *parent)
    : QDialog(parent), entry_(new QLineEdit(this))
{
    setWindowTitle(text.caption);
    entry_->setMaxLength(3);
    if (text.upperCase)
        connect(entry_, &QLineEdit::textEdited, this, [this](const QString &typed) {
            const int cursor = entry_->cursorPosition();
            entry_->setText(typed.toUpper());
            entry_->setCursorPosition(cursor);
        });
    auto *warning = new QLabel(text.warningLine, this);
    // Red as far as the desktop's face lets it be read.
    platform::paintFace(warning, palette().color(QPalette::Window), Qt::red);
    QFont bold = warning->font();
    bold.setBold(true);
    warning->setFont(bold);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(text.operationLine, this));
    auto *entryLabel = new QLabel(QStringLiteral("type in 'YES':"), this);
    entryLabel->setBuddy(entry_);
    layout->addWidget(entryLabel);
    layout->addWidget(entry_);
    layout->addWidget(warning);
    layout->addWidget(buttons);
}

std::optional<QString> StrongConfirmation::ask(const StrongConfirmationText &text, QWidget *parent)
{
    StrongConfirmation dialog(text, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.entry()->text();
}

bool StrongConfirmation::confirmed(const StrongConfirmationText &text, QWidget *parent)
{
    return ask(text, parent) == QStringLiteral("YES");
}

StrongConfirmationText recordDeletionConfirmation()
{
    return {.caption = QStringLiteral("Confirm Action"),
            .operationLine = QStringLiteral("If you want to Delete the selected Record please"),
            .warningLine = QStringLiteral("WARNING! Record Deletion cannot be Undone!"),
            .upperCase = false};
}

} // namespace numora::platform
