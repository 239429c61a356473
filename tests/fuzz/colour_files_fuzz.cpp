// color.lst (the scheme in use) and color_t.tml (the colour templates).

#include "fuzz_input.h"
#include "settings/colour_scheme.h"

using namespace numora::settings;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ColourScheme scheme;
    (void)scheme.load(numora::fuzz::writeInput(QStringLiteral("color.lst"), data, size));
    ColourTemplateList templates;
    templates.load(numora::fuzz::writeInput(QStringLiteral("color_t.tml"), data, size));
    return 0;
}
