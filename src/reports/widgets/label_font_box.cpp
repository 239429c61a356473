/*
 * Converts between the stored LabelFont (style bits, point size, colour) and QFont, and shows one
 * LabelFont in a group box. setLabelFont keeps the font and refreshes the three labels and the
 * colour button. "Change Font" turns the kept font into a QFont, runs the chooser, and passes the
 * answer back through setLabelFont with the old colour. The colour button writes its choice
 * straight into the kept font and leaves the labels alone.
 */
#include "reports/widgets/label_font_box.h"

#include "reports/report_dialog_rules.h"

#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace numora::reports {

namespace {

// The bits of LabelFont::style, 1, 2, 4 and 8 as the header gives them; the report dialog reads
// the same numbers directly.
enum StyleBit : quint8 { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

} // namespace

QFont toQFont(const LabelFont &font)
{
    QFont result(font.name);
    // Sizes below 1 are raised to 1 point, so a stored size of 0 opens as 1 point, since QFont
    // takes only positive point sizes.
    result.setPointSize(std::max(1, font.size));
    result.setBold(font.style & Bold);
    result.setItalic(font.style & Italic);
    result.setUnderline(font.style & Underline);
    result.setStrikeOut(font.style & StrikeOut);
    return result;
}

LabelFont fromQFont(const QFont &font, qint32 colour)
{
    quint8 style = 0;
    if (font.bold())
        style |= Bold;
    if (font.italic())
        style |= Italic;
    if (font.underline())
        style |= Underline;
    if (font.strikeOut())
        style |= StrikeOut;
    // A font given in pixels has no point size; the nearest whole point size stands in.
    const int points = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    // std::max keeps the stored size at 1 point or more, whatever the point size or rounding
    // gives; the colour passes through unchanged.
    return {font.family(), style, std::max(1, points), colour};
}

std::optional<QFont> chooseFontOnScreen(const QFont &initial, QWidget *parent)
{
    bool chosen = false;
    // Only scalable fonts are offered; when the user cancels, `chosen` stays false and the
    // returned font is dropped.
    const QFont font = QFontDialog::getFont(&chosen, initial, parent, QString(), QFontDialog::ScalableFonts);
    if (!chosen)
        return std::nullopt;
    return font;
}

LabelFontBox::LabelFontBox(const QString &title, FontChooser chooser, ColourChooser colourChooser, QWidget *parent)
    : QGroupBox(title, parent), chooser_(std::move(chooser)), name_(new QLabel(this)), style_(new QLabel(this)),
      size_(new QLabel(this)), change_(new QPushButton(QStringLiteral("Change Font"), this)),
      colour_(new ColourButton(std::move(colourChooser), this))
{
    // Not auto-default, so the button never becomes the default when it has focus and Enter in the
    // dialog does not open the font dialog.
    change_->setAutoDefault(false);
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Name:"), name_);
    layout->addRow(QStringLiteral("Style:"), style_);
    layout->addRow(QStringLiteral("Size:"), size_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(change_);
    buttons->addWidget(colour_);
    buttons->addStretch();
    layout->addRow(buttons);
    connect(change_, &QPushButton::clicked, this, &LabelFontBox::change);
    // Only the kept colour changes; none of the three shown texts depends on the colour.
    connect(colour_, &ColourButton::colourChosen, this, [this](qint32 value) { font_.colour = value; });
}

void LabelFontBox::setLabelFont(const LabelFont &font)
{
    font_ = font;
    name_->setText(font.name);
    style_->setText(fontStyleText(font.style));
    size_->setText(QString::number(font.size));
    colour_->setStoredColour(font.colour);
}

QStringList LabelFontBox::shownTexts() const { return {name_->text(), style_->text(), size_->text()}; }

void LabelFontBox::change()
{
    // The font dialog is parented on the top-level window. On cancel the kept font stays as it
    // was; on a choice the previous colour is carried over, because QFont has none.
    if (const std::optional<QFont> chosen = chooser_(toQFont(font_), window()))
        setLabelFont(fromQFont(*chosen, font_.colour));
}

} // namespace numora::reports
