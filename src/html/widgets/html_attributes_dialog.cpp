/*
 * Edits the attributes of one report page in a dialog with five forms in a stacked widget, one
 * shown at a time, starting with the form picked from the part and level it was opened for. Each
 * form has a make function that builds its widgets once, a show function that fills them from
 * definition_ or page_, and a store function that writes them back. OK stores just the form on
 * screen. The menu form is reached from the page attributes, edits copies of both menus, and its
 * OK or Cancel returns to the page attributes instead of closing.
 */
#include "html/widgets/html_attributes_dialog.h"

#include "core/help_topics.h"
#include "core/prompt.h"
#include "html/attribute_rules.h"
#include "html/widgets/html_text_edit.h"
#include "html/widgets/look_widgets.h"
#include "platform/help_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace numora::html {

namespace {

// An empty edit gives no lines rather than one empty line, since splitting an empty string yields
// a single empty element.
QStringList linesOf(const QPlainTextEdit &edit)
{
    const QString text = edit.toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// The range is set before any value, so later setValue calls are clamped into it.
QSpinBox *spinBox(int minimum, int maximum, const QString &suffix = {})
{
    auto *box = new QSpinBox;
    box->setRange(minimum, maximum);
    box->setSuffix(suffix);
    box->setMaximumWidth(120);
    return box;
}

// "Insert into this HTML Page:" and "HTML File Name:": a file name with "Select".
QWidget *htmlFileRow(QLineEdit *edit)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *select = new QPushButton(QStringLiteral("Select"));
    layout->addWidget(edit, 1);
    layout->addWidget(select);
    // The file dialog starts at the current text; a cancelled dialog returns an empty name, which
    // leaves the field as it was.
    QObject::connect(select, &QPushButton::clicked, edit, [edit] {
        const QString file = QFileDialog::getOpenFileName(edit->window(), QStringLiteral("Select"), edit->text(),
                                                          QStringLiteral("HTML Files (*.htm *.html)"));
        if (!file.isEmpty())
            edit->setText(file);
    });
    return row;
}

// A page of the dialog keeps its rows together at the top, however tall the tallest page
// makes the dialog.
QWidget *topAligned(QWidget *page)
{
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    layout->addStretch(1);
    return holder;
}

QWidget *colourWithUse(ColourBox *box, QCheckBox *use)
{
    // Puts the use box and its colour box side by side, with a stretch keeping them at the left.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(use);
    layout->addWidget(box);
    layout->addStretch();
    return row;
}

} // namespace

THtmlAttributesDlg::THtmlAttributesDlg(const AttributesSource &source, Prompt &prompt, QWidget *parent)
    : QDialog(parent), definition_(source.definition), page_(source.definition.page(source.level)), opened_(source),
      prompt_(prompt)
{
    setWindowTitle(attributesCaption(source.level));
    // Forms are added in the order of AttributesPage's values: shownPage and showPage convert
    // between the enum and the stack index directly, so reordering these lines would show and
    // store the wrong forms.
    pages_ = new QStackedWidget;
    pages_->addWidget(topAligned(makePageAttributesPage()));
    pages_->addWidget(topAligned(makeHeaderFooterPage()));
    pages_->addWidget(topAligned(makeRecordBodyPage()));
    pages_->addWidget(topAligned(makeGroupBodyPage()));
    pages_->addWidget(topAligned(makeMenuPage()));

    ok_ = new QPushButton(QStringLiteral("&OK"));
    cancel_ = new QPushButton(QStringLiteral("&Cancel"));
    auto *help = new QPushButton(QStringLiteral("Help"));
    // OK is the default button, so Enter runs accept, which on the menu form only returns to the
    // page attributes.
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &THtmlAttributesDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &THtmlAttributesDlg::reject);
    connect(help, &QPushButton::clicked, this, [this] { platform::showHelp(this, help::HtmlAttributes); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);

    // Only the first form is filled here; because accept stores just the form on screen, unfilled
    // forms are never written back. The menu form is filled by openMenuPage instead.
    const AttributesPage first = attributesPageFor(source.part, source.level, definition_.levels);
    switch (first) {
    case AttributesPage::PageAttributes: showPageAttributes(); break;
    case AttributesPage::HeaderFooter: showHeaderFooter(); break;
    case AttributesPage::RecordBody: showRecordBody(); break;
    case AttributesPage::GroupBody: showGroupBody(); break;
    case AttributesPage::Menu: break;
    }
    showPage(first);
}

