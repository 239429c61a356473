#pragma once
// The buttons both import windows end with: "&OK", Cancel (on the mapping window) and
// "&Help", which opens the page on bringing a collection over.

class QDialog;
class QDialogButtonBox;

namespace numora::collection {

QDialogButtonBox *okCancelHelp(QDialog &dialog, bool withCancel = true);

}  // namespace numora::collection
