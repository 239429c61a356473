#include "reports/spool_replay.h"

#include "core/event_pacer.h"
#include "print/page_spool.h"

#include <QCoreApplication>

namespace numora::reports {

SpoolReplay::SpoolReplay(print::PageSpool &spool, std::unique_ptr<print::PrintSurface> target,
                         bool toPrinter)
    : spool_(spool), target_(std::move(target)), toPrinter_(toPrinter)
{}

SpoolReplay::~SpoolReplay() = default;

print::PrintResult SpoolReplay::run(const print::RunControl &control)
{
    print::PrintResult result;
    aborted_ = false;
    const auto fail = [&result](const QString &reason) {
        result.outcome = print::PrintOutcome::Failed;
        result.error = reason;
    };
    if (!target_->beginDocument(spool_.documentSheet())) {
        fail(target_->errorText());
        return result;
    }
    EventPacer pacer(control.serveEvents);
    print::PrintSurface &target = *target_;
    const auto draw = [&target](const auto &item) {
        using Item = std::decay_t<decltype(item)>;
        if constexpr (std::is_same_v<Item, print::TextRun>)
            target.text(item);
        else if constexpr (std::is_same_v<Item, print::LineItem>)
            target.line(item);
        else if constexpr (std::is_same_v<Item, print::PictureItem>)
            target.picture(item);
        else
            target.shade(item);
    };
    for (int index = 0; index < spool_.pageCount(); ++index) {
        pacer.tick();
        if (aborted_) {
            result.outcome = print::PrintOutcome::Cancelled;
            break;
        }
        if (control.statusChanged)
            control.statusChanged(
                QCoreApplication::translate("SpoolReplay", "Printing Page %1").arg(index + 1));
        const std::optional<print::RecordedPage> page = spool_.page(index);
        if (!page) {
            fail(spool_.errorText());
            break;
        }
        target.beginPage();
        for (const print::PageItem &item : page->items)
            std::visit(draw, item);
        if (!target.endPage()) {
            fail(target.errorText());
            break;
        }
        ++result.pages;
    }
    if (result.outcome == print::PrintOutcome::Completed && !target.endDocument())
        fail(target.errorText());
    if (result.outcome != print::PrintOutcome::Completed)
        target.abandonDocument();
    return result;
}

} // namespace numora::reports
