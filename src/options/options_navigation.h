#pragma once
// The pages of the Options window in the order Previous and Next walk them. The last two
// change who may do what (security fields, user accounts), so only the supervisor opens
// them; for anyone else Next ends at "Fonts".

#include <QString>

namespace numora::options {

enum class OptionsPage { UserInterface, Data, Date, Colors, Fonts, Security, Users };

inline constexpr int kOptionsPageCount = 7;

QString optionsPageCaption(OptionsPage page);
bool isSupervisorOnly(OptionsPage page);
// The last page Next reaches for this user.
OptionsPage lastReachablePage(bool supervisor);

inline const QString kSupervisorOnlyPage =
    QStringLiteral("You have to be logged in as Supervisor to access this options page!");

} // namespace numora::options
