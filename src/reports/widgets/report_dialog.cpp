/*
 * Builds the five-page report dialog (fields, options, page, fonts, title) over the run's current
 * ReportDefinition and keeps it in step with the controls. showDefinition fills every control from
 * a normalised copy with filling_ set, so that the paper, layout and unit handlers change nothing.
 * shown reads the controls back into a copy of the current definition; done, print, preview and
 * save store that copy into the current one. Lengths are edited as text in shownUnit_, which
 * changes only in showDefinition and in unitChosen, where every length and field width is
 * converted.
 */
#include "reports/widgets/report_dialog.h"

#include "core/help_topics.h"
#include "core/prompt.h"
#include "reports/field_list_editor.h"
#include "reports/report_dialog_rules.h"
#include "reports/report_settings.h"
#include "reports/widgets/destination_chooser.h"
#include "reports/widgets/dialog_steps.h"
#include "reports/widgets/field_list_editor_widget.h"
#include "reports/widgets/load_template_dialog.h"
#include "reports/widgets/typed_key_filter.h"

#include <QButtonGroup>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace numora::reports {

namespace {

// The small picture of the chosen sheet in its orientation.
class SheetPicture : public QWidget {
public:
    // The function is called at every paint, so the picture always follows the controls' current
    // sheet size and orientation.
    explicit SheetPicture(std::function<std::pair<QSizeF, print::Orientation>()> sheet,
                          QWidget *parent)
        : QWidget(parent), sheet_(std::move(sheet))
    {
        setMinimumSize(90, 90);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const auto [size, orientation] = sheet_();
        // The inset leaves 2 more pixels on the right and at the bottom for the shadow, which is
        // drawn offset by 2.
        const QRectF page =
            sheetPictureRect(QRectF(rect()).adjusted(6, 6, -8, -8), size, orientation);
        // When sheetPictureRect gives an empty rectangle, nothing is painted, not even a frame.
        if (page.isEmpty())
            return;
        QPainter painter(this);
        // The shadow goes first and the white page over it, so only the offset edge of the shadow
        // shows.
        painter.fillRect(page.translated(2, 2), palette().shadow());
        painter.fillRect(page, Qt::white);
        painter.setPen(palette().windowText().color());
        painter.drawRect(page);
    }

private:
    std::function<std::pair<QSizeF, print::Orientation>()> sheet_;
};


QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // A bold copy of the label's own font, used for each page heading.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

TReportDlg::TReportDlg(ReportDialogContext context, QWidget *parent)
    : QDialog(parent), context_(std::move(context)), pages_(new QStackedWidget(this))
{
    setWindowTitle(context_.oneRecord ? tr("Print Report - One Record") : tr("Print Report"));
    // The template-name and font askers are held in members and set here to Qt's input and font
    // dialogs, parented on this dialog; a cancel gives nothing.
    askTemplateName = [this]() -> std::optional<QString> {
        bool ok = false;
        const QString name =
            QInputDialog::getText(this, tr("Save Report Template"), tr("Enter Report Name:"),
                                  QLineEdit::Normal, QString(), &ok);
        // An accepted empty name comes back as an empty string, not as nothing.
        return ok ? std::optional<QString>(name) : std::nullopt;
    };
    chooseFont = [this](const QFont &font) -> std::optional<QFont> {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, this);
        return ok ? std::optional<QFont>(chosen) : std::nullopt;
    };

    // The order of addWidget fixes the page indices that showPage and Previous/Next step through:
    // 0 fields, 1 options, 2 page, 3 fonts, 4 title.
    pages_->addWidget(makeFieldsPage());
    pages_->addWidget(makeOptionsPage());
    pages_->addWidget(makePagePage());
    pages_->addWidget(makeFontsPage());
    pages_->addWidget(makeTitlePage());

    previous_ = new QPushButton(tr("<< P&revious"), this);
    next_ = new QPushButton(tr("&Next >>"), this);
    print_ = new QPushButton(tr("&Print"), this);
    preview_ = new QPushButton(tr("Pre&view"), this);
    save_ = new QPushButton(tr("&Save"), this);
    load_ = new QPushButton(tr("&Load"), this);
    close_ = new QPushButton(tr("&Close"), this);
    // None of the buttons is auto-default, so a focused button never becomes the default and Enter
    // presses none of them.
    for (QPushButton *button : {previous_, next_, print_, preview_, save_, load_, close_})
        button->setAutoDefault(false);
    destination_ = new DestinationChooser(context_.destinations, context_.prompt, this);