THtmlAttributesDlg::~THtmlAttributesDlg() = default;

AttributesPage THtmlAttributesDlg::shownPage() const
{
    // Depends on the stack order matching AttributesPage, as set up in the constructor.
    return AttributesPage(pages_->currentIndex());
}

void THtmlAttributesDlg::showPage(AttributesPage page)
{
    pages_->setCurrentIndex(int(page));
}

QWidget *THtmlAttributesDlg::makePageAttributesPage()
{
    auto *page = new QGroupBox(QStringLiteral("Page Attributes:"));
    auto *form = new QFormLayout(page);
    backgroundColour_ = new ColourBox;
    pageTitle_ = new QLineEdit;
    background_ = new PictureBox(QStringLiteral("Background"));
    keywords_ = new QPlainTextEdit;
    keywords_->setMaximumHeight(60);
    description_ = new QPlainTextEdit;
    description_->setMaximumHeight(60);
    prolog_ = new QCheckBox(QStringLiteral("Include HTML Prolog/Epilog (<HTML>,<HEAD>,<TITLE>)"));
    form->addRow(QStringLiteral("Background Color:"), backgroundColour_);
    form->addRow(QStringLiteral("HTML Page Title:"), pageTitle_);
    form->addRow(QStringLiteral("Background Graphic:"), background_);
    form->addRow(QStringLiteral("Keywords META TAG:"), keywords_);
    form->addRow(QStringLiteral("Description META TAG:"), description_);
    form->addRow(prolog_);

    auto *links = new QGroupBox(QStringLiteral("URL Link Colors"));
    links->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *linkRow = new QHBoxLayout(links);
    link_ = new ColourBox;
    visited_ = new ColourBox;
    active_ = new ColourBox;
    // Each caption label goes just before its colour box in the one row.
    for (auto [caption, box] : {std::pair{"Link:", link_}, {"Visited Link:", visited_}, {"Active Link:", active_}}) {
        linkRow->addWidget(new QLabel(QString::fromLatin1(caption)));
        linkRow->addWidget(box);
    }
    linkRow->addStretch();
    form->addRow(links);

    embed_ = new QCheckBox(QStringLiteral("Embed Page In Table (check if you want to create Menu)"));
    form->addRow(embed_);
    // The embedding options sit in a group that showEmbedding hides while the embed box is
    // unchecked.
    embedding_ = new QGroupBox;
    embedding_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *embedForm = new QFormLayout(embedding_);
    leftMargin_ = spinBox(0, 2000);
    topMargin_ = spinBox(0, 2000);
    leftColour_ = new ColourBox;
    topColour_ = new ColourBox;
    useLeftColour_ = new QCheckBox;
    useTopColour_ = new QCheckBox;
    pageMenu_ = new QComboBox;
    pageMenu_->addItems({QStringLiteral("No Menu"), QStringLiteral("Horizontal Menu"), QStringLiteral("Vertical Menu"),
                         QStringLiteral("Both Menus")});
    editMenu_ = new QPushButton(QStringLiteral("Create/Edit Menu"));
    auto *menuRow = new QHBoxLayout;
    menuRow->addWidget(pageMenu_);
    menuRow->addWidget(editMenu_);
    menuRow->addStretch();
    embedForm->addRow(QStringLiteral("Page Left Margin (pixels):"), leftMargin_);
    embedForm->addRow(QStringLiteral("Page Top Margin (pixels):"), topMargin_);
    embedForm->addRow(QStringLiteral("Left Margin Color:"), colourWithUse(leftColour_, useLeftColour_));
    embedForm->addRow(QStringLiteral("Top Margin Color:"), colourWithUse(topColour_, useTopColour_));
    embedForm->addRow(QStringLiteral("Page Menu:"), menuRow);
    form->addRow(embedding_);

    // Both the embed box and the menu choice rerun showEmbedding, which sets the group's
    // visibility and the edit button together.
    connect(embed_, &QCheckBox::toggled, this, &THtmlAttributesDlg::showEmbedding);
    connect(pageMenu_, &QComboBox::currentIndexChanged, this, &THtmlAttributesDlg::showEmbedding);
    connect(editMenu_, &QPushButton::clicked, this, &THtmlAttributesDlg::openMenuPage);
    return page;
}

