#include "database/widgets/edit_field_dialog.h"

#include "editors/widgets/multi_img_control.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace numora::database {

namespace {

// Kept for the run: the next editor of a kind opens with its last size, a memo with the
// last wrap choice.
QSize lastSizes[3];
bool wrapChoice = true;

QSize &lastSize(FieldEditorKind kind) { return lastSizes[int(kind)]; }

} // namespace

TEditFieldDlg::TEditFieldDlg(const QString &columnName, FieldEditorKind kind, QWidget *parent)
    : QDialog(parent), kind_(kind)
{
    setWindowTitle(QStringLiteral("Edit Field - ") + columnName);
    auto *layout = new QVBoxLayout(this);
    switch (kind) {
    case FieldEditorKind::Line:
        line_ = new QLineEdit(this);
        line_->setAccessibleName(columnName);
        layout->addWidget(line_);
        layout->addStretch();
        break;
    case FieldEditorKind::Memo:
        memo_ = new QPlainTextEdit(this);
        memo_->setAccessibleName(columnName);
        autoWrap_ = new QCheckBox(QStringLiteral("Auto-Wrap"), this);
        autoWrap_->setChecked(wrapChoice);
        applyWrap(wrapChoice);
        connect(autoWrap_, &QCheckBox::toggled, this, &TEditFieldDlg::applyWrap);
        layout->addWidget(memo_, 1);
        layout->addWidget(autoWrap_);
        break;
    case FieldEditorKind::Picture:
        picture_ = new editors::TDbMultiImgControl(this);
        layout->addWidget(picture_, 1);
        break;
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    if (lastSize(kind).isValid())
        resize(lastSize(kind));
    else
        resize(kind == FieldEditorKind::Line ? QSize(420, 110) : QSize(520, 400));
}

TEditFieldDlg::~TEditFieldDlg() { lastSize(kind_) = size(); }

// Wrapped text needs no horizontal scroll bar; the vertical one stays.
void TEditFieldDlg::applyWrap(bool wrap)
{
    wrapChoice = wrap;
    memo_->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    memo_->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void TEditFieldDlg::setText(const QString &text)
{
    if (line_)
        line_->setText(text);
    else if (memo_)
        memo_->setPlainText(text);
}

QString TEditFieldDlg::text() const
{
    if (line_)
        return line_->text();
    return memo_ ? memo_->toPlainText() : QString();
}

} // namespace numora::database
