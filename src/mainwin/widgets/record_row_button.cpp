#include "mainwin/widgets/record_row_button.h"

#include "mainwin/record_list_geometry.h"

#include <QEvent>
#include <QLocale>
#include <QPainter>
#include <QStyleOptionButton>

namespace numora::mainwin {

using settings::SchemeElement;

namespace {

constexpr char kRowHint[] = "Left Click - Details; Right Click - Menu";

} // namespace

QString cutToWidth(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // The ellipsis tells the user there is more ("United Kingd…"), and the tooltip gives it.
    const QString ellipsis(QChar(0x2026));
    QString shown = text;
    while (!shown.isEmpty() && metrics.horizontalAdvance(shown + ellipsis) > width)
        shown.chop(1);
    if (shown.isEmpty())
        return metrics.horizontalAdvance(ellipsis) <= width ? ellipsis : QString();
    return shown + ellipsis;
}

QString fitNumber(const QString &text, const QFontMetrics &metrics, int width, const QString &groupSeparator)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    QString plain = text;
    if (!groupSeparator.isEmpty())
        plain.remove(groupSeparator);
    if (metrics.horizontalAdvance(plain) <= width)
        return plain;
    QString marks;
    while (metrics.horizontalAdvance(marks + u'#') <= width)
        marks += u'#';
    return marks;
}

TFormatedButton::TFormatedButton(QWidget *parent) : QAbstractButton(parent)
{
    setToolTip(QString::fromLatin1(kRowHint));
    setFocusPolicy(Qt::StrongFocus);
}

void TFormatedButton::setColumns(const QList<int> &shares)
{
    shares_ = shares;
    clearTexts();
}

void TFormatedButton::setTexts(const QList<RowColumnText> &texts)
{
    texts_ = texts;
    refreshToolTip();
    update();
}

void TFormatedButton::clearTexts()
{
    texts_.clear();
    refreshToolTip();
    update();
}

QList<QRect> TFormatedButton::textRects() const
{
    return columnTextRects(size(), shares_, fontMetrics().height(), isDown());
}

QString TFormatedButton::shownText(int column, const QRect &rect) const
{
    const RowColumnText &text = texts_[column];
    return text.rightAligned ? fitNumber(text.text, fontMetrics(), rect.width(), QLocale().groupSeparator())
                             : cutToWidth(text.text, fontMetrics(), rect.width());
}

QStringList TFormatedButton::shownTexts() const
{
    QStringList shown;
    const QList<QRect> rects = textRects();
    for (int i = 0; i < rects.size() && i < texts_.size(); ++i)
        shown << shownText(i, rects[i]);
    return shown;
}

void TFormatedButton::refreshToolTip()
{
    QStringList whole;
    const QList<QRect> rects = textRects();
    for (int i = 0; i < rects.size() && i < texts_.size(); ++i)
        if (shownText(i, rects[i]) != texts_[i].text)
            whole << texts_[i].text.trimmed();
    whole << QString::fromLatin1(kRowHint);
    setToolTip(whole.join(u'\n'));
    // The row's texts are painted, not the button's own: a screen reader reads them here.
    QStringList shown;
    for (const RowColumnText &column : texts_)
        if (!column.text.trimmed().isEmpty())
            shown << column.text.trimmed();
    setAccessibleName(shown.isEmpty() ? QStringLiteral("No Record") : shown.join(QStringLiteral(", ")));
}

void TFormatedButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    refreshToolTip();
}

void TFormatedButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        refreshToolTip();
}

QStringList TFormatedButton::columnTexts() const
{
    QStringList result;
    for (const RowColumnText &column : texts_)
        result << column.text;
    return result;
}

void TFormatedButton::setSelected(bool selected)
{
    if (selected && parentWidget()) {
        for (auto *sibling :
             parentWidget()->findChildren<TFormatedButton *>(Qt::FindDirectChildrenOnly))
            if (sibling != this && sibling->isSelected())
                sibling->setSelected(false);
    }
    selected_ = selected;
    update();
}

void TFormatedButton::applyColours(const settings::ColourScheme &scheme)
{
    scheme_ = scheme;
    update();
}

settings::ColourPair TFormatedButton::rowColours() const
{
    if (selected_)
        return {scheme_.colour(SchemeElement::SelectedRecordButtonText),
                scheme_.colour(SchemeElement::SelectedRecordButtonBackground)};
    return {scheme_.colour(SchemeElement::RecordButtonText),
            scheme_.colour(SchemeElement::RecordButtonBackground)};
}

QColor TFormatedButton::backgroundColour() const { return rowColours().background.toQColor(palette()); }

QColor TFormatedButton::textColour() const
{
    return settings::readableShadeOn(rowColours().text.toQColor(palette()), backgroundColour());
}

void TFormatedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColour());
    QStyleOptionButton frame;
    frame.initFrom(this);
    frame.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_FrameButtonBevel, &frame, &painter, this);

    painter.setPen(textColour());
    const QList<QRect> rects = textRects();
    for (int i = 0; i < rects.size() && i < texts_.size(); ++i) {
        const Qt::Alignment horizontal = texts_[i].rightAligned ? Qt::AlignRight : Qt::AlignLeft;
        painter.drawText(rects[i], horizontal | Qt::AlignVCenter, shownText(i, rects[i]));
    }
}

} // namespace numora::mainwin