void THtmlAttributesDlg::showEmbedding()
{
    embedding_->setVisible(embed_->isChecked());
    // The combo's item order must match PageMenuChoice, since its index is compared with and
    // stored as that enum; with No Menu there is nothing to edit.
    editMenu_->setEnabled(pageMenu_->currentIndex() != int(PageMenuChoice::NoMenu));
}

void THtmlAttributesDlg::showPageAttributes()
{
    const PageAttributes &attributes = page_.attributes;
    backgroundColour_->setColour(attributes.background);
    pageTitle_->setText(attributes.title);
    background_->setPicture(attributes.backgroundGraphic);
    // Each keyword or description entry becomes one line of the edit; storePageAttributes splits
    // the lines back into entries.
    keywords_->setPlainText(page_.keywords.join(u'\n'));
    description_->setPlainText(page_.description.join(u'\n'));
    prolog_->setChecked(attributes.prologEpilog);
    link_->setColour(attributes.link);
    visited_->setColour(attributes.visitedLink);
    active_->setColour(attributes.activeLink);
    embed_->setChecked(attributes.embedInTable);
    leftMargin_->setValue(attributes.leftMargin);
    topMargin_->setValue(attributes.topMargin);
    leftColour_->setColour(attributes.leftMarginColour);
    topColour_->setColour(attributes.topMarginColour);
    useLeftColour_->setChecked(attributes.useLeftMarginColour);
    useTopColour_->setChecked(attributes.useTopMarginColour);
    pageMenu_->setCurrentIndex(int(attributes.menu));
    // setChecked and setCurrentIndex emit nothing when the value does not change, so showEmbedding
    // is called directly to bring the group and button in line.
    showEmbedding();
}

void THtmlAttributesDlg::storePageAttributes()
{
    PageAttributes &attributes = page_.attributes;
    attributes.background = backgroundColour_->colour();
    attributes.title = pageTitle_->text();
    attributes.backgroundGraphic = background_->picture();
    page_.keywords = linesOf(*keywords_);
    page_.description = linesOf(*description_);
    attributes.prologEpilog = prolog_->isChecked();
    attributes.link = link_->colour();
    attributes.visitedLink = visited_->colour();
    attributes.activeLink = active_->colour();
    attributes.embedInTable = embed_->isChecked();
    attributes.leftMargin = leftMargin_->value();
    attributes.topMargin = topMargin_->value();
    attributes.leftMarginColour = leftColour_->colour();
    attributes.topMarginColour = topColour_->colour();
    attributes.useLeftMarginColour = useLeftColour_->isChecked();
    attributes.useTopMarginColour = useTopColour_->isChecked();
    // Indexes 0 to 3 map straight to PageMenuChoice in the combo's order.
    attributes.menu = PageMenuChoice(pageMenu_->currentIndex());
}

QWidget *THtmlAttributesDlg::makeHeaderFooterPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    headerFooterTitle_ = new QLabel;
    layout->addWidget(headerFooterTitle_);
    source_ = new QComboBox;
    source_->addItems({QStringLiteral("Defined Attributes"), QStringLiteral("HTML File")});
    auto *sourceForm = new QFormLayout;
    sourceForm->addRow(QStringLiteral("Source:"), source_);
    htmlFile_ = new QLineEdit;
    // The whole row is kept so showSource can hide the edit and its Select button together.
    htmlFileRow_ = htmlFileRow(htmlFile_);
    auto *htmlFileLabel = new QLabel(QStringLiteral("HTML File Name:"));
    sourceForm->addRow(htmlFileLabel, htmlFileRow_);
    layout->addLayout(sourceForm);

    definedAttributes_ = new QWidget;
    auto *columns = new QHBoxLayout(definedAttributes_);
    columns->setContentsMargins(0, 0, 0, 0);
    auto *titleSide = new QFormLayout;
    title_ = new QLineEdit;
    titleSide->addRow(QStringLiteral("Title:"), title_);
    titleLook_ = new LookEditor(LookCaptions::named(QStringLiteral("Title")));
    titleSide->addRow(titleLook_);
    headerPicture_ = new PictureBox({});
    titleSide->addRow(QStringLiteral("Picture:"), headerPicture_);
    alignment_ = new QComboBox;
    alignment_->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Above Title"),
                          QStringLiteral("Below Title")});
    titleSide->addRow(QStringLiteral("Picture Alignment:"), alignment_);
    auto *textSide = new QFormLayout;
    text_ = new HtmlTextEdit(prompt_);
    textSide->addRow(new QLabel(QStringLiteral("Text:")));
    textSide->addRow(text_);
    textLook_ = new LookEditor(LookCaptions::named(QStringLiteral("Text")));
    textSide->addRow(textLook_);
    columns->addLayout(titleSide, 1);
    columns->addLayout(textSide, 1);
    layout->addWidget(definedAttributes_, 1);

    // Shows either the HTML file name or the defined attributes, never both; it runs only when the
    // source index changes.
    auto showSource = [this, htmlFileLabel] {
        const bool file = source_->currentIndex() == int(HeaderFooterSource::HtmlFile);
        htmlFileLabel->setVisible(file);
        htmlFileRow_->setVisible(file);
        definedAttributes_->setVisible(!file);
    };
    connect(source_, &QComboBox::currentIndexChanged, this, showSource);
    return page;
}

