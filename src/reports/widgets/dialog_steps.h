#pragma once
// What the report and label dialogs share in how they look: pages stepped through with
// "<< P&revious" and "&Next >>", groups of radio buttons chosen by code, and a Help button.

class QAbstractButton;
class QButtonGroup;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace numora::reports {

// Shows page `page` (clamped to the pages there are): "<< P&revious" only past the first,
// "&Next >>" only before the last; the button still shown keeps the focus at either end.
void showStep(QStackedWidget *pages, QAbstractButton *previous, QAbstractButton *next, int page);

// Checks the button of `code` in `group`, if it has one.
void check(QButtonGroup *group, int code);

// "&Help" in `dialog`, opening the help page of `context` (F1 does the same).
QPushButton *makeHelpButton(QWidget *dialog, int context);

} // namespace numora::reports
