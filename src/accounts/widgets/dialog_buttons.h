#pragma once
// The OK, Cancel and Help row the account windows share. The help window belongs to the
// dialog: one of the main window would take no input while the dialog is modal.

class QDialog;
class QDialogButtonBox;

namespace numora::accounts {

QDialogButtonBox *addOkCancelHelp(QDialog &dialog, int helpContext);

} // namespace numora::accounts