HeaderFooterDefinition &THtmlAttributesDlg::headerFooter()
{
    // Opened for the footer, the form edits the footer; for any other part it edits the header.
    return opened_.part == PagePart::Footer ? page_.footer : page_.header;
}

void THtmlAttributesDlg::showHeaderFooter()
{
    const bool footer = opened_.part == PagePart::Footer;
    headerFooterTitle_->setText(footer ? QStringLiteral("Page Footer:") : QStringLiteral("Page Header:"));
    const HeaderFooterDefinition &part = headerFooter();
    // The box's name is what "&OK" asks about when its picture changed.
    headerPicture_->setName(footer ? QStringLiteral("Footer") : QStringLiteral("Header"));
    text_->setExpandedCaption(footer ? QStringLiteral("Expanded Footer") : QStringLiteral("Expanded Header"));
    htmlFile_->setText(part.htmlFileName);
    title_->setText(part.title);
    titleLook_->showLook(part.titleLook);
    headerPicture_->setPicture(part.pictureFile);
    alignment_->setCurrentIndex(int(part.pictureAlignment));
    text_->setLines(part.lines);
    textLook_->showLook(part.textLook);
    // Setting -1 first makes the next call a change even when the stored source equals the current
    // index, so showSource always runs and the right widgets show.
    source_->setCurrentIndex(-1);
    source_->setCurrentIndex(int(part.source));
}

void THtmlAttributesDlg::storeHeaderFooter()
{
    HeaderFooterDefinition &part = headerFooter();
    // The source combo's order, Defined Attributes then HTML File, must match HeaderFooterSource.
    part.source = HeaderFooterSource(source_->currentIndex());
    part.htmlFileName = htmlFile_->text();
    part.title = title_->text();
    part.titleLook = titleLook_->look();
    // The picture is offered for keeping only here, on OK, and the stored path may become the kept
    // copy's.
    part.pictureFile = pictureToStore(*headerPicture_);
    // The alignment combo's order, Left, Right, Above Title, Below Title, is stored as
    // PictureAlignment.
    part.pictureAlignment = PictureAlignment(alignment_->currentIndex());
    part.lines = text_->lines();
    part.textLook = textLook_->look();
}

