#include "collection/collection_source.h"

namespace numora::collection {

OpenedSource openOpenNumismat(const QString &, const QString &)
{
    return {nullptr, QStringLiteral("This kind of file cannot be read yet."), false};
}

}  // namespace numora::collection
