#include "editors/widgets/multi_media_edit.h"

#include "core/help_topics.h"
#include "editors/attachment_rules.h"
#include "editors/widgets/attachment_dialog.h"

#include <QKeyEvent>

namespace numora::editors {

TMultiMediaEdit::TMultiMediaEdit(QWidget *parent)
    : THandOffEdit(QStringLiteral("Attachment Field - see help for more information"),
                   QStringLiteral("Click Here To Set/Run the Attachment"), true, parent)
{
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setHelpContext(help::AttachmentField);
    buildMenu({command(QStringLiteral("Clear"), [this] { takePath({}); }),
               command(QStringLiteral("Set/Run"), [this] { openAttachmentWindow(); })},
              false);
}

void TMultiMediaEdit::setPath(const QString &path)
{
    path_ = path;
    setText(attachmentFileName(path));
    setCursorPosition(0);
}

void TMultiMediaEdit::takePath(const QString &path)
{
    if (isFieldReadOnly() || path == path_)
        return;
    if (pathLimit_ > 0 && path.toUtf8().size() > pathLimit_) {
        prompt().inform(QStringLiteral("The file's path is too long for this field!\r"
                                       "Move the file to a folder with a shorter path."),
                        MessageKind::Error, path);
        return;
    }
    setPath(path);
    emit changedByUser();
}

void TMultiMediaEdit::openAttachmentWindow()
{
    TAttachmentDlg window(settingsFolder_(), path_, prompt(), programStarter(), this);
    if (window.exec() == QDialog::Accepted)
        takePath(window.attachedFile());
}

void TMultiMediaEdit::keyPressEvent(QKeyEvent *event)
{
    // Moving about and copying the name work; every key that would change the text goes
    // on to the form unused.
    static const QList<int> moves{Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
    if (moves.contains(event->key()) || event->matches(QKeySequence::Copy) ||
        event->matches(QKeySequence::SelectAll) || isButtonKey(event))
        THandOffEdit::keyPressEvent(event);
    else
        event->ignore();
}

} // namespace numora::editors
