#pragma once
// A label printout as the status window runs it: the label printer on a page writer over
// the surface of its destination, as ReportRun does for reports.
//
// The caller asks confirmReady() first: a sheet that cannot print is refused there with
// a warning, before any page or file exists. The preview paints the outline of every
// label position over each spooled page with outlinePainter(); the pages themselves hold
// only what goes on paper, so the preview's Print replays them without outlines.

#include "reports/label_printer.h"
#include "reports/surface_run.h"

#include <QSizeF>

#include <functional>
#include <memory>

class QPainter;

namespace numora::reports {

class LabelRun : public SurfaceRun {
public:
    static std::unique_ptr<LabelRun> toPdf(LabelJob job, LabelSources sources, const QString &path);
    static std::unique_ptr<LabelRun> toSpool(LabelJob job, LabelSources sources);
    static std::unique_ptr<LabelRun> toPrinter(LabelJob job, LabelSources sources,
                                               std::unique_ptr<print::PrintSurface> printer);

    // False after the refusal's warning: print nothing. True, after the logo's warning
    // when the logo is left out: go on.
    [[nodiscard]] bool confirmReady(Prompt &prompt) const { return printer_.confirmReady(prompt); }

    // Paints the label outlines (in the definition's shape) over a page of `sheetInches`
    // painted at `dotsPerInch`; independent of this run's lifetime.
    using OutlinePainter =
        std::function<void(QPainter &painter, QSizeF sheetInches, double dotsPerInch)>;
    OutlinePainter outlinePainter() const;

private:
    LabelRun(LabelJob job, LabelSources sources, std::unique_ptr<print::PrintSurface> surface,
             bool toPrinter);

    print::PageSetup pageSetup() const override { return printer_.pageSetup(); }
    print::PrintResult print(print::PageWriter &writer, const print::RunControl &control) override
    {
        return printer_.print(writer, control);
    }

    LabelPrinter printer_;
};

} // namespace numora::reports
