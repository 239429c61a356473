#include "collection/widgets/collection_buttons.h"

#include "core/help_topics.h"
#include "platform/help_window.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace numora::collection {

QDialogButtonBox *okCancelHelp(QDialog &dialog, bool withCancel)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help);
    if (withCancel)
        buttons->addButton(QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                     [&dialog] { platform::showHelp(&dialog, help::CollectionImport); });
    return buttons;
}

}  // namespace numora::collection
