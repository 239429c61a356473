/*
 * Runs a six-page, Previous/Next dialog that edits, prints, previews and saves label definitions.
 * showDefinition fills every control from a LabelDefinition and storeInto reads them all back into
 * setup_.current, which happens before printing, previewing, saving and on any close. Radio
 * buttons carry their enum codes as ids, so each checked id converts straight to the enum. While
 * controls are being set from code, the filling_ flag holds back the reactions to them (stock
 * reloads, orientation swaps, unit conversion, control enabling). shownUnit_ and shownOrientation_
 * record what the geometry texts currently express, so a user change converts or swaps from that.
 */
#include "reports/widgets/label_dialog.h"

#include "core/help_topics.h"
#include "core/prompt.h"
#include "reports/field_list_editor.h"
#include "reports/label_settings.h"
#include "reports/label_stock.h"
#include "reports/label_stock_choice.h"
#include "reports/report_dialog_rules.h"
#include "reports/widgets/destination_chooser.h"
#include "reports/widgets/dialog_steps.h"
#include "reports/widgets/field_list_editor_widget.h"
#include "reports/widgets/load_template_dialog.h"
#include "reports/widgets/spin_edit.h"
#include "reports/widgets/typed_key_filter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace numora::reports {

namespace {

// Caps the length of the name typed in saveTemplate's input box.
constexpr int kMaxTemplateName = 255; // a short text of the value stream

// The order matches the order in which the constructor adds pages to pages_, and it indexes
// kPageTitles; PageCount sizes that array.
enum Page { FieldsPage, PagePage, LabelsPage, BodyPage, HeaderPage, LogoPage, PageCount };

const char *const kPageTitles[PageCount] = {"Fields", "Page", "Labels", "Body", "Header/Footer", "Logo"};

// A group box of radio buttons, each with its code as the button's id.
QButtonGroup *radioGroup(QWidget *owner, QGroupBox *box, const std::vector<std::pair<const char *, int>> &choices)
{
    // The group belongs to owner, not to the box, and the box's layout ends with a stretch.
    // Callers insert extra rows at count() - 1 so that they land above it.
    auto *group = new QButtonGroup(owner);
    auto *layout = new QVBoxLayout(box);
    for (const auto &[text, code] : choices) {
        auto *button = new QRadioButton(QString::fromLatin1(text), box);
        group->addButton(button, code);
        layout->addWidget(button);
    }
    layout->addStretch();
    return group;
}

// Returns null when no button has that code.
QRadioButton *radio(const QButtonGroup *group, int code) { return qobject_cast<QRadioButton *>(group->button(code)); }


QWidget *titled(const char *title, QLayout *content)
{
    // The page is made without a parent; adding it to the QStackedWidget gives it one.
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *heading = new QLabel(QString::fromLatin1(title) + QLatin1Char(':'), page);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addLayout(content, 1);
    return page;
}

FieldListEntries fieldListEntries(const std::vector<LabelEntry> &entries)
{
    FieldListEntries result;
    for (const LabelEntry &entry : entries)
        result.push_back({entry.fieldIndex, entry.joined, 0});
    return result;
}

std::vector<LabelEntry> labelEntries(const FieldListEntries &entries)
{
    std::vector<LabelEntry> result;
    for (const FieldListEntry &entry : entries)
        result.push_back({entry.fieldIndex, entry.joined});
    return result;
}

// The text field's lines; a final line break starts no line of its own.
QStringList textLines(const QString &text)
{
    // An empty text gives no lines, where split would give one empty line. "A\nB\n" splits to
    // ["A","B",""] and becomes ["A","B"]; "\n" becomes [""].
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

QString chooseLogoFile(QWidget *parent, const QString &current)
{
    // Qt's own dialog: its name filter ignores letter case ("LOGO.BMP" is a "*.bmp"),
    // where a desktop's native dialog may not.
    QFileDialog dialog(parent, QStringLiteral("Select Logo File"), QFileInfo(current).path(),
                       QStringLiteral("*.bmp"));
    // The dialog starts in the folder of the current file and preselects that file when one is
    // given; cancelling returns an empty string.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!current.isEmpty())
        dialog.selectFile(current);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

TLabelDlg::TLabelDlg(LabelDialogSetup setup, QWidget *parent)
    : QDialog(parent), setup_(std::move(setup)), separator_(setup_.decimalSeparator), pages_(new QStackedWidget(this)),
      previous_(new QPushButton(QStringLiteral("<< P&revious"), this)),
      next_(new QPushButton(QStringLiteral("&Next >>"), this)), print_(new QPushButton(QStringLiteral("&Print"), this)),
      preview_(new QPushButton(QStringLiteral("Pre&view"), this)), save_(new QPushButton(QStringLiteral("&Save"), this)),
      load_(new QPushButton(QStringLiteral("&Load"), this))
{
    setWindowTitle(QStringLiteral("Print Labels"));
    // Pages are added in Page order, so Page values are stack indexes.
    pages_->addWidget(makeFieldsPage());
    pages_->addWidget(makePagePage());
    pages_->addWidget(makeLabelsPage());
    pages_->addWidget(makeBodyPage());
    pages_->addWidget(makeHeaderPage());
    pages_->addWidget(makeLogoPage());

    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    auto *destination = new DestinationChooser(setup_.destinations, setup_.prompt, this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(previous_);
    buttons->addWidget(next_);
    buttons->addStretch();
    for (QPushButton *button : {print_, preview_, save_, load_, close})
        buttons->addWidget(button);
    buttons->addWidget(makeHelpButton(this, help::PrintLabels));
    // All of these stop being default buttons, so pressing Enter in a field neither prints nor
    // changes page.
    for (QPushButton *button : {previous_, next_, print_, preview_, save_, load_, close})
        button->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addWidget(destination);
    layout->addLayout(buttons);

    // Previous and Next step by one page; showStep is given both buttons along with the stack.
    connect(previous_, &QPushButton::clicked, this, [this] { showPage(pages_->currentIndex() - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { showPage(pages_->currentIndex() + 1); });
    connect(print_, &QPushButton::clicked, this, &TLabelDlg::printLabels);
    connect(preview_, &QPushButton::clicked, this, &TLabelDlg::previewLabels);
    connect(save_, &QPushButton::clicked, this, &TLabelDlg::saveTemplate);
    connect(load_, &QPushButton::clicked, this, &TLabelDlg::loadTemplate);
    // Close rejects, but done() still stores the controls into setup_.current.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // The controls are filled only after every page exists, since showDefinition and
    // enableControls touch controls on all of them.
    showDefinition(setup_.current);
}

TLabelDlg::~TLabelDlg() = default;

namespace {

// A field whose typed characters `field` filters; characters that type nothing (Ctrl+C's)
// are shortcuts and pass.
QLineEdit *typedField(QWidget *parent, TypedField field, QChar separator)
{
    auto *edit = new QLineEdit(parent);
    // The filter returns true to let a character through. Non-printable characters pass, except
    // backspace and tab, which are judged by acceptsTypedCharacter like printable ones.
    TypedKeyFilter::install(edit, [field, separator](QChar typed) {
        return (!typed.isPrint() && typed != u'\b' && typed != u'\t') ||
               acceptsTypedCharacter(field, typed, separator);
    });
    return edit;
}

} // namespace

QLineEdit *TLabelDlg::lengthField() { return typedField(this, TypedField::Length, separator_); }

QLineEdit *TLabelDlg::countField() { return typedField(this, TypedField::Count, separator_); }

QWidget *TLabelDlg::makeFieldsPage()
{
    fields_ = new FieldListEditorWidget(setup_.fieldNames, FieldListEditor(setup_.fieldKinds), IncludedColumn::Line,
                                        separator_, this);
    // Print, Preview and Save depend on the number of entries, so every change in the field list
    // re-runs enableControls.
    connect(fields_, &FieldListEditorWidget::entriesChanged, this, &TLabelDlg::enableControls);
    auto *layout = new QVBoxLayout;
    layout->addWidget(fields_);
    return titled(kPageTitles[FieldsPage], layout);
}

QWidget *TLabelDlg::makePagePage()
{
    auto *paperBox = new QGroupBox(QStringLiteral("Paper Size"), this);
    paper_ = radioGroup(this, paperBox,
                        {{"Letter", int(LabelPaper::Letter)},
                         {"Legal", int(LabelPaper::Legal)},
                         {"A4", int(LabelPaper::A4)},
                         {"Custom", int(LabelPaper::Custom)}});
    pageWidth_ = lengthField();
    pageHeight_ = lengthField();
    auto *size = new QFormLayout;
    size->addRow(QStringLiteral("Page Width:"), pageWidth_);
    size->addRow(QStringLiteral("Page Height:"), pageHeight_);
    // The size form goes above the trailing stretch of the QVBoxLayout that radioGroup gave the
    // box.
    static_cast<QVBoxLayout *>(paperBox->layout())->insertLayout(paperBox->layout()->count() - 1, size);

    auto *orientationBox = new QGroupBox(QStringLiteral("Page Orientation"), this);
    orientation_ = radioGroup(this, orientationBox,
                              {{"Portrait", int(print::Orientation::Portrait)},
                               {"Landscape", int(print::Orientation::Landscape)}});
    auto *unitBox = new QGroupBox(QStringLiteral("Units Of Measure"), this);
    unit_ = radioGroup(this, unitBox,
                       {{"inches", int(MeasureUnit::Inches)}, {"centimeters", int(MeasureUnit::Centimetres)}});

    // idToggled fires both for the button turned off and for the one turned on; acting only on
    // `on` runs each handler once per choice.
    connect(paper_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            paperChosen();
    });
    connect(orientation_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            orientationChosen();
    });
    connect(unit_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            unitChosen();
    });

    auto *layout = new QGridLayout;
    layout->addWidget(paperBox, 0, 0, 2, 1);
    layout->addWidget(orientationBox, 0, 1);
    layout->addWidget(unitBox, 1, 1);
    return titled(kPageTitles[PagePage], layout);
}

QWidget *TLabelDlg::makeLabelsPage()
{
    auto *typeBox = new QGroupBox(QStringLiteral("Label Type"), this);
    labelType_ = radioGroup(this, typeBox,
                            {{"Avery (North America)", int(LabelType::AveryNorthAmerica)},
                             {"Avery (Europe)", int(LabelType::AveryEurope)},
                             {"Custom", int(LabelType::Custom)}});
    stock_ = new QComboBox(this);
    // The stock list sits inside the Label Type box, above its stretch.
    static_cast<QVBoxLayout *>(typeBox->layout())->insertWidget(typeBox->layout()->count() - 1, stock_);
    auto *shapeBox = new QGroupBox(QStringLiteral("Shape"), this);
    shape_ = radioGroup(this, shapeBox,
                        {{"Round Rect.", int(LabelShape::RoundRect)},
                         {"Rectangle", int(LabelShape::Rectangle)},
                         {"Round", int(LabelShape::Round)}});

    auto *sheet = new QFormLayout;
    const char *const lengthCaptions[] = {"Label Width:",      "Label Height:",     "Horizontal Pitch:",
                                          "Vertical Pitch:",   "Left Page Margin:", "Top Page Margin:"};
    // geometry_ holds six lengths and then across and down; shownGeometry and showGeometry rely on
    // this order for indexes 0 to 7.
    for (const char *caption : lengthCaptions) {
        geometry_.push_back(lengthField());
        sheet->addRow(QString::fromLatin1(caption), geometry_.back());
    }
    for (const char *caption : {"Across:", "Down:"}) {
        geometry_.push_back(countField());
        sheet->addRow(QString::fromLatin1(caption), geometry_.back());
    }

    printFrom_ = new TSpinEdit(kPrintFromRange, this);
    copies_ = new TSpinEdit(kCopiesRange, this);
    recordsPerLabel_ = new TSpinEdit(kRecordsPerLabelRange, this);
    auto *run = new QFormLayout;
    run->addRow(QStringLiteral("Print From Label #:"), printFrom_);
    run->addRow(QStringLiteral("Copies:"), copies_);
    run->addRow(QStringLiteral("Records Per Label:"), recordsPerLabel_);

    // Setting the label type from code while filling must not reload the stock, since
    // fillFromStock itself checks a type.
    connect(labelType_, &QButtonGroup::idToggled, this, [this](int type, bool on) {
        if (on && !filling_)
            labelTypeChosen(LabelType(type));
    });
    // activated fires only on a choice made by the user, not on setCurrentIndex from code.
    connect(stock_, &QComboBox::activated, this, &TLabelDlg::stockChosen);

    auto *layout = new QGridLayout;
    layout->addWidget(typeBox, 0, 0);
    layout->addWidget(shapeBox, 1, 0);
    layout->addLayout(sheet, 0, 1, 2, 1);
    layout->addLayout(run, 2, 0, 1, 2);
    return titled(kPageTitles[LabelsPage], layout);
}

QWidget *TLabelDlg::makeBodyPage()
{
    bodyLeft_ = lengthField();
    bodyTop_ = lengthField();
    bodyFont_ = new LabelFontBox(QStringLiteral("Body Font"), setup_.chooseFont, setup_.chooseColour, this);
    auto *layout = new QFormLayout;
    layout->addRow(QStringLiteral("Left Margin:"), bodyLeft_);
    layout->addRow(QStringLiteral("Top Margin:"), bodyTop_);
    layout->addRow(bodyFont_);
    return titled(kPageTitles[BodyPage], layout);
}

QWidget *TLabelDlg::makeHeaderPage()
{
    headerText_ = new QPlainTextEdit(this);
    headerLeft_ = lengthField();
    headerTop_ = lengthField();
    headerFont_ = new LabelFontBox(QStringLiteral("Header/Footer Font"), setup_.chooseFont, setup_.chooseColour, this);
    auto *layout = new QFormLayout;
    layout->addRow(QStringLiteral("Text:"), headerText_);
    layout->addRow(QStringLiteral("Left Margin:"), headerLeft_);
    layout->addRow(QStringLiteral("Top Margin:"), headerTop_);
    layout->addRow(headerFont_);
    return titled(kPageTitles[HeaderPage], layout);
}

QWidget *TLabelDlg::makeLogoPage()
{
    logoFile_ = new QLineEdit(this);
    auto *select = new QPushButton(QStringLiteral("Select"), this);
    select->setAutoDefault(false);
    connect(select, &QPushButton::clicked, this, &TLabelDlg::selectLogo);
    auto *file = new QHBoxLayout;
    file->addWidget(logoFile_, 1);
    file->addWidget(select);
    logoLeft_ = lengthField();
    logoTop_ = lengthField();
    auto *layout = new QFormLayout;
    layout->addRow(QStringLiteral("Logo File:"), file);
    layout->addRow(QStringLiteral("Left:"), logoLeft_);
    layout->addRow(QStringLiteral("Top:"), logoTop_);
    return titled(kPageTitles[LogoPage], layout);
}

QRadioButton *TLabelDlg::paperButton(LabelPaper paper) const { return radio(paper_, int(paper)); }
QRadioButton *TLabelDlg::orientationButton(print::Orientation orientation) const
{
    return radio(orientation_, int(orientation));
}
QRadioButton *TLabelDlg::unitButton(MeasureUnit unit) const { return radio(unit_, int(unit)); }
QRadioButton *TLabelDlg::labelTypeButton(LabelType type) const { return radio(labelType_, int(type)); }
QRadioButton *TLabelDlg::shapeButton(LabelShape shape) const { return radio(shape_, int(shape)); }

// These return the checked button's id as the enum, since radioGroup used the enum codes as ids.
LabelType TLabelDlg::labelType() const { return LabelType(labelType_->checkedId()); }
LabelPaper TLabelDlg::paper() const { return LabelPaper(paper_->checkedId()); }
print::Orientation TLabelDlg::orientation() const { return print::Orientation(orientation_->checkedId()); }
MeasureUnit TLabelDlg::unit() const { return MeasureUnit(unit_->checkedId()); }

void TLabelDlg::showPage(int page) { showStep(pages_, previous_, next_, page); }

void TLabelDlg::showDefinition(const LabelDefinition &definition)
{
    // Every check() below may fire a toggle handler; with filling_ set, the unit and orientation
    // handlers only record the new state and do not convert or swap the texts.
    filling_ = true;
    const auto normalised = [this](const QString &text) { return normalisedNumber(text, separator_); };
    check(unit_, int(definition.unit));
    // Recorded directly as well, because no toggle fires when the button was already checked.
    shownUnit_ = definition.unit;
    check(orientation_, int(definition.orientation));
    shownOrientation_ = definition.orientation;
    check(paper_, int(definition.paper));
    pageWidth_->setText(normalised(definition.pageWidth));
    pageHeight_->setText(normalised(definition.pageHeight));
    // Called explicitly, since the paper toggle may not fire. A standard paper overwrites the size
    // just set with its exact size in the shown unit.
    paperChosen();
    check(shape_, int(definition.shape));
    showGeometry({normalised(definition.labelWidth), normalised(definition.labelHeight),
                  normalised(definition.horizontalPitch), normalised(definition.verticalPitch),
                  normalised(definition.leftPageMargin), normalised(definition.topPageMargin),
                  definition.labelsAcross.trimmed(), definition.labelsDown.trimmed()});
    // Until fillFromStock replaces it, the stock list holds only the definition's own stock name,
    // so a Custom type keeps that name.
    stock_->clear();
    stock_->addItem(definition.stockName);
    check(labelType_, int(definition.labelType));
    // For a stock type, the stock's geometry, shape and orientation override the stored ones.
    if (definition.labelType != LabelType::Custom)
        fillFromStock(definition.labelType, definition.stockName);

    // Stored spinner values are clamped or repaired into their ranges before display.
    printFrom_->setValue(repairedSpinnerValue(definition.printFromLabel, kPrintFromRange));
    recordsPerLabel_->setValue(
        repairedSpinnerValue(QString::number(definition.recordsPerLabel), kRecordsPerLabelRange));
    bodyLeft_->setText(normalised(definition.bodyLeftMargin));
    bodyTop_->setText(normalised(definition.bodyTopMargin));
    bodyFont_->setLabelFont(
        {definition.bodyFontName, definition.bodyFontStyle, definition.bodyFontSize, definition.bodyFontColour});
    headerText_->setPlainText(definition.headerLines.join(QLatin1Char('\n')));
    headerLeft_->setText(normalised(definition.headerLeftMargin));
    headerTop_->setText(normalised(definition.headerTopMargin));
    headerFont_->setLabelFont({definition.headerFontName, definition.headerFontStyle, definition.headerFontSize,
                               definition.headerFontColour});
    logoFile_->setText(definition.logoFile);
    logoLeft_->setText(normalised(definition.logoLeft));
    logoTop_->setText(normalised(definition.logoTop));
    // edit() emits entriesChanged, whose enableControls returns at once while filling_ is still
    // set.
    fields_->edit([&](FieldListEditor &editor) { editor.setEntries(fieldListEntries(definition.entries)); });
    filling_ = false;
    // With filling_ cleared, one enableControls applies every rule at once, and then the dialog
    // starts at the Fields page.
    enableControls();
    showPage(0);
}

void TLabelDlg::storeInto(LabelDefinition &definition) const
{
    // The texts are stored as typed, not normalised; the stock name is kept when the list is
    // empty.
    definition.entries = labelEntries(fields_->editor().entries());
    definition.labelType = labelType();
    definition.shape = LabelShape(shape_->checkedId());
    if (!stock_->currentText().isEmpty())
        definition.stockName = stock_->currentText();
    const SheetGeometryText geometry = shownGeometry();
    definition.labelWidth = geometry.labelWidth;
    definition.labelHeight = geometry.labelHeight;
    definition.horizontalPitch = geometry.horizontalPitch;
    definition.verticalPitch = geometry.verticalPitch;
    definition.leftPageMargin = geometry.leftMargin;
    definition.topPageMargin = geometry.topMargin;
    definition.labelsAcross = geometry.across;
    definition.labelsDown = geometry.down;
    // The typed text is read because the spinner may not have repaired it yet, and the repaired
    // value is stored back as text.
    definition.printFromLabel = QString::number(repairedSpinnerValue(printFrom_->typedText(), kPrintFromRange));
    definition.bodyLeftMargin = bodyLeft_->text();
    definition.bodyTopMargin = bodyTop_->text();
    const LabelFont &body = bodyFont_->labelFont();
    definition.bodyFontName = body.name;
    definition.bodyFontStyle = body.style;
    definition.bodyFontSize = body.size;
    definition.bodyFontColour = body.colour;
    // textLines drops a trailing line break, so it does not add an empty header line.
    definition.headerLines = textLines(headerText_->toPlainText());
    definition.headerLeftMargin = headerLeft_->text();
    definition.headerTopMargin = headerTop_->text();
    const LabelFont &header = headerFont_->labelFont();
    definition.headerFontName = header.name;
    definition.headerFontStyle = header.style;
    definition.headerFontSize = header.size;
    definition.headerFontColour = header.colour;
    definition.logoFile = logoFile_->text();
    definition.logoLeft = logoLeft_->text();
    definition.logoTop = logoTop_->text();
    definition.orientation = orientation();
    definition.unit = unit();
    definition.pageWidth = pageWidth_->text();
    definition.pageHeight = pageHeight_->text();
    definition.paper = paper();
    definition.recordsPerLabel = repairedSpinnerValue(recordsPerLabel_->typedText(), kRecordsPerLabelRange);
}

SheetGeometryText TLabelDlg::shownGeometry() const
{
    return {geometry_[0]->text(), geometry_[1]->text(), geometry_[2]->text(), geometry_[3]->text(),
            geometry_[4]->text(), geometry_[5]->text(), geometry_[6]->text(), geometry_[7]->text()};
}

void TLabelDlg::showGeometry(const SheetGeometryText &geometry)
{
    // Same order as geometry_; the loop is bounded by geometry_.size(), which is the eight fields.
    const QString *const texts[] = {&geometry.labelWidth,      &geometry.labelHeight, &geometry.horizontalPitch,
                                    &geometry.verticalPitch,   &geometry.leftMargin,  &geometry.topMargin,
                                    &geometry.across,          &geometry.down};
    for (size_t field = 0; field < geometry_.size(); ++field)
        geometry_[field]->setText(*texts[field]);
}

std::vector<QLineEdit *> TLabelDlg::insideLengths() const
{
    // Positions inside a label: they are converted when the unit changes, but the orientation swap
    // leaves them alone.
    return {bodyLeft_, bodyTop_, headerLeft_, headerTop_, logoLeft_, logoTop_};
}

void TLabelDlg::labelTypeChosen(LabelType type)
{
    // Switching to a stock type reloads the list, preferring the stock name now in the combo.
    if (type != LabelType::Custom)
        fillFromStock(type, stock_->currentText());
    enableControls();
}

void TLabelDlg::stockChosen()
{
    // Ignored while filling and for Custom labels, where no stock applies.
    if (!filling_ && labelType() != LabelType::Custom)
        fillFromStock(labelType(), stock_->currentText());
}

void TLabelDlg::fillFromStock(LabelType type, const QString &wanted)
{
    // The previous flag is restored at the end, so a call made during showDefinition leaves
    // filling on. Without the flag, the check() calls below would re-enter labelTypeChosen and
    // swap the geometry for the orientation.
    const bool wasFilling = filling_;
    filling_ = true;
    const StockChoice choice = chooseStock(type, wanted, setup_.programFolder, unit(), separator_);
    stock_->clear();
    stock_->addItems(choice.names);
    // If the chosen name is not in the list, indexOf gives -1 and the combo shows no current item.
    stock_->setCurrentIndex(int(choice.names.indexOf(choice.stockName)));
    if (choice.sheet) {
        showGeometry(choice.sheet->geometry);
        check(shape_, int(choice.sheet->shape));
        // The stock's values are those of its orientation: choosing it turns nothing.
        check(orientation_, int(choice.sheet->orientation));
        // The geometry just shown is in the stock's orientation, so a later user toggle swaps from
        // there.
        shownOrientation_ = choice.sheet->orientation;
    }
    // The type chooseStock returns is the one checked, and it may differ from the type asked for.
    check(labelType_, int(choice.type));
    filling_ = wasFilling;
    // Controls are updated before any error is shown; in a nested fill this returns early.
    enableControls();
    if (!choice.error.isEmpty())
        setup_.prompt.inform(choice.error, MessageKind::Error);
}

void TLabelDlg::paperChosen()
{
    // When paperPageSize yields no size, the width and height already typed stay as they are.
    if (const std::optional<PageSizeText> size = paperPageSize(paper(), unit(), separator_)) {
        pageWidth_->setText(size->width);
        pageHeight_->setText(size->height);
    }
    enableControls();
}

void TLabelDlg::orientationChosen()
{
    // Texts are swapped only when the new orientation differs from the one they express; after a
    // fill, shownOrientation_ already matches.
    if (!filling_ && orientation() != shownOrientation_)
        showGeometry(swappedForOrientation(shownGeometry()));
    shownOrientation_ = orientation();
}

void TLabelDlg::unitChosen()
{
    const MeasureUnit from = shownUnit_;
    // Recorded even while filling, so the next conversion starts from the unit the texts are
    // actually in.
    shownUnit_ = unit();
    if (filling_ || from == shownUnit_)
        return;
    showGeometry(convertedGeometry(shownGeometry(), from, shownUnit_, separator_));
    for (QLineEdit *field : insideLengths())
        field->setText(convertedLength(field->text(), from, shownUnit_, separator_));
    // A custom page size is converted like the other lengths; a standard paper is reset to its
    // exact size in the new unit.
    if (paper() == LabelPaper::Custom) {
        pageWidth_->setText(convertedLength(pageWidth_->text(), from, shownUnit_, separator_));
        pageHeight_->setText(convertedLength(pageHeight_->text(), from, shownUnit_, separator_));
    } else {
        paperChosen(); // exact, not a converted approximation
    }
}

void TLabelDlg::enableControls()
{
    if (filling_)
        return;
    // One rule set, from label type, paper and entry count, decides every control below.
    const LabelDialogControls controls = labelDialogControls(labelType(), paper(), fields_->editor().entryCount());
    stock_->setVisible(controls.stockListShown);
    for (QLineEdit *field : geometry_)
        field->setReadOnly(!controls.geometryEditable);
    // The shape follows the same flag as the geometry fields.
    for (QAbstractButton *button : shape_->buttons())
        button->setEnabled(controls.geometryEditable);
    pageWidth_->setReadOnly(!controls.pageSizeEditable);
    pageHeight_->setReadOnly(!controls.pageSizeEditable);
    // Print, Preview and Save share one flag.
    for (QPushButton *button : {print_, preview_, save_})
        button->setEnabled(controls.printable);
}

bool TLabelDlg::readyToPrint()
{
    // The definition is stored first, so the check sees the controls as they are; an empty refusal
    // text means printing may go ahead.
    storeInto(setup_.current);
    const QString refusal = LabelSettings::of(setup_.current).refusal();
    if (!refusal.isEmpty()) {
        setup_.prompt.inform(refusal, MessageKind::Warning);
        return false;
    }
    return true;
}

int TLabelDlg::copies() const
{
    // A command's shortcut leaves the focus in the spinner, so its text may not have been
    // repaired yet.
    return repairedSpinnerValue(copies_->typedText(), kCopiesRange);
}

void TLabelDlg::printLabels()
{
    if (!setup_.print || !readyToPrint())
        return;
    // No target means no destination was chosen, so nothing is printed.
    const std::optional<PrintTarget> target = setup_.destinations.target(this);
    if (!target)
        return;
    setup_.print(LabelPrintOrder{setup_.current, copies()}, *target);
}

void TLabelDlg::previewLabels()
{
    // The print and preview callbacks may be absent, in which case the buttons do nothing.
    if (!setup_.preview || !readyToPrint())
        return;
    setup_.preview(LabelPrintOrder{setup_.current, copies()});
}

void TLabelDlg::saveTemplate()
{
    LabelDefinitionList templates;
    // The template list is loaded fresh from the settings folder on each save, and newTemplateName
    // asks for a name through the lambda.
    templates.load(setup_.settingsFolder);
    const std::optional<QString> name = newTemplateName(
        templates,
        [this]() -> std::optional<QString> {
            QInputDialog ask(this);
            ask.setWindowTitle(QStringLiteral("Save Report Template"));
            ask.setLabelText(QStringLiteral("Enter Report Name:"));
            // The input dialog's own line edit gets the length cap.
            if (auto *edit = ask.findChild<QLineEdit *>())
                edit->setMaxLength(kMaxTemplateName);
            if (ask.exec() != QDialog::Accepted)
                return std::nullopt;
            return ask.textValue();
        },
        setup_.prompt);
    if (!name)
        return;
    // The controls are stored only once a name is accepted. If append fails, save is skipped and
    // the same error is shown.
    storeInto(setup_.current);
    LabelDefinition named = setup_.current;
    named.name = *name;
    if (!templates.append(named) || !templates.save(setup_.settingsFolder))
        reportTemplatesNotSaved();
}

void TLabelDlg::loadTemplate()
{
    LabelDefinitionList templates;
    templates.load(setup_.settingsFolder);
    QStringList names;
    for (int position = 0; position < templates.count(); ++position)
        names << templates.at(position).name;
    const std::optional<TemplateChoice> choice = TLoadTemplateDlg::ask(
        this, QStringLiteral("Load Label Template"), QStringLiteral("Label Templates:"), names, setup_.prompt);
    if (!choice)
        return;
    // The list is written back whatever the choice yields; only a chosen definition replaces
    // setup_.current and refills the dialog.
    const std::optional<LabelDefinition> chosen = applyTemplateChoice(templates, *choice);
    if (!templates.save(setup_.settingsFolder))
        reportTemplatesNotSaved();
    if (!chosen)
        return;
    setup_.current = *chosen;
    showDefinition(setup_.current);
}

void TLabelDlg::reportTemplatesNotSaved()
{
    // The message names the full path of the templates file in the settings folder.
    setup_.prompt.inform(QString::fromLatin1(kLabelTemplatesNotSaved), MessageKind::Error,
                         QDir(setup_.settingsFolder).filePath(QLatin1String(kLabelTemplatesFile)));
}

void TLabelDlg::selectLogo()
{
    const QString chosen = setup_.chooseLogo(this, logoFile_->text());
    // An empty result means the choice was cancelled; a chosen path that fails isLogoFile is
    // reported and not shown.
    if (chosen.isEmpty())
        return;
    if (!isLogoFile(chosen)) {
        setup_.prompt.inform(QString::fromLatin1(kLogoNotAFileMessage) + chosen, MessageKind::Warning);
        return;
    }
    logoFile_->setText(chosen);
}

void TLabelDlg::done(int result)
{
    // The controls are stored on every close, including Close and Escape, so setup_.current keeps
    // the edits.
    storeInto(setup_.current);
    QDialog::done(result);
}

} // namespace numora::reports
