#include "editors/widgets/hand_off_edit.h"

#include "platform/message_box_prompt.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace numora::editors {

THandOffEdit::THandOffEdit(const QString &hint, const QString &buttonHint, bool keepReadable,
                           QWidget *parent)
    : TMyBtnEdit(parent), menu_(new QMenu(this)),
      ownPrompt_(std::make_unique<platform::MessageBoxPrompt>(this)), prompt_(ownPrompt_.get())
{
    setToolTip(hint);
    setButtonHint(buttonHint);
    setKeepReadable(keepReadable);
}

THandOffEdit::~THandOffEdit() = default;

QAction *THandOffEdit::command(const QString &caption, const std::function<void()> &run)
{
    auto *action = new QAction(caption, this);
    connect(action, &QAction::triggered, this, run);
    return action;
}

void THandOffEdit::buildMenu(const QList<QAction *> &commands, bool editingItems)
{
    menu_->addActions(commands);
    menu_->addSeparator();
    if (editingItems) {
        // The items change the text only while the field may be changed; QLineEdit's
        // own read-only flag does not stop a cut or a delete asked for by the program.
        auto changing = [this](const QString &caption, void (QLineEdit::*change)()) {
            QAction *item = menu_->addAction(caption, this, [this, change] {
                const QString before = text();
                if (!isFieldReadOnly())
                    (this->*change)();
                if (text() != before)
                    emit changedByUser();
            });
            changingItems_ << item;
            return item;
        };
        undo_ = changing(QStringLiteral("&Undo"), &QLineEdit::undo);
        changing(QStringLiteral("Cu&t"), &QLineEdit::cut);
        copy_ = menu_->addAction(QStringLiteral("&Copy"), this, &QLineEdit::copy);
        changing(QStringLiteral("&Paste"), &QLineEdit::paste);
        changing(QStringLiteral("Delete"), &QLineEdit::del);
        menu_->addSeparator();
    }
    menu_->addAction(QStringLiteral("Set Font..."), this, [this] { emit OnSetFont(menu_); });
    menu_->addAction(QStringLiteral("Set Color..."), this, [this] { emit OnSetColor(menu_); });
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("&Help"), this, [this] { emit helpRequested(helpContext_); });
}

void THandOffEdit::updateMenu()
{
    for (QAction *item : changingItems_)
        item->setEnabled(!isFieldReadOnly());
    if (undo_)
        undo_->setEnabled(undo_->isEnabled() && isUndoAvailable());
    if (copy_)
        copy_->setEnabled(hasSelectedText());
}

void THandOffEdit::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // A keep-readable field the form disabled opens no menu.
    if (!isFieldEnabled())
        return;
    updateMenu();
    menu_->exec(event->globalPos());
}

} // namespace numora::editors
