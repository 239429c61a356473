#pragma once
// What a maintenance step left undone once it was carried out (a rename or flush the
// next open finishes, an index to rebuild, the counter to lower): the caller reports the
// step as done with this beside it, and the log has each reason.

#include "core/log_categories.h"

#include <QString>

namespace numora::database {

class UntidiedNote {
public:
    void clear() { text_.clear(); }
    // Nothing when the reason is empty.
    void note(const QString &reason)
    {
        if (reason.isEmpty())
            return;
        qCInfo(lcDatabase) << reason;
        text_ += (text_.isEmpty() ? QString() : QStringLiteral("\r")) + reason;
    }
    // Empty when nothing was left.
    const QString &text() const { return text_; }

private:
    QString text_;
};

} // namespace numora::database
