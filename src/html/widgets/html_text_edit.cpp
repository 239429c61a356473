/*
 * A single-document plain-text editor for lines of mark-up, with a context menu that is rebuilt
 * each time it opens. contextMenuEvent calls makeMenu, which reads expanded_ to label the expand
 * entry and fills a tag submenu from htmlTags(); each tag entry calls insertTag at the caret.
 * Loading, saving and clearing send their questions and errors through prompt_. The larger window
 * shares this editor's QTextDocument, and expanded_ is a QPointer, so it turns null once that
 * dialog deletes itself on close.
 */
#include "html/widgets/html_text_edit.h"

#include "core/prompt.h"
#include "core/whole_file.h"
#include "html/page_part_writer.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMenu>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace numora::html {

namespace {
const QString kHtmlFilter = QStringLiteral("HTML Files (*.htm *.html)");
}

HtmlTextEdit::HtmlTextEdit(Prompt &prompt, QWidget *parent) : QPlainTextEdit(parent), prompt_(prompt)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setPlaceholderText(QStringLiteral("Right Click to insert HTML code"));
}

QStringList HtmlTextEdit::lines() const
{
    const QString text = toPlainText();
    // An empty text gives no lines rather than one empty line, which split alone would give; "a\n"
    // still gives two lines, "a" and "".
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void HtmlTextEdit::setLines(const QStringList &lines)
{
    // Joins with the same separator lines() splits on, so setLines(lines()) leaves the text
    // unchanged, and an empty list gives an empty text.
    setPlainText(lines.join(u'\n'));
}

std::unique_ptr<QMenu> HtmlTextEdit::makeMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->addAction(QStringLiteral("Load From File"), this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Load From File"),
                                                          QStringLiteral("*.htm"), kHtmlFilter);
        if (!file.isEmpty())
            loadFrom(file);
    });
    menu->addAction(QStringLiteral("Save To File"), this, [this] {
        const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Save To File"), QStringLiteral("*.htm"),
                                                          kHtmlFilter, nullptr, QFileDialog::DontConfirmOverwrite);
        if (!file.isEmpty())
            saveTo(file);
    });
    menu->addAction(QStringLiteral("Clear"), this, &HtmlTextEdit::clearAfterAsking);
    menu->addAction(QStringLiteral("Change Font"), this, [this] {
        bool chosen = false;
        const QFont font = QFontDialog::getFont(&chosen, this->font(), this);
        if (chosen)
            setFont(font);
    });
    // The label is fixed when the menu is built, which is why the menu is rebuilt for every
    // right-click.
    menu->addAction(expanded_ ? QStringLiteral("Close") : QStringLiteral("Expand"), this, &HtmlTextEdit::toggleExpanded);
    menu->addSeparator();
    addTagMenu(*menu);
    return menu;
}

void HtmlTextEdit::addTagMenu(QMenu &menu)
{
    QMenu *tags = menu.addMenu(QStringLiteral("HTML Tags:"));
    QMenu *group = nullptr;
    for (const HtmlTag &tag : htmlTags()) {
        // An entry with an empty group goes straight into the tag submenu; consecutive entries
        // with the same group share one submenu, and a group name that comes back after another
        // group gets a new submenu of its own.
        if (tag.group.isEmpty())
            group = tags;
        else if (!group || group->title() != tag.group)
            group = tags->addMenu(tag.group);
        group->addAction(tag.entry, this, [this, &tag] { insertTag(tag); });
    }
}

void HtmlTextEdit::insertTag(const HtmlTag &tag)
{
    QTextCursor cursor = textCursor();
    // True only when there is a selection and the caret sits at its start, i.e. it was made
    // leftwards; with no selection tagInsertion is told false.
    const bool caretAtStart = cursor.hasSelection() && cursor.position() == cursor.selectionStart();
    // insertText replaces the selection and leaves this copied cursor after the inserted text;
    // setTextCursor then moves the editor's own caret there.
    cursor.insertText(tagInsertion(tag, cursor.selection().toPlainText(), caretAtStart));
    setTextCursor(cursor);
}

void HtmlTextEdit::loadFrom(const QString &file)
{
    const std::optional<QStringList> read = readMarkupLines(file);
    if (!read) {
        // A file that cannot be read leaves the current text untouched.
        prompt_.inform(QString::fromLatin1(kFileNotOpenedMessage).arg(file), MessageKind::Error);
        return;
    }
    setLines(*read);
}

void HtmlTextEdit::saveTo(const QString &file)
{
    // An existing file is written over only after the user agrees; declining returns without a
    // message.
    if (QFileInfo::exists(file) && !prompt_.confirm(QString::fromLatin1(kFileExistsMessage)))
        return;
    // Writes the text as UTF-8 with one newline appended after the last line; a failed write
    // reports the file name and the failure.
    if (const FileWritten written = writeWholeFile(file, toPlainText().toUtf8() + '\n'); !written)
        prompt_.inform(QString::fromLatin1(kFileNotCreatedMessage).arg(file), MessageKind::Error, written.failure);
}

void HtmlTextEdit::clearAfterAsking()
{
    if (prompt_.confirm(QString::fromLatin1(kClearTextMessage)))
        clear();
}

void HtmlTextEdit::toggleExpanded()
{
    if (expanded_) {
        // WA_DeleteOnClose deletes the dialog on close, which nulls expanded_, so the next call
        // opens a new window.
        expanded_->close();
        return;
    }
    // Parented to the top-level window rather than to this editor.
    auto *window = new QDialog(this->window());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(expandedCaption_);
    auto *larger = new QPlainTextEdit(window);
    larger->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Both editors show one document, so the larger window's edits are the text's own.
    larger->setDocument(document());
    // The font is copied once; a later font change here does not reach an open larger window.
    larger->setFont(font());
    (new QVBoxLayout(window))->addWidget(larger);
    window->resize(760, 520);
    expanded_ = window;
    window->show();
}

void HtmlTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // exec blocks until the menu closes, and the temporary unique_ptr deletes the menu at the end
    // of this statement.
    makeMenu()->exec(event->globalPos());
}

} // namespace numora::html
