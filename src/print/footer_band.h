#pragma once
// Where a page's footer line stands below its body.

namespace numora::print {

// The top of the footer line under a body whose section ends at `bodyBottom` (inches from
// the top of the sheet). A body line may start at the section bottom, so the body reaches
// one body line below it; the footer keeps half of its own line clear beneath that, so
// the last row of a full page, and the rule under it, never touch the footer's text.
double footerLineTop(double bodyBottom, double bodyLineHeight, double footerLineHeight);

} // namespace numora::print
