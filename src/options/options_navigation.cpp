#include "options/options_navigation.h"

namespace numora::options {

QString optionsPageCaption(OptionsPage page)
{
    switch (page) {
    case OptionsPage::UserInterface: return QStringLiteral("User Interface");
    case OptionsPage::Data: return QStringLiteral("Data");
    case OptionsPage::Date: return QStringLiteral("Date");
    case OptionsPage::Colors: return QStringLiteral("Colors");
    case OptionsPage::Fonts: return QStringLiteral("Fonts");
    case OptionsPage::Security: return QStringLiteral("Security");
    case OptionsPage::Users: return QStringLiteral("Users");
    }
    return {};
}

bool isSupervisorOnly(OptionsPage page)
{
    return page == OptionsPage::Security || page == OptionsPage::Users;
}

OptionsPage lastReachablePage(bool supervisor)
{
    return supervisor ? OptionsPage::Users : OptionsPage::Fonts;
}

} // namespace numora::options