QWidget *THtmlAttributesDlg::makeRecordBodyPage()
{
    auto *page = new QGroupBox(QStringLiteral("Page Body:"));
    auto *layout = new QVBoxLayout(page);
    format_ = new QComboBox;
    format_->addItems({QStringLiteral("Plain"), QStringLiteral("Tabular")});
    auto *formatForm = new QFormLayout;
    formatForm->addRow(QStringLiteral("Body Format:"), format_);
    layout->addLayout(formatForm);

    plainOptions_ = new QGroupBox(QStringLiteral("Options:"));
    auto *plain = new QVBoxLayout(plainOptions_);
    includeLabels_ = new QCheckBox(QStringLiteral("Include Headers/Field Labels"));
    separate_ = new QCheckBox(QStringLiteral("Separate Records With Rule"));
    plain->addWidget(includeLabels_);
    plain->addWidget(separate_);
    layout->addWidget(plainOptions_);

    tableOptions_ = new QGroupBox(QStringLiteral("Table Options:"));
    auto *table = new QFormLayout(tableOptions_);
    border_ = spinBox(0, kMaxBorderWidth, QStringLiteral(" pixels"));
    columnHeaders_ = new QCheckBox(QStringLiteral("Column Headers"));
    table->addRow(QStringLiteral("Border Width:"), border_);
    table->addRow(columnHeaders_);
    asNeeded_ = new QRadioButton(QStringLiteral("As Needed"));
    percent_ = new QRadioButton(QStringLiteral("% Of Screen Width"));
    pixels_ = new QRadioButton(QStringLiteral("In Pixels"));
    percentWidth_ = spinBox(kMinPercentOfScreen, kMaxPercentOfScreen);
    pixelWidth_ = spinBox(kMinTablePixels, kMaxTablePixels);
    auto *widths = new QGridLayout;
    widths->addWidget(asNeeded_, 0, 0);
    widths->addWidget(percent_, 1, 0);
    widths->addWidget(percentWidth_, 1, 1);
    widths->addWidget(pixels_, 2, 0);
    widths->addWidget(pixelWidth_, 2, 1);
    widths->setColumnStretch(2, 1);
    table->addRow(QStringLiteral("Table Width:"), widths);
    transparent_ = new QCheckBox(QStringLiteral("Transparent Table"));
    centered_ = new QCheckBox(QStringLiteral("Table Centered"));
    alternate_ = new QCheckBox(QStringLiteral("Alternate Row Colors"));
    table->addRow(transparent_);
    table->addRow(centered_);
    table->addRow(alternate_);
    layout->addWidget(tableOptions_);

    groupHeader_ = new QGroupBox(QStringLiteral("Group Header Attributes:"));
    auto *header = new QVBoxLayout(groupHeader_);
    groupHeaderLook_ = new LookEditor(LookCaptions::plain(true));
    displayGroupHeader_ = new QCheckBox(QStringLiteral("Display Group Header"));
    header->addWidget(groupHeaderLook_);
    header->addWidget(displayGroupHeader_);
    layout->addWidget(groupHeader_);
    layout->addStretch();

    // Only the options of the chosen format are visible; the hidden group keeps its values and
    // both groups are stored.
    auto showFormat = [this] {
        const bool tabular = format_->currentIndex() == int(BodyFormat::Tabular);
        plainOptions_->setVisible(!tabular);
        tableOptions_->setVisible(tabular);
    };
    connect(format_, &QComboBox::currentIndexChanged, this, showFormat);
    // Each width box is enabled only while its radio button is checked; As Needed enables neither.
    auto enableWidths = [this] {
        percentWidth_->setEnabled(percent_->isChecked());
        pixelWidth_->setEnabled(pixels_->isChecked());
    };
    // toggled fires for the button turning off as well as on; enableWidths reads every button, so
    // either call leaves the boxes right.
    for (QRadioButton *width : {asNeeded_, percent_, pixels_})
        connect(width, &QRadioButton::toggled, this, enableWidths);
    return page;
}

void THtmlAttributesDlg::showRecordBody()
{
    const RecordBodySettings &body = definition_.body;
    // The -1 step forces currentIndexChanged, so showFormat runs even when the stored format is
    // already the combo's current one.
    format_->setCurrentIndex(-1);
    format_->setCurrentIndex(int(body.format));
    includeLabels_->setChecked(body.includeLabels);
    separate_->setChecked(body.separateWithRule);
    border_->setValue(body.borderWidth);
    columnHeaders_->setChecked(body.columnHeaders);
    (body.tableWidth == TableWidth::PercentOfScreen ? percent_
     : body.tableWidth == TableWidth::Pixels        ? pixels_
                                                    : asNeeded_)
        ->setChecked(true);
    // Both width values are shown and stored whichever width is chosen, so switching back finds
    // the earlier number.
    percentWidth_->setValue(body.percentOfScreen);
    pixelWidth_->setValue(body.widthInPixels);
    transparent_->setChecked(body.transparentTable);
    centered_->setChecked(body.tableCentered);
    alternate_->setChecked(body.alternateRowColours);
    groupHeaderLook_->showLook(body.groupHeaderLook);
    displayGroupHeader_->setChecked(body.displayGroupHeader);
    // The group header settings are offered only when groupBy1 is non-zero.
    groupHeader_->setVisible(definition_.groupBy1 != 0);
}

