#include "settings/record_template_names.h"

#include "settings/text_lines.h"

#include <QLockFile>

namespace numora::settings {

QStringList RecordTemplateNames::read() const
{
    // A name is one line of the template list; longer ones are damage, not typing.
    constexpr LineBounds kNames{10000, 1024};
    return readTextLines(listPath_, kNames).value_or(QStringList());
}

NamesChangeFailure
RecordTemplateNames::change(const std::function<NamesChange(QStringList &)> &change) const
{
    // A lock file beside the list: a lock left by a killed process is taken over once its
    // process is gone.
    QLockFile lock(listPath_ + QStringLiteral(".lock"));
    if (!lock.tryLock(lockWaitMs_)) {
        return {lock.error() == QLockFile::LockFailedError
                    ? QStringLiteral("Another user is changing the templates.")
                    : QStringLiteral("Cannot lock ") + listPath_};
    }
    QStringList names = read();
    if (change(names) == NamesChange::Write && !writeTextLines(listPath_, names))
        return {QStringLiteral("Cannot write ") + listPath_};
    return {};
}

} // namespace numora::settings
