#pragma once
// What the report and label dialogs share in how they look: pages stepped through with
// "<< P&revious" and "&Next >>", and groups of radio buttons chosen by code.

class QAbstractButton;
class QButtonGroup;
class QStackedWidget;

namespace numora::reports {

// Shows page `page` (clamped to the pages there are): "<< P&revious" only past the first,
// "&Next >>" only before the last; the button still shown keeps the focus at either end.
void showStep(QStackedWidget *pages, QAbstractButton *previous, QAbstractButton *next, int page);

// Checks the button of `code` in `group`, if it has one.
void check(QButtonGroup *group, int code);

} // namespace numora::reports
