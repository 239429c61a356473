#pragma once
// The buttons the export and import windows share: "&OK", Cancel and "&Help", whose
// page is the export's when the window's caption speaks of export, else the import's.

class QDialog;
class QDialogButtonBox;

namespace numora::exchange {

// Made for `dialog` (its caption set already) and wired to accept, reject and help; the
// caller places it.
QDialogButtonBox *okCancelHelp(QDialog &dialog);

} // namespace numora::exchange
