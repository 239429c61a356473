#pragma once
// The font of the label body or of the header/footer text as the label dialog shows it:
// name, style text and size, read-only, with "Change Font" opening a font dialog preset
// with them, and "Change Colour" beside it for the colour, which Qt's font dialog lacks.

#include "reports/widgets/colour_button.h"

#include <QFont>
#include <QGroupBox>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace numora::reports {

struct LabelFont {
    QString name;
    quint8 style = 0; // 1 bold, 2 italic, 4 underline, 8 strike-out
    qint32 size = 10; // points
    qint32 colour = 0; // 0x00BBGGRR
    bool operator==(const LabelFont &) const = default;
};

QFont toQFont(const LabelFont &font);
// The colour is not a QFont's: it is kept from `colour`.
LabelFont fromQFont(const QFont &font, qint32 colour);

// Asks for a font starting from `initial`; nothing when the user cancels.
using FontChooser = std::function<std::optional<QFont>(const QFont &initial, QWidget *parent)>;
// QFontDialog on the fonts the screen has.
std::optional<QFont> chooseFontOnScreen(const QFont &initial, QWidget *parent);

class LabelFontBox : public QGroupBox {
    Q_OBJECT
public:
    LabelFontBox(const QString &title, FontChooser chooser, ColourChooser colourChooser,
                 QWidget *parent = nullptr);

    void setLabelFont(const LabelFont &font);
    const LabelFont &labelFont() const { return font_; }

    QPushButton *changeButton() const { return change_; }
    ColourButton *colourButton() const { return colour_; }
    // The three texts shown: name, style text, size.
    QStringList shownTexts() const;

private:
    void change();

    FontChooser chooser_;
    LabelFont font_;
    QLabel *name_;
    QLabel *style_;
    QLabel *size_;
    QPushButton *change_;
    ColourButton *colour_;
};

} // namespace numora::reports
