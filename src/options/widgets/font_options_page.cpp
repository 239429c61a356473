#include "options/widgets/font_options_page.h"

#include "mainwin/field_fonts.h"

#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace numora::options {

namespace {

QString styleText(quint8 style)
{
    namespace fs = settings::font_style;
    QStringList parts;
    if (style & fs::Bold)
        parts << QStringLiteral("Bold");
    if (style & fs::Italic)
        parts << QStringLiteral("Italic");
    if (style & fs::Underline)
        parts << QStringLiteral("Underline");
    if (style & fs::StrikeOut)
        parts << QStringLiteral("Strikeout");
    return parts.isEmpty() ? QStringLiteral("Regular") : parts.join(u' ');
}

} // namespace

FontOptionsPage::FontOptionsPage(const settings::DatabaseOptions &options, QWidget *parent)
    : QWidget(parent), fonts_{options.recordButtonFont, options.lineEditFont, options.memoEditFont},
      component_(new QComboBox(this)), name_(new QLabel(this)), style_(new QLabel(this)), size_(new QLabel(this))
{
    chooseFont = [this](const QFont &font) -> std::optional<QFont> {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, this);
        return ok ? std::optional<QFont>(chosen) : std::nullopt;
    };
    component_->addItems({QStringLiteral("Record Buttons"), QStringLiteral("One-Line Edit Fields"),
                          QStringLiteral("Multi-Line Edit Fields")});
    auto *change = new QPushButton(QStringLiteral("Change Font"), this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Component"), component_);
    form->addRow(QStringLiteral("Font:"), name_);
    form->addRow(QStringLiteral("Style:"), style_);
    form->addRow(QStringLiteral("Size:"), size_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(change, 0, Qt::AlignLeft);
    layout->addStretch();

    connect(component_, &QComboBox::currentIndexChanged, this, &FontOptionsPage::showFont);
    connect(change, &QPushButton::clicked, this, &FontOptionsPage::changeFont);
    showFont();
}

void FontOptionsPage::store(settings::DatabaseOptions &options) const
{
    options.recordButtonFont = fonts_[0];
    options.lineEditFont = fonts_[1];
    options.memoEditFont = fonts_[2];
}

void FontOptionsPage::changeFont()
{
    settings::FontSetting &font = fonts_[size_t(component_->currentIndex())];
    if (const std::optional<QFont> chosen = chooseFont(mainwin::toQFont(font))) {
        font = mainwin::toFontSetting(*chosen);
        showFont();
    }
}

void FontOptionsPage::showFont()
{
    const settings::FontSetting &font = fonts_[size_t(component_->currentIndex())];
    name_->setText(font.name);
    style_->setText(styleText(font.style));
    size_->setText(QString::number(font.pointSize));
}

} // namespace numora::options
