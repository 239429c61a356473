#include "exchange/widgets/dialog_buttons.h"

#include "core/help_topics.h"
#include "platform/help_window.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace numora::exchange {

QDialogButtonBox *okCancelHelp(QDialog &dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                         | QDialogButtonBox::Help);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    const int context =
        dialog.windowTitle().contains(QStringLiteral("Export")) ? help::Export : help::Import;
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                     [&dialog, context] { platform::showHelp(&dialog, context); });
    return buttons;
}

} // namespace numora::exchange