    auto *stepping = new QHBoxLayout;
    stepping->addWidget(previous_);
    stepping->addWidget(next_);
    stepping->addStretch();
    auto *commands = new QVBoxLayout;
    for (QPushButton *button : {print_, preview_, save_, load_})
        commands->addWidget(button);
    commands->addStretch();
    commands->addWidget(close_);
    commands->addWidget(makeHelpButton(this, help::PrintReport));
    auto *layout = new QGridLayout(this);
    layout->addWidget(pages_, 0, 0);
    layout->addLayout(commands, 0, 1);
    layout->addLayout(stepping, 1, 0);
    layout->addWidget(destination_, 2, 0, 1, 2);

    // The target page is computed from the current index and handed to showStep.
    connect(previous_, &QPushButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { showPage(currentPage() + 1); });
    connect(print_, &QPushButton::clicked, this, &TReportDlg::printReport);
    connect(preview_, &QPushButton::clicked, this, &TReportDlg::previewReport);
    connect(save_, &QPushButton::clicked, this, &TReportDlg::saveTemplate);
    connect(load_, &QPushButton::clicked, this, &TReportDlg::loadTemplate);
    // Close rejects the dialog, and done still stores the controls into the current definition.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    // Called last, once every control exists, because showDefinition touches all of them.
    showDefinition(context_.current);
}

TReportDlg::~TReportDlg() = default;

// Each button's id is its position in `texts`, so checkedId() casts straight to the definition's
// option or enum: the first text is id 0. The group is returned through the reference and owned by
// the box.
QGroupBox *TReportDlg::makeChoices(const QString &title, const QStringList &texts,
                                   QButtonGroup *&group)
{
    auto *box = new QGroupBox(title, this);
    auto *column = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int id = 0; id < texts.size(); ++id) {
        auto *button = new QRadioButton(texts.at(id), box);
        group->addButton(button, id);
        column->addWidget(button);
    }
    return box;
}

QLineEdit *TReportDlg::makeLengthEdit()
{
    auto *edit = new QLineEdit(this);
    // The separator is captured by value; acceptsLengthCharacter accepts or refuses each typed
    // character.
    TypedKeyFilter::install(edit, [separator = context_.decimalSeparator](QChar typed) {
        return acceptsLengthCharacter(typed, separator);
    });
    return edit;
}

QWidget *TReportDlg::makeFieldsPage()
{
    auto *page = new QWidget(this);
    // A new entry's default width is worked out in shownUnit_ at the moment it is asked for, so it
    // follows unit changes.
    fieldList_ = new FieldListEditorWidget(
        context_.fieldNames,
        FieldListEditor(context_.fieldKinds,
                        [this](EntryKind kind) { return defaultEntryWidth(kind, shownUnit_); }),
        IncludedColumn::Width, context_.decimalSeparator, page);
    widthLabel_ = new QLabel(tr("Width:"), page);
    width_ = makeLengthEdit();
    width_->setToolTip(tr("Selected Field Width in Units (only for Column Report Layout)"));
    widthLabel_->setBuddy(width_);
    // The field list keeps its place whether or not the selected entry has a width.
    for (QWidget *widget : {static_cast<QWidget *>(widthLabel_), static_cast<QWidget *>(width_)}) {
        QSizePolicy policy = widget->sizePolicy();
        // Hiding the width row would otherwise let the field list grow into its space and shift.
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }

    auto *widthRow = new QHBoxLayout;
    widthRow->addStretch();
    widthRow->addWidget(widthLabel_);
    widthRow->addWidget(width_);
    auto *column = new QVBoxLayout(page);
    column->addWidget(heading(tr("Data Fields:"), page));
    column->addWidget(fieldList_, 1);
    column->addLayout(widthRow);

    // Each change to the entries refreshes the width row and the Print, Preview and Save buttons,
    // which follow the editor's print enabling.
    connect(fieldList_, &FieldListEditorWidget::entriesChanged, this, [this] {
        showEntry();
        enableRunButtons();
    });
    // textEdited, not textChanged, so widths that showEntry writes into the box are not fed back
    // into the editor.
    connect(width_, &QLineEdit::textEdited, this, &TReportDlg::widthTyped);
    return page;
}