void THtmlAttributesDlg::storeRecordBody()
{
    RecordBodySettings &body = definition_.body;
    body.format = BodyFormat(format_->currentIndex());
    body.includeLabels = includeLabels_->isChecked();
    body.separateWithRule = separate_->isChecked();
    body.borderWidth = border_->value();
    body.columnHeaders = columnHeaders_->isChecked();
    // With neither width button checked, As Needed is stored.
    body.tableWidth = percent_->isChecked() ? TableWidth::PercentOfScreen
                      : pixels_->isChecked() ? TableWidth::Pixels
                                             : TableWidth::AsNeeded;
    body.percentOfScreen = percentWidth_->value();
    body.widthInPixels = pixelWidth_->value();
    body.transparentTable = transparent_->isChecked();
    body.tableCentered = centered_->isChecked();
    body.alternateRowColours = alternate_->isChecked();
    body.groupHeaderLook = groupHeaderLook_->look();
    body.displayGroupHeader = displayGroupHeader_->isChecked();
}

QWidget *THtmlAttributesDlg::makeGroupBodyPage()
{
    auto *page = new QGroupBox(QStringLiteral("Group Page Body:"));
    auto *form = new QFormLayout(page);
    // A column count of 0 gives a plain index; above 0 it is a table, which is when the background
    // row applies.
    columns_ = spinBox(0, kMaxGroupListColumns);
    auto *columnsRow = new QHBoxLayout;
    columnsRow->addWidget(columns_);
    columnsRow->addWidget(new QLabel(QStringLiteral("If > 0 then Index will have a Tabular Format")));
    columnsRow->addStretch();
    form->addRow(QStringLiteral("Number Of Columns:"), columnsRow);
    listTransparent_ = new QCheckBox(QStringLiteral("Transparent Table"));
    listBackground_ = new ColourBox;
    listBackgroundRow_ = new QWidget;
    auto *tableRow = new QHBoxLayout(listBackgroundRow_);
    tableRow->setContentsMargins(0, 0, 0, 0);
    tableRow->addWidget(listTransparent_);
    tableRow->addWidget(new QLabel(QStringLiteral("Table Background Color:")));
    tableRow->addWidget(listBackground_);
    tableRow->addStretch();
    form->addRow(listBackgroundRow_);
    // The list look renames the font caption and does not offer underlining.
    LookCaptions listCaptions = LookCaptions::plain(false);
    listCaptions.font = QStringLiteral("Body Font Name:");
    listCaptions.underlined = false;
    listLook_ = new LookEditor(listCaptions);
    form->addRow(listLook_);
    connect(columns_, &QSpinBox::valueChanged, this,
            [this](int columns) { listBackgroundRow_->setVisible(columns > 0); });
    return page;
}

void THtmlAttributesDlg::showGroupBody()
{
    const GroupListLook &list = page_.groupList;
    columns_->setValue(list.columns);
    // valueChanged fires only on a real change, so the row's visibility is also set directly here.
    listBackgroundRow_->setVisible(list.columns > 0);
    listTransparent_->setChecked(list.transparentTable);
    listBackground_->setColour(list.tableBackground);
    listLook_->showLook(list.look);
}

void THtmlAttributesDlg::storeGroupBody()
{
    GroupListLook &list = page_.groupList;
    list.columns = quint8(columns_->value());
    list.transparentTable = listTransparent_->isChecked();
    list.tableBackground = listBackground_->colour();
    list.look = listLook_->look();
}

