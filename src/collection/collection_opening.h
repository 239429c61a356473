#pragma once
// Opening another program's collection file: the format is told by the content, never
// by the file's name, and a protected file asks for its password until it opens or the
// user gives up.

#include "collection/collection_source.h"
#include "core/prompt.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace numora::collection {

enum class CollectionFormat { OpenNumismat, Tellico, Gcstar };

// The format of a file that starts with `head` (its first few kilobytes); nothing when it
// is none we read.
std::optional<CollectionFormat> detectFormat(const QByteArray &head);

// Asks for a password with `text` as the question; nothing when the user cancelled.
using PasswordQuestion = std::function<std::optional<QString>(const QString &text)>;

inline constexpr char kNotACollection[] =
    "This File Is Not A Collection Numora Can Import!!!\rNumora reads OpenNumismat (.db), Tellico (.tc) "
    "and GCstar (.gcs) collections.";

// Opens `path` with the reader of its format. A failure is said through `prompt` (a
// cancelled password is not a failure and says nothing); the result's source is then
// null.
[[nodiscard]] std::unique_ptr<CollectionSource> openCollection(const QString &path, Prompt &prompt,
                                                               const PasswordQuestion &askPassword);

}  // namespace numora::collection