QWidget *TReportDlg::makeOptionsPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    grid->addWidget(heading(tr("Report Options:"), page), 0, 0, 1, 2);
    grid->addWidget(makeChoices(tr("Field Names"),
                                {tr("Print Field Names"), tr("Don't Print Field Names")},
                                fieldNames_),
                    1, 0);
    grid->addWidget(
        makeChoices(tr("Report Layout"), {tr("Fields In Columns"), tr("Fields In Rows")}, layout_),
        1, 1);
    // The grid box is kept in a member so that layoutChosen and showDefinition can enable or
    // disable it.
    gridBox_ = makeChoices(tr("Grid"), {tr("Print Grid"), tr("Don't Print Grid")}, grid_);
    grid->addWidget(gridBox_, 2, 0);
    grid->addWidget(makeChoices(tr("Units Of Measure"), {tr("inches"), tr("centimeters")}, unit_),
                    2, 1);
    totalsBox_ = makeChoices(
        tr("Totals"), {tr("Total Numeric Fields"), tr("Don't Total Numeric Fields")}, totals_);
    grid->addWidget(totalsBox_, 3, 0);
    grid->setRowStretch(4, 1);
    // Hidden when the field kinds offer no totals; its option is still filled and stored like the
    // others.
    totalsBox_->setVisible(totalsOffered(context_.fieldKinds));

    // idToggled fires for both the button turned off and the button turned on; only the checked
    // one acts.
    connect(layout_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            layoutChosen();
    });
    connect(unit_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            unitChosen();
    });
    return page;
}

QWidget *TReportDlg::makePagePage()
{
    auto *page = new QWidget(this);
    left_ = makeLengthEdit();
    right_ = makeLengthEdit();
    top_ = makeLengthEdit();
    bottom_ = makeLengthEdit();
    pageWidth_ = makeLengthEdit();
    pageHeight_ = makeLengthEdit();

    auto *margins = new QGroupBox(tr("Margins in Units"), page);
    auto *marginForm = new QFormLayout(margins);
    marginForm->addRow(tr("Left:"), left_);
    marginForm->addRow(tr("Right:"), right_);
    marginForm->addRow(tr("Top:"), top_);
    marginForm->addRow(tr("Bottom:"), bottom_);

    // The ids, Letter 0 to Custom 4, are cast straight to PaperChoice, so this order must match
    // its values.
    QGroupBox *size = makeChoices(
        tr("Page Size in Units"),
        {tr("Letter"), tr("Legal"), tr("A4"), tr("Envelope #10"), tr("Custom")}, paper_);
    auto *sizeForm = new QFormLayout;
    sizeForm->addRow(tr("Width:"), pageWidth_);
    sizeForm->addRow(tr("Height:"), pageHeight_);
    // The cast relies on makeChoices giving every box a QVBoxLayout.
    static_cast<QVBoxLayout *>(size->layout())->addLayout(sizeForm);

    QGroupBox *orientation =
        makeChoices(tr("Page Orientation"), {tr("Portrait"), tr("Landscape")}, orientation_);
    sheetPicture_ = new SheetPicture(
        [this] {
            // The whole shown definition is read at each paint to get the sheet size and
            // orientation.
            const ReportDefinition definition = shown();
            return std::pair(shownSheet(definition), definition.orientation);
        },
        page);
    static_cast<QVBoxLayout *>(orientation->layout())->addWidget(sheetPicture_);

    auto *grid = new QGridLayout(page);
    grid->addWidget(heading(tr("Page Settings:"), page), 0, 0, 1, 3);
    grid->addWidget(margins, 1, 0);
    grid->addWidget(size, 1, 1);
    grid->addWidget(orientation, 1, 2);
    grid->setRowStretch(2, 1);

    connect(paper_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (!checked)
            return;
        // While filling, the width and height keep the definition's values. Only a paper the user
        // picks writes that paper's size, in the shown unit, into them. When paperSheet has no
        // size for the choice, the texts stay as they are.
        if (!filling_)
            if (const std::optional<QSizeF> sheet =
                    paperSheet(PaperChoice(paper_->checkedId()), shownUnit_)) {
                pageWidth_->setText(lengthText(sheet->width(), context_.decimalSeparator));
                pageHeight_->setText(lengthText(sheet->height(), context_.decimalSeparator));
            }
        // Also run while filling, so the read-only state and the picture follow the paper.
        showPaperSize();
    });
    connect(orientation_, &QButtonGroup::idToggled, sheetPicture_,
            [this] { sheetPicture_->update(); });
    // Typing a custom size redraws the picture at once.
    for (QLineEdit *edit : {pageWidth_, pageHeight_})
        connect(edit, &QLineEdit::textChanged, sheetPicture_, [this] { sheetPicture_->update(); });
    return page;
}

