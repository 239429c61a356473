#pragma once
// "Change Colour" beside "Change Font" in the report and label dialogs: the colour a font
// prints in, which Qt's font dialog cannot choose. The button shows the colour as a
// swatch and keeps it as definitions store it (0x00BBGGRR), so a stored value the user
// leaves alone is kept as it was.

#include <QColor>
#include <QPushButton>

#include <functional>
#include <optional>

namespace numora::reports {

// Asks for a colour starting from `initial`; nothing when the user cancels.
using ColourChooser = std::function<std::optional<QColor>(const QColor &initial, QWidget *parent)>;
// QColorDialog.
std::optional<QColor> chooseColourOnScreen(const QColor &initial, QWidget *parent);

class ColourButton : public QPushButton {
    Q_OBJECT
public:
    ColourButton(ColourChooser chooser, QWidget *parent = nullptr);

    void setStoredColour(qint32 value);
    qint32 storedColour() const { return stored_; }

signals:
    void colourChosen(qint32 value);

private:
    void choose();

    ColourChooser chooser_;
    qint32 stored_ = 0;
};

} // namespace numora::reports
