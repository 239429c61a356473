#pragma once
// What every fuzz target shares. Readers that only take a path get the input as a file in
// one folder per process, made once and reused, so a run spends its time in the reader and
// not on making folders. Targets catch only the errors a reader documents; anything else
// escapes and libFuzzer reports it as a crash.

#include "core/prompt.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace numora::fuzz {

QByteArray bytesOf(const uint8_t *data, size_t size);

// The folder the inputs are written to: in /dev/shm where there is one.
const QString &inputFolder();

// Writes the input as `fileName` in inputFolder() and returns its path.
QString writeInput(const QString &fileName, const uint8_t *data, size_t size);

// Answers every question with Cancel, as a user who reads nothing would.
class SilentPrompt : public Prompt {
public:
    Button ask(const QString &, MessageKind, Buttons, int, const QString &) override { return Button::Cancel; }
};

} // namespace numora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
