#pragma once
// The template selector at the right end of the record status line: a flat button whose
// caption names the record template new records start from ("Blank" for none). A left
// click offers "Blank" and every template; the right click's menu is the window's.

#include <QToolButton>

#include <functional>

class QMenu;

namespace numora::mainwin {

class RecordTemplates;

// Adds "Blank" and every template name to `menu`, each running `chosen` with its name.
// The names are read when the menu is built, so it shows other users' changes.
void addTemplateChoices(QMenu &menu, const RecordTemplates &templates,
                        const std::function<void(const QString &)> &chosen);

class TemplateSelector : public QToolButton {
    Q_OBJECT
public:
    explicit TemplateSelector(QWidget *parent = nullptr);

    // Set once the window has its templates; until then the click offers nothing.
    void setTemplates(const RecordTemplates *templates) { templates_ = templates; }
    // The template new records start from.
    QString chosen() const { return chosen_; }
    void choose(const QString &name);

    // The left click's menu as it opens now; the caller runs it.
    std::unique_ptr<QMenu> createMenu();

private:
    const RecordTemplates *templates_ = nullptr;
    QString chosen_;
};

} // namespace numora::mainwin
