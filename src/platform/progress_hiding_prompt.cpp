#include "platform/progress_hiding_prompt.h"

#include "platform/progress_window.h"

namespace numora::platform {

Button ProgressHidingPrompt::ask(const QString &text, MessageKind kind, Buttons buttons, int helpContext,
                                 const QString &detail)
{
    ProgressWindow::stepAsideForMessage();
    return shown_.ask(text, kind, buttons, helpContext, detail);
}

} // namespace numora::platform
