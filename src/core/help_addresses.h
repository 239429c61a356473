#pragma once
// Where "Home Page", "Online FAQ", the sponsor button, "Manual" and "Email Support" lead.
// The project has no web site and no support mailbox yet, so the first two open the
// manual's pages that stand in for them, and with no support address the mail item is
// hidden. A real address belongs here, and only here, once there is one.

#include <QString>

namespace numora {

// Pages of the manual, relative to the folder of installed resources.
inline QString manualFileName() { return QStringLiteral("manual/index.html"); }
inline QString homePageFileName() { return QStringLiteral("manual/getting-help.html"); }
inline QString faqFileName() { return QStringLiteral("manual/faq.html"); }

// Empty while there is none: "Email Support" is then not offered.
inline QString supportMailAddress() { return {}; }

} // namespace numora