QWidget *TReportDlg::makeFontsPage()
{
    auto *page = new QWidget(this);
    fontName_ = new QLabel(page);
    fontStyle_ = new QLabel(page);
    fontSize_ = new QLabel(page);
    auto *change = new QPushButton(tr("Change Font"), page);
    change->setAutoDefault(false);
    fontColour_ = new ColourButton([this](const QColor &initial, QWidget *parent) { return chooseColour(initial, parent); },
                                   page);
    auto *form = new QFormLayout;
    form->addRow(tr("Name:"), fontName_);
    form->addRow(tr("Style:"), fontStyle_);
    form->addRow(tr("Size:"), fontSize_);
    auto *column = new QVBoxLayout(page);
    column->addWidget(heading(tr("Fonts:"), page));
    column->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(change);
    buttons->addWidget(fontColour_);
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();
    connect(change, &QPushButton::clicked, this, &TReportDlg::changeFont);
    return page;
}

QWidget *TReportDlg::makeTitlePage()
{
    auto *page = new QWidget(this);
    title_ = new QLineEdit(page);
    // The printout keeps no more of it; a longer box would take text that never prints.
    title_->setMaxLength(kMaxTitleLength);
    auto *grid = new QGridLayout(page);
    grid->addWidget(heading(tr("Report Title:"), page), 0, 0, 1, 2);
    grid->addWidget(title_, 1, 0, 1, 2);
    grid->addWidget(makeChoices(tr("Title Options"),
                                {tr("Print On First Page Only"), tr("Print On All Pages")},
                                titleOption_),
                    2, 0);
    grid->addWidget(
        makeChoices(tr("Page Numbers/Date"),
                    {tr("Do Not Print"), tr("Print At The Top"), tr("Print At The Bottom")},
                    pageNumber_),
        2, 1);
    grid->setRowStretch(3, 1);
    return page;
}

int TReportDlg::currentPage() const { return pages_->currentIndex(); }

void TReportDlg::showPage(int page) { showStep(pages_, previous_, next_, page); }

void TReportDlg::showDefinition(const ReportDefinition &definition)
{
    ReportDefinition normalised = definition;
    // Normalising works on a copy; the current definition is left as it is here.
    normaliseForDialog(normalised, context_.decimalSeparator);

    // filling_ stays set until every control is filled, so the paper handler keeps the
    // definition's width and height, layoutChosen keeps its grid option, and unitChosen converts
    // nothing.
    filling_ = true;
    // shownUnit_ is set before the unit button and the entries, so the lengths and default widths
    // are read in the definition's unit.
    shownUnit_ = normalised.unit;
    check(fieldNames_, normalised.fieldNamesOption);
    check(layout_, int(normalised.layout));
    check(grid_, normalised.gridOption);
    check(unit_, int(normalised.unit));
    check(totals_, normalised.totalsOption);
    left_->setText(normalised.leftMargin);
    right_->setText(normalised.rightMargin);
    top_->setText(normalised.topMargin);
    bottom_->setText(normalised.bottomMargin);
    pageWidth_->setText(normalised.pageWidth);
    pageHeight_->setText(normalised.pageHeight);
    // The paper is checked after the width and height are filled; with filling_ set, those stored
    // sizes stay.
    check(paper_, int(normalised.paper));
    check(orientation_, int(normalised.orientation));
    showFont(normalised.fontName, normalised.fontStyle, normalised.fontSize);
    fontColour_->setStoredColour(normalised.fontColour);
    title_->setText(normalised.title);
    check(titleOption_, int(normalised.titleOption));
    check(pageNumber_, int(normalised.pageNumberOption));
    fieldList_->edit([&](FieldListEditor &editor) { editor.setEntries(entriesOf(normalised)); });
    filling_ = false;

    // The grid box, paper fields, width row and buttons are set again here, because checking a
    // button that is already checked emits no toggle and runs no handler.
    gridBox_->setEnabled(gridFor(normalised.layout).enabled);
    showPaperSize();
    showEntry();
    enableRunButtons();
    // Every fill, including one after a template load, starts on the first page.
    showPage(0);
}

