/*
 * Widgets shared by the HTML report windows. ColourBox is a button painted with its colour; a
 * click opens a colour dialog and, if accepted, stores the colour and emits colourChosen.
 * LookEditor keeps its own TextLook copy in look_ and routes every user change through edit, which
 * changes look_, re-shows style and size, then emits lookEdited; showLook fills the controls from
 * outside with showing_ raised, so the signals the controls send back do not count as edits.
 * PictureBox keeps a file name in a read-only line edit with a thumbnail, and sets changed_ only
 * when the file comes from choose, not from setPicture.
 */
#include "html/widgets/look_widgets.h"

#include "html/attribute_rules.h"
#include "html/html_markup.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace numora::html {

ColourBox::ColourBox(QWidget *parent) : QPushButton(parent)
{
    setFixedSize(48, 22);
    // Starts at colour value 0, painted as colourOf resolves it against this button's palette.
    setColour(0);
    connect(this, &QPushButton::clicked, this, &ColourBox::choose);
}

void ColourBox::setColour(ColourValue colour)
{
    colour_ = colour;
    QPixmap filled(32, 12);
    filled.fill(colourOf(colour, palette()));
    QPainter frame(&filled);
    frame.setPen(Qt::black);
    // The rectangle is shrunk by one pixel on the right and bottom so the whole black frame falls
    // inside the 32 by 12 pixmap.
    frame.drawRect(filled.rect().adjusted(0, 0, -1, -1));
    setIcon(QIcon(filled));
    setIconSize(filled.size());
}

void ColourBox::choose()
{
    const QColor chosen = QColorDialog::getColor(colourOf(colour_, palette()), window());
    // A cancelled dialog returns an invalid colour: the box keeps its colour and no signal is
    // sent.
    if (!chosen.isValid())
        return;
    // setColour runs first so colour_ already holds the value that the signal carries.
    setColour(colourValue(chosen));
    emit colourChosen(colour_);
}

LookCaptions LookCaptions::plain(bool withColour)
{
    LookCaptions captions;
    // Without a colour caption LookEditor leaves the colour box out; flags stays empty, so the
    // emphasis row has no caption.
    if (withColour)
        captions.colour = QStringLiteral("Color:");
    captions.style = QStringLiteral("Style:");
    captions.size = QStringLiteral("Font Size:");
    captions.font = QStringLiteral("Font Name:");
    return captions;
}

LookCaptions LookCaptions::named(const QString &word)
{
    LookCaptions captions;
    captions.colour = word + QStringLiteral(" Color:");
    captions.style = word + QStringLiteral(" Style:");
    captions.size = word + QStringLiteral(" Font Size:");
    captions.font = word + QStringLiteral(" Font Name:");
    captions.flags = word + QStringLiteral(" Attributes:");
    return captions;
}

LookEditor::LookEditor(const LookCaptions &captions, QWidget *parent) : QWidget(parent)
{
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    // colour_ stays null when there is no caption, which showLook checks before using it.
    if (!captions.colour.isEmpty()) {
        colour_ = new ColourBox;
        form->addRow(captions.colour, colour_);
        connect(colour_, &ColourBox::colourChosen, this,
                [this](ColourValue colour) { edit([colour](TextLook &look) { look.colour = colour; }); });
    }
    style_ = new QComboBox;
    // The combo indexes are the TextLook values themselves: showLook selects look.style and
    // look.fontSize by index, and the edits cast the index back to quint8.
    style_->addItems(styleNames());
    form->addRow(captions.style, style_);
    size_ = new QComboBox;
    size_->addItems(fontSizeNames());
    form->addRow(captions.size, size_);
    font_ = new QFontComboBox;
    font_->setEditable(true);
    form->addRow(captions.font, font_);
    // activated fires only for the user's choices, but currentTextChanged and toggled below also
    // fire when showLook sets the controls, which is what showing_ guards against.
    connect(style_, &QComboBox::activated, this,
            [this](int style) { edit([style](TextLook &look) { chooseStyle(look, quint8(style)); }); });
    connect(size_, &QComboBox::activated, this,
            [this](int size) { edit([size](TextLook &look) { chooseFontSize(look, quint8(size)); }); });
    connect(font_, &QComboBox::currentTextChanged, this,
            [this](const QString &name) { edit([name](TextLook &look) { look.fontName = name; }); });

    auto *flags = new QHBoxLayout;
    // The pointer to a bool member lets one lambda serve every emphasis box: the box's toggle
    // writes exactly that member of look_.
    auto flag = [&](const QString &caption, bool TextLook::*member) {
        auto *box = new QCheckBox(caption);
        flags->addWidget(box);
        connect(box, &QCheckBox::toggled, this,
                [this, member](bool on) { edit([member, on](TextLook &look) { look.*member = on; }); });
        return box;
    };
    bold_ = flag(QStringLiteral("Bold"), &TextLook::bold);
    italic_ = flag(QStringLiteral("Italic"), &TextLook::italic);
    // Underlined and Centered are optional, so their pointers may stay null; showLook checks both.
    if (captions.underlined)
        underlined_ = flag(QStringLiteral("Underlined"), &TextLook::underlined);
    if (captions.centered)
        centered_ = flag(QStringLiteral("<<Centered>>"), &TextLook::centered);
    flags->addStretch();
    // Without a caption the emphasis row spans the whole form row.
    if (captions.flags.isEmpty())
        form->addRow(flags);
    else
        form->addRow(captions.flags, flags);
}

