#include "html/attribute_rules.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace numora::html {

QStringList styleNames()
{
    QStringList names{QStringLiteral("Normal")};
    for (int style = 1; style <= kLastHeadingStyle; ++style)
        names << QStringLiteral("Heading %1").arg(style);
    return names;
}

QStringList fontSizeNames()
{
    QStringList names{QStringLiteral("Normal"), QStringLiteral("Size 1 (Smallest)")};
    for (int size = 2; size < kLargestFontSize; ++size)
        names << QStringLiteral("Size %1").arg(size);
    names << QStringLiteral("Size %1 (Largest)").arg(kLargestFontSize);
    return names;
}

void chooseStyle(TextLook &look, quint8 style)
{
    look.style = storedStyle(style);
    if (look.style != 0)
        look.fontSize = 0;
}

void chooseFontSize(TextLook &look, quint8 size)
{
    look.fontSize = storedFontSize(size);
    if (look.fontSize != 0)
        look.style = 0;
}

int addMenuItem(PageMenu &menu)
{
    menu.items.emplace_back();
    return int(menu.items.size()) - 1;
}

int deleteMenuItem(PageMenu &menu, int selected, Prompt &prompt)
{
    if (selected < 0 || selected >= int(menu.items.size()))
        return selected;
    if (!prompt.confirm(QString::fromLatin1(kDeleteMenuItemMessage)))
        return selected;
    menu.items.erase(menu.items.begin() + selected);
    return menu.items.empty() ? -1 : 0;
}

int moveMenuItem(PageMenu &menu, int selected, int by)
{
    const int target = selected + by;
    if (selected < 0 || selected >= int(menu.items.size()) || target < 0 || target >= int(menu.items.size()))
        return selected;
    std::swap(menu.items[size_t(selected)], menu.items[size_t(target)]);
    return target;
}

namespace {
std::vector<HtmlTag> makeHtmlTags()
{
    std::vector<HtmlTag> tags;
    const QString attributes = QStringLiteral("Text Attributes");
    const std::pair<const char *, const char *> emphasis[] = {
        {"Bold", "B"}, {"Italic", "I"}, {"Underlined", "U"}, {"Blink", "BLINK"}};
    for (const auto &[name, tag] : emphasis)
        tags.push_back({attributes, QString::fromLatin1(name), QStringLiteral("<%1>").arg(QLatin1String(tag)),
                        QStringLiteral("</%1>").arg(QLatin1String(tag))});
    for (const auto &[name, tag] : emphasis)
        tags.push_back({attributes, QStringLiteral("End %1").arg(QLatin1String(name)),
                        QStringLiteral("</%1>").arg(QLatin1String(tag)), {}});
    const QString headings = QStringLiteral("Heading Styles");
    for (int level = 1; level <= kLastHeadingStyle; ++level)
        tags.push_back({headings, QStringLiteral("Heading %1").arg(level), QStringLiteral("<H%1>").arg(level),
                        QStringLiteral("</H%1>").arg(level)});
    for (int level = 1; level <= kLastHeadingStyle; ++level)
        tags.push_back({headings, QStringLiteral("End Heading %1").arg(level), QStringLiteral("</H%1>").arg(level), {}});
    const QString definitions = QStringLiteral("Definition Lists");
    tags.push_back({definitions, QStringLiteral("Begin List"), QStringLiteral("<DL>"), QStringLiteral("</DL>")});
    tags.push_back({definitions, QStringLiteral("End List"), QStringLiteral("</DL>"), {}});
    tags.push_back({definitions, QStringLiteral("Definition Item"), QStringLiteral("<DT>"), {}});
    tags.push_back({definitions, QStringLiteral("Definition Data"), QStringLiteral("<DD>"), {}});
    const QString ordered = QStringLiteral("Ordered Lists");
    tags.push_back({ordered, QStringLiteral("Begin List"), QStringLiteral("<OL>"), QStringLiteral("</OL>")});
    tags.push_back({ordered, QStringLiteral("End List"), QStringLiteral("</OL>"), {}});
    tags.push_back({ordered, QStringLiteral("List Item"), QStringLiteral("<LI>"), {}});
    const QString sizes = QStringLiteral("Font Size");
    const QStringList sizeNames = fontSizeNames();
    tags.push_back({sizes, sizeNames.front(), QStringLiteral("<FONT SIZE=BASELINE>"), {}});
    for (int size = 1; size < sizeNames.size(); ++size)
        tags.push_back({sizes, sizeNames[size], QStringLiteral("<FONT SIZE=%1>").arg(size), {}});
    tags.push_back({{}, QStringLiteral("New Line"), QStringLiteral("<BR>"), {}});
    tags.push_back({{}, QStringLiteral("Horizontal Rule"), QStringLiteral("<HR>"), {}});
    tags.push_back({{}, QStringLiteral("Picture"), QStringLiteral("<IMG SRC=\""), QStringLiteral("\">"), true});
    tags.push_back({{}, QStringLiteral("Hyperlink"), QStringLiteral("<A HREF=\"http://www.\">"), QStringLiteral("</A>"),
                    true});
    return tags;
}

QByteArray contentHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return hash.addData(&file) ? hash.result() : QByteArray();
}
} // namespace

const std::vector<HtmlTag> &htmlTags()
{
    static const std::vector<HtmlTag> tags = makeHtmlTags();
    return tags;
}

QString tagInsertion(const HtmlTag &tag, const QString &selection, bool caretAtStart)
{
    if (tag.closing.isEmpty())
        return caretAtStart ? tag.opening + selection : selection + tag.opening;
    if (selection.isEmpty() && !tag.alwaysBoth)
        return tag.opening;
    return tag.opening + selection + tag.closing;
}

std::optional<QString> keepPicture(const QString &picture, const QString &settingsFolder)
{
    const QByteArray wanted = contentHash(picture);
    if (wanted.isEmpty())
        return std::nullopt;
    const QDir folder(QDir(settingsFolder).filePath(QString::fromLatin1(kPictureFolderName)));
    if (!folder.mkpath(QStringLiteral(".")))
        return std::nullopt;
    const QFileInfo source(picture);
    const QString suffix = source.suffix().isEmpty() ? QString() : QStringLiteral(".") + source.suffix();
    for (int number = 1;; ++number) {
        const QString name = number == 1 ? source.fileName()
                                         : QStringLiteral("%1-%2%3").arg(source.completeBaseName()).arg(number).arg(suffix);
        const QString target = folder.filePath(name);
        const QFileInfo kept(target);
        if (kept.exists() || kept.isSymLink()) {
            if (kept.isFile() && !kept.isSymLink() && contentHash(target) == wanted)
                return target;
            continue;
        }
        return QFile::copy(picture, target) ? std::optional<QString>(target) : std::nullopt;
    }
}

} // namespace numora::html
