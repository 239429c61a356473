#include "collection/widgets/collection_report_dialog.h"

#include "collection/widgets/collection_buttons.h"
#include "core/whole_file.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace numora::collection {

TCollectionReportDlg::TCollectionReportDlg(const CollectionImportReport &report, Prompt &prompt, QWidget *parent)
    : QDialog(parent), prompt_(prompt), text_(new QPlainTextEdit(report.text())),
      save_(new QPushButton(QStringLiteral("&Save...")))
{
    setWindowTitle(QStringLiteral("Import Collection Report"));
    setModal(true);
    askFile = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save Report"), QString(),
                                            QStringLiteral("Text files (*.txt);;All files (*)"));
    };
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QDialogButtonBox *buttons = okCancelHelp(*this, false);
    buttons->addButton(save_, QDialogButtonBox::ActionRole);
    connect(save_, &QPushButton::clicked, this, &TCollectionReportDlg::save);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
    resize(560, 360);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

void TCollectionReportDlg::save()
{
    const QString path = askFile();
    if (path.isEmpty())
        return;
    QByteArray bytes = text_->toPlainText().toUtf8();
    bytes += '\n';
    if (const FileWritten written = writeWholeFile(path, bytes); !written)
        prompt_.inform(QStringLiteral("Could Not Save The Report!!!"), MessageKind::Error, written.failure);
}

}  // namespace numora::collection
