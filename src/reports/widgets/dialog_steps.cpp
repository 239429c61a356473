#include "reports/widgets/dialog_steps.h"

#include "platform/help_window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>

namespace numora::reports {

void showStep(QStackedWidget *pages, QAbstractButton *previous, QAbstractButton *next, int page)
{
    const int last = pages->count() - 1;
    page = std::clamp(page, 0, last);
    pages->setCurrentIndex(page);
    previous->setVisible(page > 0);
    next->setVisible(page < last);
    if (page == 0)
        next->setFocus();
    else if (page == last)
        previous->setFocus();
}

void check(QButtonGroup *group, int code)
{
    if (QAbstractButton *button = group->button(code))
        button->setChecked(true);
}

QPushButton *makeHelpButton(QWidget *dialog, int context)
{
    auto *help = new QPushButton(QStringLiteral("&Help"), dialog);
    help->setAutoDefault(false);
    QObject::connect(help, &QPushButton::clicked, dialog,
                     [dialog, context] { platform::showHelp(dialog, context); });
    return help;
}

} // namespace numora::reports
