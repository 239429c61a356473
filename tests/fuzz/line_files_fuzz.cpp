// The settings files of lines: labels.dat (field names), date.dat (date formats) and
// hints.txt, whose tips are picked by number from the lines.

#include "fuzz_input.h"
#include "mainwin/tip_browser.h"
#include "settings/date_formats.h"
#include "settings/field_names.h"

using namespace numora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    settings::FieldNameList names;
    (void)names.readFrom(fuzz::writeInput(QStringLiteral("labels.dat"), data, size));
    (void)names.columnOf(QStringLiteral("Country"));

    (void)fuzz::writeInput(QString::fromLatin1(settings::kDateFormatsFile), data, size);
    settings::DateFormatList formats;
    formats.load(fuzz::inputFolder());
    formats.fillIfEmpty(3);

    fuzz::SilentPrompt prompt;
    mainwin::TipBrowser tips(fuzz::writeInput(QString::fromLatin1(mainwin::kHintsFile), data, size), prompt,
                             [](int count) { return count; });
    tips.open();
    tips.previous();
    tips.next();
    return 0;
}
