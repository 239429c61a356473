// Report and label definitions: the current one (rep.dat) and the template lists
// (report.dat, label.dat).

#include "fuzz_input.h"
#include "reports/label_definition.h"
#include "reports/report_definition.h"

using namespace numora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)fuzz::writeInput(QString::fromLatin1(reports::kCurrentReportFile), data, size);
    (void)fuzz::writeInput(QString::fromLatin1(reports::kReportTemplatesFile), data, size);
    (void)fuzz::writeInput(QString::fromLatin1(reports::kLabelTemplatesFile), data, size);
    reports::ReportDefinition report;
    report.loadCurrent(fuzz::inputFolder());
    reports::ReportTemplateList reportTemplates;
    (void)reportTemplates.load(fuzz::inputFolder());
    reports::LabelDefinitionList labelTemplates;
    (void)labelTemplates.load(fuzz::inputFolder());
    return 0;
}
