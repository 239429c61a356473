#include "collection/collection_opening.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace numora::collection {

namespace {

const QString kCouldNotOpen = QStringLiteral("This Collection Could Not Be Opened!!!");
const QString kAskPassword = QStringLiteral("This Collection Is Protected By A Password.\rPassword:");
const QString kWrongPassword = QStringLiteral("The Password Is Not Right!!!\rPassword:");

constexpr qint64 kHeadBytes = 4096;

bool isXmlWithRoot(const QByteArray &head, const QRegularExpression &root)
{
    return root.match(QString::fromLatin1(head)).hasMatch();
}

}  // namespace

std::optional<CollectionFormat> detectFormat(const QByteArray &head)
{
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return CollectionFormat::OpenNumismat;
    if (head.startsWith("PK\x03\x04"))
        return CollectionFormat::Tellico;
    static const QRegularExpression tellico(QStringLiteral("<(tellico|bookcase)[\\s>]"));
    // Any GCstar collection: its reader says what a collection other than coins holds.
    static const QRegularExpression gcstar(QStringLiteral("<collection\\s[^>]*type\\s*=\\s*[\"']GC\\w+[\"']"));
    if (isXmlWithRoot(head, tellico))
        return CollectionFormat::Tellico;
    if (isXmlWithRoot(head, gcstar))
        return CollectionFormat::Gcstar;
    return std::nullopt;
}

std::unique_ptr<CollectionSource> openCollection(const QString &path, Prompt &prompt,
                                                 const PasswordQuestion &askPassword)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        prompt.inform(kCouldNotOpen, MessageKind::Error,
                      QFileInfo(path).isDir() ? QStringLiteral("%1 is a folder.").arg(path) : file.errorString());
        return nullptr;
    }
    const std::optional<CollectionFormat> format = detectFormat(file.read(kHeadBytes));
    file.close();
    if (!format) {
        prompt.inform(QString::fromLatin1(kNotACollection), MessageKind::Error);
        return nullptr;
    }
    OpenedSource opened;
    switch (*format) {
    case CollectionFormat::OpenNumismat: {
        QString password;
        opened = openOpenNumismat(path, password);
        for (bool first = true; !opened.source && opened.passwordRequired; first = false) {
            const std::optional<QString> answer = askPassword(first ? kAskPassword : kWrongPassword);
            if (!answer)
                return nullptr;
            password = *answer;
            opened = openOpenNumismat(path, password);
        }
        break;
    }
    case CollectionFormat::Tellico:
        opened = openTellico(path);
        break;
    case CollectionFormat::Gcstar:
        opened = openGcstar(path);
        break;
    }
    if (!opened.source)
        prompt.inform(kCouldNotOpen, MessageKind::Error, opened.error);
    return std::move(opened.source);
}

}  // namespace numora::collection
