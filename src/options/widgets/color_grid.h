#pragma once
// The colour grid ("TColorGrid") of the Set Colors window and the Options window's Colors
// page: the 16 palette colours as a column of swatches. The entry the chosen element uses
// is framed; a click, or Up, Down, Home and End from the keyboard, stores the entry for
// that element at once, so the windows around it only decide whether the change is kept.

#include "settings/colour_scheme.h"

#include <QWidget>

namespace numora::options {

class TColorGrid : public QWidget {
    Q_OBJECT
public:
    // `scheme` must outlive the grid.
    explicit TColorGrid(settings::ColourScheme &scheme, QWidget *parent = nullptr);

    void setElement(settings::SchemeElement element);
    settings::SchemeElement element() const { return element_; }

    // Where palette entry `index` is drawn.
    QRect swatchRect(int index) const;
    // Black around the light entries 0 to 11, yellow around the dark ones, so the frame
    // shows on every swatch.
    static QColor frameColour(int index);

    QSize sizeHint() const override;

signals:
    // The element now uses palette entry `index`.
    void colourChosen(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose(int index);

    settings::ColourScheme &scheme_;
    settings::SchemeElement element_ = settings::SchemeElement::RecordButtonText;
};

} // namespace numora::options
