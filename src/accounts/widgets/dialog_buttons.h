#pragma once
// What the account windows share: the OK, Cancel and Help row (the help window belongs
// to the dialog: one of the main window would take no input while the dialog is modal)
// and password boxes that show "*" for each character typed.

class QDialog;
class QDialogButtonBox;
class QLineEdit;

namespace numora::accounts {

QDialogButtonBox *addOkCancelHelp(QDialog &dialog, int helpContext);
void makePasswordBox(QLineEdit &box, int maxLength);

} // namespace numora::accounts
