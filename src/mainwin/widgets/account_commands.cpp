#include "mainwin/widgets/main_window.h"

namespace numora::mainwin {

bool TForm1::securityCheck() { return true; }

void TForm1::openUserAccounts() {}

} // namespace numora::mainwin
