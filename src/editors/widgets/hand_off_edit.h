#pragma once
// The base of the button edits that hand their text to another program (phone, e-mail,
// web address, attachment): the menu they share, whose first items are the edit's own
// commands and whose last ones raise the form's font, colour and help requests; the
// prompt their messages go to; and how they reach the desktop, injected for tests.

#include "core/program_start.h"
#include "core/prompt.h"
#include "editors/widgets/my_btn_edit.h"
#include "web/browser_hand_off.h"

#include <memory>

class QAction;
class QMenu;

namespace numora::editors {

class THandOffEdit : public TMyBtnEdit {
    Q_OBJECT
public:
    ~THandOffEdit() override;

    QMenu *menu() const { return menu_; }
    void setHelpContext(int context) { helpContext_ = context; }
    int helpContext() const { return helpContext_; }
    // Messages go here instead of message boxes (tests).
    void setPrompt(Prompt *prompt) { prompt_ = prompt; }
    void setUrlOpener(web::UrlOpener opener) { urlOpener_ = std::move(opener); }
    void setProgramStarter(ProgramStarter starter) { programStarter_ = std::move(starter); }

signals:
    void OnSetFont(QMenu *menu);
    void OnSetColor(QMenu *menu);
    void helpRequested(int context);

protected:
    // Which parts the menu holds below the edit's own commands.
    enum class MenuPart { EditingItems, FontColourHelp };

    THandOffEdit(const QString &hint, const QString &buttonHint, bool keepReadable,
                 QWidget *parent);

    // Builds the menu: `commands` first, then a line and the editing items (Undo, Cut,
    // Copy, Paste, Delete) when asked for, then Set Font, Set Color and Help.
    void buildMenu(const QList<QAction *> &commands, bool editingItems);
    // An action for the edit's own commands, owned by the edit.
    QAction *command(const QString &caption, const std::function<void()> &run);

    Prompt &prompt() const { return *prompt_; }
    const web::UrlOpener &urlOpener() const { return urlOpener_; }
    const ProgramStarter &programStarter() const { return programStarter_; }

    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void updateMenu();

    QMenu *menu_ = nullptr;
    QList<QAction *> changingItems_; // off while the field is read-only
    QAction *undo_ = nullptr, *copy_ = nullptr;
    int helpContext_ = 0;
    std::unique_ptr<Prompt> ownPrompt_;
    Prompt *prompt_;
    web::UrlOpener urlOpener_ = web::desktopUrlOpener();
    ProgramStarter programStarter_ = detachedProgramStarter();
};

} // namespace numora::editors
