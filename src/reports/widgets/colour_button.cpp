#include "reports/widgets/colour_button.h"

#include "reports/report_settings.h"

#include <QColorDialog>
#include <QPixmap>

namespace numora::reports {

namespace {

constexpr int kSwatchSize = 14;

qint32 storedValueOf(const QColor &colour)
{
    return qint32(quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16));
}

} // namespace

std::optional<QColor> chooseColourOnScreen(const QColor &initial, QWidget *parent)
{
    const QColor chosen = QColorDialog::getColor(initial, parent);
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

ColourButton::ColourButton(ColourChooser chooser, QWidget *parent)
    : QPushButton(QStringLiteral("Change Colour"), parent), chooser_(std::move(chooser))
{
    setAutoDefault(false);
    setStoredColour(0);
    connect(this, &QPushButton::clicked, this, &ColourButton::choose);
}

void ColourButton::setStoredColour(qint32 value)
{
    stored_ = value;
    QPixmap swatch(kSwatchSize, kSwatchSize);
    swatch.fill(colourOfStoredValue(value));
    setIcon(QIcon(swatch));
}

void ColourButton::choose()
{
    if (const std::optional<QColor> chosen = chooser_(colourOfStoredValue(stored_), window())) {
        setStoredColour(storedValueOf(*chosen));
        emit colourChosen(stored_);
    }
}

} // namespace numora::reports
