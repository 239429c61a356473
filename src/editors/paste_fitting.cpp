#include "editors/paste_fitting.h"

namespace numora::editors {

QString fittingPart(const QString &text, int at, int removed, const QString &pasted,
                    const std::function<bool(const QString &)> &accepts)
{
    const auto withPart = [&](qsizetype length) {
        return QString(text).replace(at, removed, pasted.left(length));
    };
    // A clipboard may hold a whole document: the longest part is found by halving.
    qsizetype fits = 0;
    qsizetype refused = pasted.size() + 1;
    while (refused - fits > 1) {
        const qsizetype middle = fits + (refused - fits) / 2;
        if (accepts(withPart(middle)))
            fits = middle;
        else
            refused = middle;
    }
    if (fits > 0 && fits < pasted.size() && pasted.at(fits - 1).isHighSurrogate())
        --fits;
    return pasted.left(fits);
}

} // namespace numora::editors
