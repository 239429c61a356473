#pragma once
// The controls the HTML report windows share: a colour box, the group of controls that
// edits one TextLook (colour, style, size, font name and the emphasis boxes), and a
// picture box that remembers whether its picture was changed.

#include "html/text_look.h"

#include <QPushButton>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;

namespace numora::html {

// Shows its colour as a filled box; a click opens a colour dialog preset with it.
class ColourBox : public QPushButton {
    Q_OBJECT
public:
    explicit ColourBox(QWidget *parent = nullptr);

    ColourValue colour() const { return colour_; }
    // Shows `colour` without telling.
    void setColour(ColourValue colour);

signals:
    void colourChosen(ColourValue colour);

private:
    void choose();

    ColourValue colour_ = 0;
};

// The captions of a look editor's controls; an empty colour caption leaves the colour
// box out, and the flags leave out "Underlined" and "<<Centered>>".
struct LookCaptions {
    QString colour;
    QString style;
    QString size;
    QString font;
    QString flags; // a caption beside the emphasis boxes, when not empty
    bool underlined = true;
    bool centered = true;

    // "Color:" (when `withColour`), "Style:", "Font Size:", "Font Name:".
    static LookCaptions plain(bool withColour);
    // "<word> Color:", "<word> Style:", "<word> Font Size:", "<word> Font Name:" and
    // "<word> Attributes:".
    static LookCaptions named(const QString &word);
};

class LookEditor : public QWidget {
    Q_OBJECT
public:
    explicit LookEditor(const LookCaptions &captions, QWidget *parent = nullptr);

    // Shows `look` without telling; members it has no control for are kept as given.
    void showLook(const TextLook &look);
    const TextLook &look() const { return look_; }

    ColourBox *colourBox() const { return colour_; }
    QComboBox *styleBox() const { return style_; }
    QComboBox *sizeBox() const { return size_; }
    QFontComboBox *fontBox() const { return font_; }
    QCheckBox *boldBox() const { return bold_; }

signals:
    void lookEdited();

private:
    void edit(const std::function<void(TextLook &)> &change);

    TextLook look_;
    bool showing_ = false;
    ColourBox *colour_ = nullptr;
    QComboBox *style_;
    QComboBox *size_;
    QFontComboBox *font_;
    QCheckBox *bold_;
    QCheckBox *italic_;
    QCheckBox *underlined_ = nullptr;
    QCheckBox *centered_ = nullptr;
};

// A picture file chosen by the user, with a small view of it. `changed` says whether the
// user chose another file since the picture was last set from outside.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    // `name` is the box's name in the question about saving ("Background", "Header", ...).
    PictureBox(QString name, QWidget *parent = nullptr);

    const QString &name() const { return name_; }
    void setName(const QString &name) { name_ = name; }
    QString picture() const;
    void setPicture(const QString &file);
    bool changed() const { return changed_; }
    // As if the user had chosen `file`.
    void choose(const QString &file);

    QLineEdit *fileEdit() const { return file_; }

private:
    void showPicture();

    QString name_;
    QLineEdit *file_;
    QLabel *view_;
    bool changed_ = false;
};

} // namespace numora::html
