#pragma once
// One row of the record list: a flat button that shows a record's column texts side by
// side, each column taking its header section's share of the row's width. Number columns
// are right-aligned; text that does not fit is cut at its end, but a number is never cut
// into another number: it loses its group separators, else shows as "#" marks, and the
// row's tooltip gives its whole value. Within one parent at most one row is selected.

#include "settings/colour_scheme.h"

#include <QAbstractButton>
#include <QList>
#include <QStringList>

namespace numora::mainwin {

// One column's text and how it sits in its column.
struct RowColumnText {
    QString text;
    bool rightAligned = false; // a number

    bool operator==(const RowColumnText &) const = default;
};

// A text as it fits `width` in `metrics`: whole, else as many characters from its start
// as fit followed by an ellipsis, so a cut text never passes for a whole one ("United
// Kingdo" for a country); in a column too narrow for that, the ellipsis alone or nothing.
QString cutToWidth(const QString &text, const QFontMetrics &metrics, int width);
// A number as it fits `width`: whole, else without its `groupSeparator`s, else "#" marks
// across the width, since a number cut at its end would read as another number.
QString fitNumber(const QString &text, const QFontMetrics &metrics, int width, const QString &groupSeparator);

// One row of the record list. The class keeps the product's documents' own spelling of
// its name, so a search for it finds it.
class TFormatedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TFormatedButton(QWidget *parent = nullptr);

    // One share (percent of the row's width) per header section; clears the texts.
    void setColumns(const QList<int> &shares);
    const QList<int> &columnShares() const { return shares_; }
    // At most one per column; texts past the last column are not shown.
    void setTexts(const QList<RowColumnText> &texts);
    void clearTexts();
    const QList<RowColumnText> &texts() const { return texts_; }
    // The plain texts, for reading the row as the user sees it.
    QStringList columnTexts() const;
    // The texts as they fit their columns now.
    QStringList shownTexts() const;

    bool isSelected() const { return selected_; }
    // Deselects the sibling row that was selected.
    void setSelected(bool selected);

    // Text, background, selected text and selected background of the record rows.
    void applyColours(const settings::ColourScheme &scheme);
    // The colours the row paints with now, for its selected state.
    settings::ColourPair rowColours() const;
    // As the row draws them: the scheme's text, or the shade of it that can be read on
    // the scheme's background.
    QColor backgroundColour() const;
    QColor textColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QList<QRect> textRects() const;
    QString shownText(int column, const QRect &rect) const;
    // The hint, after the whole value of each number that does not fit its column.
    void refreshToolTip();

    QList<int> shares_;
    QList<RowColumnText> texts_;
    bool selected_ = false;
    settings::ColourScheme scheme_;
};

} // namespace numora::mainwin
