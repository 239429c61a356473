#pragma once
// A prompt whose messages never sit under a Progress window. The Progress window stays
// on top of every other window, so a completion or failure message asked while its pass
// is still on screen would be hidden behind it, and a question could not be answered.
// This prompt steps every shown Progress window aside before it hands the message on;
// a pass that goes on after the answer brings its window back with its next report.
// The main window wraps the prompt it is given in one, so no command has to remember.

#include "core/prompt.h"

namespace numora::platform {

class ProgressHidingPrompt : public Prompt {
public:
    // `shown` must outlive this prompt.
    explicit ProgressHidingPrompt(Prompt &shown) : shown_(shown) {}

    Button ask(const QString &text, MessageKind kind, Buttons buttons, int helpContext = 0,
               const QString &detail = {}) override;

private:
    Prompt &shown_;
};

} // namespace numora::platform
