/*
 * Builds the template window over an HtmlTemplateSession read from the settings folder. The list
 * shows the session's templates by name, and choosing a row fills the name and description.
 * "&Delete" removes a template from the session straight away. In Load mode both fields are
 * read-only and "&OK" needs a chosen row, while in Save mode they are typed in. "&OK" loads the
 * chosen template into the wizard's definition or saves the definition under the typed name, then
 * commits the session to disk and closes.
 */
#include "html/widgets/html_template_dialog.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace numora::html {

THtmlDlg::THtmlDlg(Mode mode, const QString &settingsFolder, HtmlReportDefinition &current, Prompt &prompt,
                   QWidget *parent)
    : QDialog(parent), mode_(mode), settingsFolder_(settingsFolder), session_(settingsFolder), current_(current),
      prompt_(prompt)
{
    setWindowTitle(mode == Mode::Load ? QStringLiteral("Load Template") : QStringLiteral("Save Template"));
    names_ = new QListWidget;
    name_ = new QLineEdit;
    description_ = new QPlainTextEdit;
    if (mode == Mode::Load) {
        name_->setReadOnly(true);
        // Paints the name edit's base with the window colour so the read-only name reads as not
        // editable.
        QPalette grey = name_->palette();
        grey.setColor(QPalette::Base, grey.color(QPalette::Window));
        name_->setPalette(grey);
        description_->setReadOnly(true);
    }
    ok_ = new QPushButton(QStringLiteral("&OK"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"));
    delete_ = new QPushButton(QStringLiteral("&Delete"));
    details_ = new QPushButton(QStringLiteral("&Details"));
    ok_->setDefault(true);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Existing Templates:")));
    left->addWidget(names_);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Template Name:")));
    right->addWidget(name_);
    right->addWidget(new QLabel(QStringLiteral("Template Description:")));
    right->addWidget(description_);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {ok_, cancel, delete_, details_})
        buttons->addWidget(button);
    buttons->addStretch();
    auto *columns = new QHBoxLayout(this);
    columns->addLayout(left, 1);
    columns->addLayout(right, 2);
    columns->addLayout(buttons);
    resize(620, 320);

    connect(names_, &QListWidget::currentRowChanged, this, &THtmlDlg::showChosen);
    connect(ok_, &QPushButton::clicked, this, &THtmlDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &THtmlDlg::reject);
    connect(delete_, &QPushButton::clicked, this, &THtmlDlg::deleteChosen);
    // The details window exists only for this exec() and is deleted by the unique_ptr when it
    // returns; with no row chosen nothing opens.
    connect(details_, &QPushButton::clicked, this, [this] {
        if (std::unique_ptr<QDialog> details = makeDetailsWindow())
            details->exec();
    });
    showTemplates();
}

void THtmlDlg::showTemplates()
{
    names_->clear();
    for (int position = 0; position < session_.templates().count(); ++position)
        names_->addItem(session_.templates().at(position).name);
    // Selecting row 0 already redraws through currentRowChanged, but the explicit call below is
    // still needed for an empty list so the buttons get disabled.
    if (names_->count() > 0)
        names_->setCurrentRow(0);
    showChosen();
}

void THtmlDlg::showChosen()
{
    const int row = names_->currentRow();
    const bool chosen = row >= 0;
    delete_->setEnabled(chosen);
    details_->setEnabled(chosen);
    // In Save mode "&OK" stays enabled without a choice because the name is typed rather than
    // picked.
    if (mode_ == Mode::Load)
        ok_->setEnabled(chosen);
    // With no row the name and description keep whatever text they last had.
    if (!chosen)
        return;
    const HtmlReportDefinition &chosenTemplate = session_.templates().at(row);
    name_->setText(chosenTemplate.name);
    description_->setPlainText(chosenTemplate.description.join(u'\n'));
}

void THtmlDlg::deleteChosen()
{
    const int row = names_->currentRow();
    // The session decides with the prompt, and on false the list row stays as it is.
    if (row < 0 || !session_.remove(row, prompt_))
        return;
    // takeItem gives up the item, so it must be deleted here; the row that takes its place is
    // redrawn next.
    delete names_->takeItem(row);
    showChosen();
}

std::unique_ptr<QDialog> THtmlDlg::makeDetailsWindow()
{
    const int row = names_->currentRow();
    if (row < 0)
        return nullptr;
    auto window = std::make_unique<QDialog>(this);
    window->setWindowTitle(QStringLiteral("View Template Details"));
    auto *text = new QPlainTextEdit(templateDetails(session_.templates().at(row)).join(u'\n'));
    text->setReadOnly(true);
    auto *close = new QPushButton(QStringLiteral("&Close"));
    connect(close, &QPushButton::clicked, window.get(), &QDialog::accept);
    auto *layout = new QVBoxLayout(window.get());
    layout->addWidget(text);
    layout->addWidget(close, 0, Qt::AlignRight);
    window->resize(460, 420);
    return window;
}

void THtmlDlg::accept()
{
    if (mode_ == Mode::Load) {
        // A failed load keeps the window open with the definition left to the session.
        if (!session_.loadInto(names_->currentRow(), current_))
            return;
    } else {
        const QString description = description_->toPlainText();
        if (!session_.saveAs(name_->text(),
                             description.isEmpty() ? QStringList() : description.split(u'\n'), current_, prompt_))
            return;
    }
    // A failed write only informs; the window still accepts, so the loaded or saved change stands
    // in memory.
    if (!session_.commit())
        prompt_.inform(QString::fromLatin1(kTemplatesNotWrittenMessage)
                           .arg(QDir(settingsFolder_).filePath(QString::fromLatin1(kHtmlTemplatesFile))),
                       MessageKind::Error);
    QDialog::accept();
}

} // namespace numora::html
