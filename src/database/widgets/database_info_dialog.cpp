#include "database/widgets/database_info_dialog.h"

#include "editors/paste_fitting.h"
#include "editors/utf8_width_validator.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace numora::database {

namespace {

// The longest beginning of `text` whose UTF-8 takes at most `maxBytes`.
QString fittingBytes(const QString &text, int maxBytes)
{
    return editors::fittingPart({}, 0, 0, text, [maxBytes](const QString &part) { return part.toUtf8().size() <= maxBytes; });
}

} // namespace

TDatabaseInfoDlg::TDatabaseInfoDlg(const DatabaseInformation &information, InformationLimits limits, QWidget *parent)
    : QDialog(parent), name_(new QLineEdit(information.name, this)),
      description_(new QPlainTextEdit(fittingBytes(information.description, limits.descriptionBytes), this)),
      fileName_(new QLineEdit(information.fileName.toUpper(), this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      descriptionBytes_(limits.descriptionBytes)
{
    if (limits.nameBytes > 0)
        name_->setValidator(new editors::Utf8WidthValidator(limits.nameBytes, name_));
    setWindowTitle(information.fileName.isEmpty() ? QStringLiteral("Create New Database")
                                                   : QStringLiteral("Edit Database Information"));
    fileName_->setReadOnly(true);
    fileName_->setToolTip(QStringLiteral("File Name As Created On Hard Disk (*.DBF, *.DBT, *.MDX)"));
    description_->setTabChangesFocus(true);
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Database Name:"), name_);
    form->addRow(QStringLiteral("Database Description:"), description_);
    form->addRow(QStringLiteral("Disk File Name:"), fileName_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons_);

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(description_, &QPlainTextEdit::textChanged, this, &TDatabaseInfoDlg::limitDescription);
    connect(name_, &QLineEdit::textChanged, this, &TDatabaseInfoDlg::enableOk);
    enableOk();
    resize(420, sizeHint().height());
}

// A plain text edit has no length limit of its own; what is typed or pasted past the
// limit is cut where it goes in.
void TDatabaseInfoDlg::limitDescription()
{
    const QString text = description_->toPlainText();
    if (text.toUtf8().size() <= descriptionBytes_)
        return;
    const QSignalBlocker blocker(description_);
    description_->setPlainText(fittingBytes(text, descriptionBytes_));
    description_->moveCursor(QTextCursor::End);
}

// A database without a name would be an empty line in the list.
void TDatabaseInfoDlg::enableOk()
{
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!name_->text().trimmed().isEmpty());
}

DatabaseInformation TDatabaseInfoDlg::information() const
{
    return {name_->text().trimmed(), description_->toPlainText(), fileName_->text()};
}

std::optional<DatabaseInformation> TDatabaseInfoDlg::edit(const DatabaseInformation &information, InformationLimits limits,
                                                          QWidget *parent)
{
    TDatabaseInfoDlg dialog(information, limits, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    DatabaseInformation entered = dialog.information();
    entered.fileName = information.fileName;
    return entered;
}

} // namespace numora::database
