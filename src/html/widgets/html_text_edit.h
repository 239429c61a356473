#pragma once
// The text of a page header or footer in "Define Attributes": lines of the user's own
// mark-up, with a right-click menu that loads and saves them, clears them, changes the
// font they are shown in, edits them in a larger window, and inserts tags from "HTML
// Tags:". Tags go in at the caret directly: the clipboard belongs to the user and keeps
// what they put there.

#include "html/attribute_rules.h"

#include <QPlainTextEdit>
#include <QPointer>

class QDialog;
class QMenu;

namespace numora {
class Prompt;
}

namespace numora::html {

inline constexpr char kFileExistsMessage[] = "File Exists! Overwrite?";
inline constexpr char kClearTextMessage[] = "Are you sure you want to Clear all text?";

class HtmlTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    // `expandedCaption` titles the larger window ("Expanded Header", "Expanded Footer").
    HtmlTextEdit(Prompt &prompt, QWidget *parent = nullptr);

    void setExpandedCaption(const QString &caption) { expandedCaption_ = caption; }
    QStringList lines() const;
    void setLines(const QStringList &lines);

    // The right-click menu as it would open now.
    std::unique_ptr<QMenu> makeMenu();
    void insertTag(const HtmlTag &tag);
    void loadFrom(const QString &file);
    void saveTo(const QString &file);
    void clearAfterAsking();
    // "Expand" while the larger window is closed, "Close" while it is open.
    void toggleExpanded();
    QDialog *expandedWindow() const { return expanded_; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void addTagMenu(QMenu &menu);

    Prompt &prompt_;
    QString expandedCaption_;
    QPointer<QDialog> expanded_;
};

} // namespace numora::html
