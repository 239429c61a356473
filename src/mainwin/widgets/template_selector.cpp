#include "mainwin/widgets/template_selector.h"

#include "mainwin/record_templates.h"

#include <QMenu>

namespace numora::mainwin {

namespace {

// Where the left click's menu opens, from the selector's top-left corner.
constexpr QPoint kMenuOffset(10, 10);

// A name is the user's text: an "&" in it is a character, not the mark of a shortcut key.
QString templateCaption(const QString &name)
{
    return QString(name).replace(u'&', QStringLiteral("&&"));
}

} // namespace

void addTemplateChoices(QMenu &menu, const RecordTemplates &templates,
                        const std::function<void(const QString &)> &chosen)
{
    QStringList names{kBlankTemplate};
    names << templates.names();
    for (const QString &name : names)
        menu.addAction(templateCaption(name), &menu, [chosen, name] { chosen(name); });
}

TemplateSelector::TemplateSelector(QWidget *parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("templateSelector"));
    setAutoRaise(true);
    choose(kBlankTemplate);
    setToolTip(QStringLiteral("Left Click - Select New Record Template; Right Click - Popup Menu"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QToolButton::clicked, this,
            [this] { createMenu()->exec(mapToGlobal(kMenuOffset)); });
}

std::unique_ptr<QMenu> TemplateSelector::createMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->addAction(QStringLiteral("Templates For Adding New Records:"))->setEnabled(false);
    if (templates_)
        addTemplateChoices(*menu, *templates_, [this](const QString &name) { choose(name); });
    return menu;
}

void TemplateSelector::choose(const QString &name)
{
    chosen_ = name;
    setText(templateCaption(name));
}

} // namespace numora::mainwin