QWidget *THtmlAttributesDlg::makeMenuPage()
{
    auto *page = new QGroupBox(QStringLiteral("Page Menu:"));
    auto *layout = new QHBoxLayout(page);
    auto *listSide = new QVBoxLayout;
    menuChoice_ = new QComboBox;
    menuChoice_->addItems({QStringLiteral("Horizontal"), QStringLiteral("Vertical")});
    auto *choiceForm = new QFormLayout;
    choiceForm->addRow(QStringLiteral("Menu:"), menuChoice_);
    listSide->addLayout(choiceForm);
    listSide->addWidget(new QLabel(QStringLiteral("Menu Items:")));
    items_ = new QListWidget;
    listSide->addWidget(items_);
    auto *itemButtons = new QHBoxLayout;
    addItem_ = new QPushButton(QStringLiteral("Add"));
    deleteItem_ = new QPushButton(QStringLiteral("Delete"));
    moveUp_ = new QPushButton(QStringLiteral("Move Up"));
    moveDown_ = new QPushButton(QStringLiteral("Move Down"));
    for (QPushButton *button : {addItem_, deleteItem_, moveUp_, moveDown_})
        itemButtons->addWidget(button);
    listSide->addLayout(itemButtons);

    auto *itemSide = new QFormLayout;
    itemText_ = new QLineEdit;
    itemHint_ = new QLineEdit;
    itemUrl_ = new QLineEdit;
    itemPicture_ = new PictureBox(QStringLiteral("Menu Item"));
    hideItemText_ = new QCheckBox(QStringLiteral("Do not display Item Text"));
    itemSide->addRow(QStringLiteral("Item Text:"), itemText_);
    itemSide->addRow(QStringLiteral("Item Hint:"), itemHint_);
    itemSide->addRow(QStringLiteral("Item URL Link (e.g. A.HTM):"), itemUrl_);
    itemSide->addRow(QStringLiteral("Item Picture:"), itemPicture_);
    itemSide->addRow(hideItemText_);
    auto *looks = new QGroupBox(QStringLiteral("Menu Text Attributes:"));
    LookCaptions menuCaptions = LookCaptions::named(QStringLiteral("Text"));
    // Menu text offers no emphasis flags and no centring, so those look members keep their
    // defaults.
    menuCaptions.flags.clear();
    menuCaptions.centered = false;
    menuLook_ = new LookEditor(menuCaptions);
    (new QVBoxLayout(looks))->addWidget(menuLook_);
    itemSide->addRow(looks);
    layout->addLayout(listSide, 1);
    layout->addLayout(itemSide, 2);

    // activated fires only on a user's choice, not on openMenuPage's setCurrentIndex; storeMenu
    // saves into the menu still in shownMenu_ before showMenu switches to the other.
    connect(menuChoice_, &QComboBox::activated, this, [this] {
        storeMenu();
        showMenu();
    });
    // When this fires, shownItem_ still names the row being left, so storeItem saves its fields
    // before showItem loads the new row.
    connect(items_, &QListWidget::currentRowChanged, this, [this](int row) {
        storeItem();
        showItem(row);
    });
    // Every list edit saves the shown item first, lets the change return the row to select
    // afterwards, then rebuilds the list around that row.
    auto itemEdit = [this](const std::function<int(PageMenu &)> &change) {
        storeItem();
        showItemList(change(*shownMenu_));
    };
    connect(addItem_, &QPushButton::clicked, this, [itemEdit] { itemEdit(addMenuItem); });
    connect(deleteItem_, &QPushButton::clicked, this,
            [this, itemEdit] { itemEdit([this](PageMenu &menu) { return deleteMenuItem(menu, shownItem_, prompt_); }); });
    connect(moveUp_, &QPushButton::clicked, this,
            [this, itemEdit] { itemEdit([this](PageMenu &menu) { return moveMenuItem(menu, shownItem_, -1); }); });
    connect(moveDown_, &QPushButton::clicked, this,
            [this, itemEdit] { itemEdit([this](PageMenu &menu) { return moveMenuItem(menu, shownItem_, 1); }); });
    // Typing renames the list entry at once; the item itself is written by storeItem later.
    connect(itemText_, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (QListWidgetItem *item = items_->item(shownItem_))
            item->setText(text);
    });
    return page;
}

void THtmlAttributesDlg::openMenuPage()
{
    // The page attributes are stored first so page_.attributes.menu holds the current combo choice
    // read below.
    storePageAttributes();
    // The menus are edited as copies; only OK on the menu form copies them back into page_.
    horizontalEdit_ = page_.horizontalMenu;
    verticalEdit_ = page_.verticalMenu;
    // Vertical opens the vertical menu; any other choice, Both Menus included, opens the
    // horizontal one.
    menuChoice_->setCurrentIndex(page_.attributes.menu == PageMenuChoice::Vertical ? 1 : 0);
    showMenu();
    showPage(AttributesPage::Menu);
}

void THtmlAttributesDlg::showMenu()
{
    // Every item function works through shownMenu_, which points at one of the two copies.
    shownMenu_ = menuChoice_->currentIndex() == 1 ? &verticalEdit_ : &horizontalEdit_;
    menuLook_->showLook(shownMenu_->look);
    // An empty menu selects nothing, which disables the item fields.
    showItemList(shownMenu_->items.empty() ? -1 : 0);
}

void THtmlAttributesDlg::showItemList(int selected)
{
    {
        // Signals are blocked while the list is rebuilt, so clearing and reselecting cannot call
        // storeItem and write the fields into an item by a row that no longer matches after an
        // add, delete or move.
        const QSignalBlocker quiet(items_);
        items_->clear();
        for (const MenuItem &item : shownMenu_->items)
            items_->addItem(item.text);
        items_->setCurrentRow(selected);
    }
    // showItem is called directly because the blocked list sent no row change.
    showItem(selected);
}

