#include "editors/phone_characters.h"

#include <QString>

namespace numora::editors {

std::optional<QChar> phoneCharacter(QChar typed, bool lettersAllowed)
{
    if (typed.category() == QChar::Other_Control)
        return typed;
    if ((typed >= u'0' && typed <= u'9') || QStringLiteral(" #()*+,-").contains(typed))
        return typed;
    // Only a to z: some other letters upper-case into them (the dotless i into I).
    const QChar upper = typed.unicode() < 0x80 ? typed.toUpper() : typed;
    if (lettersAllowed && upper >= u'A' && upper <= u'Z' && upper != u'Q')
        return upper;
    return std::nullopt;
}

} // namespace numora::editors