void LookEditor::showLook(const TextLook &look)
{
    showing_ = true;
    // look_ is taken whole before the controls are set, so members with no control keep the value
    // given.
    look_ = look;
    if (colour_)
        colour_->setColour(look.colour);
    style_->setCurrentIndex(look.style);
    size_->setCurrentIndex(look.fontSize);
    font_->setEditText(look.fontName);
    bold_->setChecked(look.bold);
    italic_->setChecked(look.italic);
    if (underlined_)
        underlined_->setChecked(look.underlined);
    if (centered_)
        centered_->setChecked(look.centered);
    // Lowered only after every control is set, so none of the signals raised above reaches edit.
    showing_ = false;
}

void LookEditor::edit(const std::function<void(TextLook &)> &change)
{
    if (showing_)
        return;
    change(look_);
    // A style and a size exclude each other: the one not chosen shows "Normal" again.
    showing_ = true;
    style_->setCurrentIndex(look_.style);
    size_->setCurrentIndex(look_.fontSize);
    showing_ = false;
    // Emitted once per user change and after look_ is updated, so a listener reading look() sees
    // the new value.
    emit lookEdited();
}

PictureBox::PictureBox(QString name, QWidget *parent) : QWidget(parent), name_(std::move(name))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    file_ = new QLineEdit;
    // Read-only, so only "..." and "Clear" change the file, both through choose.
    file_->setReadOnly(true);
    auto *select = new QPushButton(QStringLiteral("..."));
    select->setFixedWidth(28);
    auto *clear = new QPushButton(QStringLiteral("Clear"));
    view_ = new QLabel;
    view_->setFixedSize(40, 30);
    view_->setFrameShape(QFrame::StyledPanel);
    view_->setAlignment(Qt::AlignCenter);
    row->addWidget(file_, 1);
    row->addWidget(select);
    row->addWidget(clear);
    row->addWidget(view_);
    connect(select, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, QStringLiteral("Select Picture"), picture(),
            QStringLiteral("Pictures (*.gif *.jpg *.jpeg *.png *.bmp);;All Files (*)"));
        if (!file.isEmpty())
            choose(file);
    });
    // Clear chooses an empty name; if the box was already empty, choose changes nothing.
    connect(clear, &QPushButton::clicked, this, [this] { choose({}); });
}

QString PictureBox::picture() const
{
    return file_->text();
}

void PictureBox::setPicture(const QString &file)
{
    file_->setText(file);
    // A picture set from outside marks the box unchanged again.
    changed_ = false;
    showPicture();
}

void PictureBox::choose(const QString &file)
{
    // Choosing the current file is no change; choosing back the original keeps changed_ true, e.g.
    // set "a", choose "b", choose "a" leaves changed() true.
    if (file == picture())
        return;
    file_->setText(file);
    changed_ = true;
    showPicture();
}

void PictureBox::showPicture()
{
    // An empty or unreadable file gives a null image and an empty view.
    QImageReader reader(picture());
    const QImage image = reader.read();
    // Scaled into 36 by 26, the view less 4 pixels each way, keeping the aspect ratio: a 400 by
    // 200 picture shows at 36 by 18.
    view_->setPixmap(image.isNull() ? QPixmap()
                                    : QPixmap::fromImage(image.scaled(view_->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                                                      Qt::SmoothTransformation)));
}

} // namespace numora::html