ReportDefinition TReportDlg::shown() const
{
    // Starts from the current definition, so fields that have no control here keep their values.
    ReportDefinition definition = context_.current;
    definition.fieldNamesOption = fieldNames_->checkedId();
    definition.layout = ReportLayout(layout_->checkedId());
    definition.gridOption = grid_->checkedId();
    definition.totalsOption = totals_->checkedId();
    // The font comes from the kept values, not from the labels, which show the style only as text.
    definition.fontName = fontNameValue_;
    definition.fontStyle = fontStyleValue_;
    definition.fontSize = fontSizeValue_;
    definition.fontColour = fontColour_->storedColour();
    definition.leftMargin = left_->text();
    definition.rightMargin = right_->text();
    definition.topMargin = top_->text();
    definition.bottomMargin = bottom_->text();
    definition.pageWidth = pageWidth_->text();
    definition.pageHeight = pageHeight_->text();
    definition.paper = PaperChoice(paper_->checkedId());
    definition.orientation = print::Orientation(orientation_->checkedId());
    definition.title = title_->text();
    definition.titleOption = TitleOption(titleOption_->checkedId());
    definition.pageNumberOption = PageNumberOption(pageNumber_->checkedId());
    // The unit stored is shownUnit_, the unit the length texts are in, not the checked button; the
    // two differ only inside unitChosen.
    definition.unit = shownUnit_;
    storeEntries(definition, fieldList_->editor().entries());
    return definition;
}

void TReportDlg::showFont(const QString &name, quint8 style, int size)
{
    fontNameValue_ = name;
    fontStyleValue_ = style;
    fontSizeValue_ = size;
    fontName_->setText(name);
    fontStyle_->setText(fontStyleText(style));
    fontSize_->setText(QString::number(size));
}

void TReportDlg::showPaperSize()
{
    const bool custom = PaperChoice(paper_->checkedId()) == PaperChoice::Custom;
    // Only Custom lets the user type a page size; every other paper shows its own size read-only.
    pageWidth_->setReadOnly(!custom);
    pageHeight_->setReadOnly(!custom);
    sheetPicture_->update();
}

void TReportDlg::showEntry()
{
    const FieldListEditor &editor = fieldList_->editor();
    const bool visible = widthShown(ReportLayout(layout_->checkedId()), editor);
    widthLabel_->setVisible(visible);
    width_->setVisible(visible);
    // While the user is typing a width, the box is not rewritten from the stored width, so the
    // text typed so far stays as typed.
    if (visible && !typingWidth_)
        width_->setText(widthText(editor.entries()[size_t(editor.currentEntry())].width,
                                  context_.decimalSeparator));
}

void TReportDlg::layoutChosen()
{
    const GridChoice choice = gridFor(ReportLayout(layout_->checkedId()));
    // While filling, the definition's own grid option stays; a layout the user picks checks the
    // grid option that gridFor gives for it.
    if (!filling_)
        check(grid_, choice.gridOption);
    gridBox_->setEnabled(choice.enabled);
    showEntry();
}

void TReportDlg::unitChosen()
{
    if (filling_)
        return;
    const MeasureUnit from = shownUnit_;
    const auto to = MeasureUnit(unit_->checkedId());
    // A toggle back to the unit already shown converts nothing.
    if (from == to)
        return;
    // The lengths are read while shownUnit_ is still `from`, and converted on a copy.
    ReportDefinition converted = shown();
    changeUnit(converted, to, context_.decimalSeparator);
    // filling_ guards the text changes, and shownUnit_ becomes `to` only after the converted texts
    // are in.
    filling_ = true;
    left_->setText(converted.leftMargin);
    right_->setText(converted.rightMargin);
    top_->setText(converted.topMargin);
    bottom_->setText(converted.bottomMargin);
    pageWidth_->setText(converted.pageWidth);
    pageHeight_->setText(converted.pageHeight);
    shownUnit_ = to;
    filling_ = false;
    // Field widths are converted from `from` to `to` with widthInUnit after the margins and page
    // size.
    fieldList_->edit([&](FieldListEditor &editor) {
        editor.convertWidths([&](int width) { return widthInUnit(width, from, to); });
    });
}

void TReportDlg::widthTyped(const QString &text)
{
    // A text with more decimals than cutToTwoDecimals lets through is put back into the box cut
    // down, and the cut text is what gets stored.
    const QString cut = cutToTwoDecimals(text, context_.decimalSeparator);
    if (cut != text)
        width_->setText(cut);
    // typingWidth_ stops showEntry from rewriting the box while the typed width is being stored.
    typingWidth_ = true;
    fieldList_->edit([&](FieldListEditor &editor) {
        editor.setCurrentWidth(widthOfText(cut, context_.decimalSeparator));
    });
    typingWidth_ = false;
}

