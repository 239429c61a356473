#pragma once
// The OpenNumismat reader with its picture limit open to choice, so a test can show a
// refused picture without writing one of the real limit's size.

#include "collection/collection_source.h"

namespace numora::collection {

[[nodiscard]] OpenedSource openOpenNumismat(const QString &path, const QString &password, qint64 maxPictureBytes);

}  // namespace numora::collection