void THtmlAttributesDlg::showItem(int row)
{
    // Rows outside the list, such as -1 for an empty list, become -1.
    shownItem_ = row >= 0 && row < int(shownMenu_->items.size()) ? row : -1;
    MenuItem shown;
    if (shownItem_ >= 0)
        shown = shownMenu_->items[size_t(shownItem_)];
    else
        shown.text.clear();
    itemText_->setText(shown.text);
    itemHint_->setText(shown.hint);
    itemUrl_->setText(shown.url);
    itemPicture_->setPicture(shown.pictureFile);
    // The check box shows the inverse of showText.
    hideItemText_->setChecked(!shown.showText);
    const bool any = shownItem_ >= 0;
    for (QWidget *control : std::initializer_list<QWidget *>{itemText_, itemHint_, itemUrl_, itemPicture_, hideItemText_,
                                                             deleteItem_, moveUp_, moveDown_})
        control->setEnabled(any);
}

void THtmlAttributesDlg::storeItem()
{
    // Nothing is stored while no valid item is shown.
    if (shownItem_ < 0 || shownItem_ >= int(shownMenu_->items.size()))
        return;
    MenuItem &item = shownMenu_->items[size_t(shownItem_)];
    item.text = itemText_->text();
    item.hint = itemHint_->text();
    item.url = itemUrl_->text();
    // The picture path is stored as it stands; offering to keep it happens only on OK in
    // leaveMenuPage, and just for the item on screen.
    item.pictureFile = itemPicture_->picture();
    item.showText = !hideItemText_->isChecked();
}

void THtmlAttributesDlg::storeMenu()
{
    storeItem();
    shownMenu_->look = menuLook_->look();
}

void THtmlAttributesDlg::leaveMenuPage(bool keep)
{
    // OK saves the shown menu and item, then copies both edited menus into page_; Cancel leaves
    // page_ as it was. Either way the dialog stays open on the page attributes.
    if (keep) {
        storeMenu();
        // Only the item on screen is offered for keeping its picture.
        if (shownItem_ >= 0)
            shownMenu_->items[size_t(shownItem_)].pictureFile = pictureToStore(*itemPicture_);
        page_.horizontalMenu = horizontalEdit_;
        page_.verticalMenu = verticalEdit_;
    }
    showPage(AttributesPage::PageAttributes);
}

QString THtmlAttributesDlg::pictureToStore(PictureBox &box)
{
    const QString picture = box.picture();
    // An unchanged or empty picture, or a declined question, keeps the path as it is.
    if (!box.changed() || picture.isEmpty()
        || !prompt_.confirm(QString::fromLatin1(kPictureChangedMessage).arg(box.name())))
        return picture;
    const std::optional<QString> kept = keepPicture(picture, opened_.settingsFolder);
    // When keeping fails the error is told and the original path is stored, so the entry still
    // names the chosen file.
    if (!kept) {
        prompt_.inform(QString::fromLatin1(kPictureNotKeptMessage).arg(box.name()), MessageKind::Error);
        return picture;
    }
    // The box shows the kept path so the stored and shown names agree.
    box.setPicture(*kept);
    return *kept;
}

void THtmlAttributesDlg::accept()
{
    // OK stores only the form on screen; on the menu form it returns to the page attributes
    // without closing.
    switch (shownPage()) {
    case AttributesPage::Menu: leaveMenuPage(true); return;
    case AttributesPage::PageAttributes:
        storePageAttributes();
        // The background graphic is offered for keeping after the rest is stored, replacing the
        // path storePageAttributes just wrote.
        page_.attributes.backgroundGraphic = pictureToStore(*background_);
        break;
    case AttributesPage::HeaderFooter: storeHeaderFooter(); break;
    case AttributesPage::RecordBody: storeRecordBody(); break;
    case AttributesPage::GroupBody: storeGroupBody(); break;
    }
    QDialog::accept();
}

void THtmlAttributesDlg::reject()
{
    // Cancel on the menu form drops the menu edits and returns to the page attributes; elsewhere
    // it closes the dialog without storing.
    if (shownPage() == AttributesPage::Menu) {
        leaveMenuPage(false);
        return;
    }
    QDialog::reject();
}

} // namespace numora::html