void TReportDlg::changeFont()
{
    // The style bits are read as in LabelFont: 1 bold, 2 italic, 4 underline, 8 strike-out. A
    // stored size below 1 opens the dialog at 1 point.
    QFont font(fontNameValue_, std::max(1, fontSizeValue_));
    font.setBold(fontStyleValue_ & 1);
    font.setItalic(fontStyleValue_ & 2);
    font.setUnderline(fontStyleValue_ & 4);
    font.setStrikeOut(fontStyleValue_ & 8);
    const std::optional<QFont> chosen = chooseFont(font);
    if (!chosen)
        return;
    // For example, bold italic gives 1 | 2 = 3.
    const quint8 style = quint8((chosen->bold() ? 1 : 0) | (chosen->italic() ? 2 : 0)
                                | (chosen->underline() ? 4 : 0) | (chosen->strikeOut() ? 8 : 0));
    // A font chosen by pixel size has no point size; the definition keeps points.
    const int size = chosen->pointSize() > 0 ? chosen->pointSize() : fontSizeValue_;
    showFont(chosen->family(), style, size);
}

void TReportDlg::enableRunButtons()
{
    // Print, Preview and Save share the editor's print enabling; Load stays enabled.
    const bool canRun = fieldList_->editor().enabling().print;
    print_->setEnabled(canRun);
    preview_->setEnabled(canRun);
    save_->setEnabled(canRun);
}

void TReportDlg::storeIntoCurrent() { context_.current = shown(); }

// Every close, whether by Close, Escape or the window's close button, goes through done, so the
// shown controls always reach the current definition.
void TReportDlg::done(int result)
{
    storeIntoCurrent();
    QDialog::done(result);
}

std::optional<ReportJob> TReportDlg::checkedJob()
{
    const ReportDefinition definition = shown();
    // A margin warning stops print and preview before the destination is asked for or anything is
    // stored.
    if (const std::optional<QString> warning = marginWarning(definition)) {
        context_.prompt.inform(*warning, MessageKind::Warning);
        return std::nullopt;
    }
    // The job carries the shown copy built here.
    return ReportJob{.definition = definition, .oneRecord = context_.oneRecord};
}

void TReportDlg::printReport()
{
    const std::optional<ReportJob> job = checkedJob();
    if (!job)
        return;
    // The destination is asked for only after the check, and a cancelled choice stores nothing
    // here.
    const std::optional<PrintTarget> target = context_.destinations.target(this);
    if (!target)
        return;
    storeIntoCurrent();
    // When no print callback is set, only the store happens.
    if (context_.print)
        context_.print(*job, *target);
}

void TReportDlg::previewReport()
{
    const std::optional<ReportJob> job = checkedJob();
    if (!job)
        return;
    storeIntoCurrent();
    if (context_.preview)
        context_.preview(*job);
}

void TReportDlg::saveTemplate()
{
    ReportTemplateList templates;
    // The list is read from the settings folder at each save and is not kept between calls.
    templates.load(context_.settingsFolder);
    const std::optional<QString> name =
        newTemplateName(templates, askTemplateName, context_.prompt);
    if (!name)
        return;
    // The controls are stored only once a name is given. The template is a named copy, so the
    // current definition keeps its own name.
    storeIntoCurrent();
    ReportDefinition named = context_.current;
    named.name = *name;
    // A refused append and a failed write give the same error message.
    if (!templates.append(named) || !templates.save(context_.settingsFolder))
        context_.prompt.inform(tr("Could not save the report templates!"), MessageKind::Error);
}

void TReportDlg::loadTemplate()
{
    ReportTemplateList templates;
    templates.load(context_.settingsFolder);
    QStringList names;
    // The names are taken in list order, so row i in the load window is template i.
    for (int position = 0; position < templates.count(); ++position)
        names << templates.at(position).name;
    const std::optional<TemplateChoice> choice = TLoadTemplateDlg::ask(
        this, tr("Load Report Template"), tr("Report Templates:"), names, context_.prompt);
    if (!choice)
        return;
    const std::optional<ReportDefinition> selected = applyTemplateChoice(templates, *choice);
    // The list is written on every accepted choice, even when nothing was selected, because the
    // window's deletions count on OK.
    if (!templates.save(context_.settingsFolder))
        context_.prompt.inform(tr("Could not save the report templates!"), MessageKind::Error);
    if (!selected)
        return;
    // The loaded template replaces the current definition, and the dialog refills from it, back on
    // the first page.
    context_.current = *selected;
    showDefinition(context_.current);
}

} // namespace numora::reports
