#include "mainwin/tip_browser.h"

#include "core/prompt.h"
#include "settings/text_lines.h"

#include <QRandomGenerator>

#include <algorithm>

namespace numora::mainwin {

namespace {

QString tipMarker(int number)
{
    return u'[' + QString::number(number) + u']';
}

} // namespace

int tipCount(const QStringList &hintLines)
{
    if (hintLines.isEmpty())
        return 0;
    bool isNumber = false;
    const int count = hintLines.front().trimmed().toInt(&isNumber);
    return isNumber && count > 0 ? count : 0;
}

std::optional<QString> tipText(const QStringList &hintLines, int count, int number)
{
    const int shown = std::min(count, number);
    if (shown < 1) // no tips: a "[0]" in the file is no tip either
        return std::nullopt;
    const QString marker = tipMarker(shown);
    const auto begin = std::find(hintLines.begin() + std::min<qsizetype>(1, hintLines.size()),
                                 hintLines.end(), marker);
    if (begin == hintLines.end())
        return std::nullopt;
    const auto end = std::find_if(begin + 1, hintLines.end(),
                                  [](const QString &line) { return line.startsWith(u'['); });
    return QStringList(begin + 1, end).join(u'\n');
}

TipPicker randomTipPicker()
{
    return [](int count) { return QRandomGenerator::global()->bounded(count) + 1; };
}

TipBrowser::TipBrowser(QString hintsPath, Prompt &prompt, TipPicker pickFirst)
    : path_(std::move(hintsPath)), prompt_(prompt), pickFirst_(std::move(pickFirst))
{
}

void TipBrowser::open()
{
    const std::optional<QStringList> lines = readHints();
    if (!lines)
        return;
    count_ = tipCount(*lines);
    show(count_ > 0 ? std::clamp(pickFirst_(count_), 1, count_) : 0);
}

void TipBrowser::show(int number)
{
    number_ = number;
    const std::optional<QStringList> lines = readHints();
    if (!lines)
        return;
    if (const std::optional<QString> text = tipText(*lines, count_, number_))
        text_ = *text;
}

std::optional<QStringList> TipBrowser::readHints()
{
    // A tip is a few short paragraphs, a line each.
    constexpr settings::LineBounds kHintLines{100000, 4096};
    std::optional<QStringList> lines = settings::readTextLines(path_, kHintLines);
    if (!lines)
        prompt_.inform(QStringLiteral("Cannot open the Hints file."), MessageKind::Error);
    return lines;
}

} // namespace numora::mainwin
