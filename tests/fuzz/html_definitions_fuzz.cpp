// HTML report definitions with their page definitions: the current one (html1.dat) and
// the template list (htmls1.dat).

#include "fuzz_input.h"
#include "html/html_definition.h"
#include "html/html_templates.h"

using namespace numora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)fuzz::writeInput(QString::fromLatin1(html::kCurrentHtmlFile), data, size);
    (void)fuzz::writeInput(QString::fromLatin1(html::kHtmlTemplatesFile), data, size);
    html::HtmlReportDefinition current;
    (void)current.loadCurrent(fuzz::inputFolder());
    html::HtmlTemplateList templates;
    (void)templates.load(fuzz::inputFolder());
    return 0;
}
