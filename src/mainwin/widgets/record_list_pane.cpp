/*
 * Shows the records of the current range as a page of row buttons. Above them sit a three-part
 * sort bar and a column header, and below them letter tabs and a row of paging buttons. layoutPane
 * turns the pane's size into a row count and geometry through layoutListPane and creates or
 * deletes rows to match. refresh then moves the database to pageOffset_ and fills each row from
 * the record table. Paging and letter choices change pageOffset_ and currentLetter_ and refill the
 * rows, while sort, filter and record commands are emitted as signals. Store reads run inside
 * readStore, and after a failure the pane keeps what was read before it.
 */
#include "mainwin/widgets/record_list_pane.h"

#include "mainwin/record_summary.h"
#include "mainwin/store_reads.h"
#include "mainwin/template_saving.h"
#include "search/filter_templates.h"
#include "core/log_categories.h"

#include "mainwin/widgets/letter_tab_bar.h"
#include "mainwin/letter_tab_geometry.h"
#include "mainwin/widgets/list_header.h"
#include "mainwin/list_paging.h"
#include "mainwin/record_list_geometry.h"
#include "mainwin/sort_choice.h"
#include "mainwin/widgets/record_row_button.h"
#include "core/help_topics.h"
#include "settings/colour_scheme.h"
#include "database/database_manager.h"

#include <QApplication>
#include <array>
#include <functional>
#include <QFontDialog>
#include <QInputDialog>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

namespace numora::mainwin {

using store::FieldType;
using database::SortDescriptor;

namespace {

// Record table columns 0 and 1 hold no field, so field index n sits in column n + 2; a column
// below this value stands for entry order, or for no secondary field, in the sort code.
constexpr int kFirstFieldColumn = 2; // record table column of field 1
constexpr int kSortBarTop = 2;
constexpr int kSortIconGap = 4; // between a sort button's icon and its caption

const QString kEntryOrder = QStringLiteral("Entry Order");
const QString kNoSecondary = QStringLiteral("NONE");
// The index of each caption is the database::FilterState value it names: updateSortCaptions and
// createFilterMenu convert between the two with int casts.
const QStringList kFilterStates = {QStringLiteral("All Records"), QStringLiteral("Normal Filter"),
                                   QStringLiteral("Reversed Filter")};

// Each paging button's full caption, its tooltip, and the theme icon it shows when layoutListPane
// reports the paging row as compact.
struct PagingCaption {
    QString caption;
    QString hint;
    QString icon; // a freedesktop icon name, shown instead of the caption when compact
};
const PagingCaption kFirstCaption{QStringLiteral("First"),
                                  QStringLiteral("GoTo First Page [Ctrl+Home]"),
                                  QStringLiteral("go-first")};
const PagingCaption kPageUpCaption{QStringLiteral("PgUp"),
                                   QStringLiteral("GoTo Previous Page [Ctrl+PgUp]"),
                                   QStringLiteral("go-up")};
const PagingCaption kPageDownCaption{QStringLiteral("PgDn"),
                                     QStringLiteral("GoTo Next Page [Ctrl+PgDn]"),
                                     QStringLiteral("go-down")};
const PagingCaption kLastCaption{QStringLiteral("Last"),
                                 QStringLiteral("GoTo Last Page [Ctrl+End]"),
                                 QStringLiteral("go-last")};
// Room around a paging caption inside the button's frame; enough for the four captions
// to stay in a list pane of its least width.
constexpr int kPagingCaptionPadding = 10;

// Only Numeric columns are formatted as numbers in the rows.
bool isNumberType(FieldType type) { return type == FieldType::Numeric; }

// One header field per record column from column 2 on, labelled from labels at its field index and
// falling back to the column's name: with three labels and five fields, fields 3 and 4 show column
// names.
QList<ListField> listFields(const store::FieldList &columns, const QStringList &labels)
{
    QList<ListField> fields;
    for (size_t column = kFirstFieldColumn; column < columns.size(); ++column) {
        const int field = int(column) - kFirstFieldColumn;
        fields << ListField{labels.value(field, columns[column].name), columns[column].type};
    }
    return fields;
}

// The width the button needs for its whole caption in its own font; layoutListPane receives these
// widths.
int fullWidth(const QPushButton *button, const QString &caption)
{
    return button->fontMetrics().horizontalAdvance(caption) + kPagingCaptionPadding;
}

} // namespace

// The header and the letter bar are built in the initialiser list, and default column widths
// follow the row font's average character width.
RecordListPane::RecordListPane(Prompt &prompt, QWidget *parent)
    : QWidget(parent), prompt_(prompt), headerModel_({}), header_(new TBrenlowHeader(headerModel_, prompt, this)),
      letterBar_(new LetterTabBar(this)), rowFont_(font())
{
    createSortBar();
    createPagingRow();
    // A change in the header's columns re-divides every row's columns and refills the rows.
    connect(header_, &TBrenlowHeader::changed, this, [this] {
        setColumnsOfRows();
        refresh();
    });
    connect(header_, &TBrenlowHeader::helpRequested, this, &RecordListPane::helpRequested);
    connect(letterBar_, &LetterTabBar::letterChosen, this, &RecordListPane::setLetter);
    headerModel_.setDefaultColumnWidth(defaultColumnWidth(QFontMetrics(rowFont_).averageCharWidth()));
}

RecordListPane::~RecordListPane() = default;

// Three buttons, left to right: primary sort, secondary sort and filter. A right click builds that
// part's menu afresh, so it shows the sort at that moment; a left click emits the dialog request.
void RecordListPane::createSortBar()
{
    const std::array<std::function<std::unique_ptr<QMenu>()>, 3> menus = {
        [this] { return createPrimarySortMenu(); }, [this] { return createSecondarySortMenu(); },
        [this] { return createFilterMenu(); }};
    for (int part = 0; part < 3; ++part) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("SortButton%1").arg(part + 1));
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this,
                [button, menu = menus[size_t(part)]](QPoint at) {
                    // The menu is a temporary unique_ptr: exec blocks until it closes, and the
                    // menu is destroyed at the end of this statement.
                    menu()->exec(button->mapToGlobal(at));
                });
        sortButtons_ << button;
    }
    connect(sortButtons_[0], &QPushButton::clicked, this, &RecordListPane::sortDialogRequested);
    connect(sortButtons_[1], &QPushButton::clicked, this, &RecordListPane::sortDialogRequested);
    connect(sortButtons_[2], &QPushButton::clicked, this, &RecordListPane::filterDialogRequested);
    sortButtons_[2]->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // layoutPane fits these captions again once the buttons have their real widths.
    updateSortCaptions();
}

void RecordListPane::createPagingRow()
{
    // The paging buttons never take keyboard focus; each click calls the matching paging method of
    // this pane.
    const auto makeButton = [this](const PagingCaption &caption, void (RecordListPane::*page)()) {
        auto *button = new QPushButton(caption.caption, this);
        button->setToolTip(caption.hint);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, page);
        return button;
    };
    first_ = makeButton(kFirstCaption, &RecordListPane::firstPage);
    pageUp_ = makeButton(kPageUpCaption, &RecordListPane::previousPage);
    pageDown_ = makeButton(kPageDownCaption, &RecordListPane::nextPage);
    last_ = makeButton(kLastCaption, &RecordListPane::lastPage);
    // This button's click is only forwarded as sponsorClicked; layoutPane hides it when the layout
    // gives it no rectangle.
    sponsor_ = new QPushButton(QStringLiteral("Brenlow"), this);
    sponsor_->setToolTip(QStringLiteral("Click to visit Brenlow home page"));
    sponsor_->setFocusPolicy(Qt::NoFocus);
    connect(sponsor_, &QPushButton::clicked, this, &RecordListPane::sponsorClicked);
}

// ---------------------------------------------------------------------------
// Database and fields

void RecordListPane::setDatabase(database::DatabaseManager *database,
                                 const settings::ColourScheme *scheme)
{
    // The pointers are kept, not owned, and either may be null. Labels are reapplied to the new
    // table's fields, and recountLetters ends by choosing letter A and refilling the rows.
    database_ = database;
    scheme_ = scheme;
    letterBar_->setColourScheme(scheme);
    setFieldLabels(labels_);
    applyColours();
    recountLetters();
}

void RecordListPane::setFieldLabels(const QStringList &labels)
{
    labels_ = labels;
    // Without an open table the header keeps the fields it had.
    if (database_ && database_->recordTable().isOpen())
        headerModel_.setFields(listFields(database_->recordTable().fields(), labels_));
    header_->showSections();
    setColumnsOfRows();
    updateSortCaptions();
}

// Zero means no record is shown; the value takes effect at the next refresh, which selects the row
// whose record number matches.
void RecordListPane::setShownRecord(quint32 recordNumber) { shownRecord_ = recordNumber; }

void RecordListPane::setRowFont(const QFont &font)
{
    // An unchanged font does nothing, so no rows are rebuilt.
    if (font == rowFont_)
        return;
    rowFont_ = font;
    headerModel_.setDefaultColumnWidth(defaultColumnWidth(QFontMetrics(rowFont_).averageCharWidth()));
    header_->showSections();
    // Rows take their height from the font, so they are made again.
    matchRowCount(0);
    layoutPane();
}

void RecordListPane::applyColours()
{
    // A null scheme paints the rows with a default-constructed ColourScheme.
    const settings::ColourScheme scheme = scheme_ ? *scheme_ : settings::ColourScheme();
    for (TFormatedButton *row : rows_)
        row->applyColours(scheme);
    letterBar_->setColourScheme(scheme_);
}

QString RecordListPane::fieldLabel(int column) const
{
    // The column is a record-table column; columns before the fields or past the header's fields
    // have an empty label.
    const int field = column - kFirstFieldColumn;
    return field >= 0 && field < headerModel_.fields().size() ? headerModel_.fields()[field].label
                                                              : QString();
}

bool RecordListPane::isTextColumn(int column) const
{
    const int field = column - kFirstFieldColumn;
    // Only Character fields count as text; this decides whether the two sort fields share one
    // direction.
    return field >= 0 && field < headerModel_.fields().size() &&
           headerModel_.fields()[field].type == FieldType::Character;
}

bool RecordListPane::canBeSortColumn(int column) const
{
    const int field = column - kFirstFieldColumn;
    if (field < 0 || field >= headerModel_.fields().size())
        return false;
    // Outside the header's fields nothing can be sorted; inside them, canBeSortField decides by
    // the field type.
    return canBeSortField(headerModel_.fields()[field].type);
}

// ---------------------------------------------------------------------------
// Layout

void RecordListPane::resizeEvent(QResizeEvent *) { layoutPane(); }

void RecordListPane::layoutPane()
{
    // The sort bar is split in thirds, and the last part takes the rounding remainder: 301 pixels
    // of bar give 100, 100 and 101.
    const int sortBarWidth = width() - kSortBarInset;
    const int sortBarHeight = sortButtons_[0]->sizeHint().height();
    const int third = sortBarWidth / 3;
    for (int part = 0; part < 3; ++part) {
        const int partWidth = part < 2 ? third : sortBarWidth - 2 * third;
        sortButtons_[part]->setGeometry(kSortBarInset / 2 + part * third, kSortBarTop, partWidth,
                                        sortBarHeight);
    }
    // Captions are fitted after the geometry is set, because the room they get depends on each
    // button's new width.
    fitSortCaptions();
    const QRect headerRect(kSortBarInset / 2, kSortBarTop + sortBarHeight, sortBarWidth,
                           header_->sizeHint().height());
    header_->setGeometry(headerRect);

    const QFontMetrics rowMetrics(rowFont_);
    const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    ListPaneInput input;
    input.paneSize = size();
    input.header = headerRect;
    // Row height comes from the frame width, the row font's height and the application font's
    // height. The paging widths are of full captions, so the layout can decide whether the
    // compact, icon-only row is needed.
    input.rowHeight =
        recordRowHeight(border, rowMetrics.height(), QFontMetrics(QApplication::font()).height());
    input.pagingButtonWidths = {
        fullWidth(first_, kFirstCaption.caption), fullWidth(pageUp_, kPageUpCaption.caption),
        fullWidth(pageDown_, kPageDownCaption.caption), fullWidth(last_, kLastCaption.caption)};
    input.pagingButtonHeight = first_->sizeHint().height();
    input.sponsorButtonWidth = fullWidth(sponsor_, sponsor_->text());
    const ListPaneLayout layout = layoutListPane(input);

    // Rows are created or deleted first, so that rows_ has one button per page row before the loop
    // below sets their rectangles.
    matchRowCount(layout.rowsPerPage);
    for (int i = 0; i < rows_.size(); ++i)
        rows_[i]->setGeometry(layout.rows[i]);
    const PagingRowLayout &paging = layout.pagingRow;
    const std::array<std::pair<QPushButton *, const PagingCaption *>, 4> buttons = {
        {{first_, &kFirstCaption},
         {pageUp_, &kPageUpCaption},
         {pageDown_, &kPageDownCaption},
         {last_, &kLastCaption}}};
    for (const auto &[button, caption] : buttons) {
        // A compact row drops each caption and shows its theme icon; a full row clears the icon
        // again.
        button->setText(paging.compact ? QString() : caption->caption);
        button->setIcon(paging.compact ? QIcon::fromTheme(caption->icon) : QIcon());
    }
    first_->setGeometry(paging.first);
    pageUp_->setGeometry(paging.pageUp);
    sponsor_->setGeometry(paging.sponsor);
    // A null rectangle from the layout hides the sponsor button instead of placing it.
    sponsor_->setVisible(!paging.sponsor.isNull());
    pageDown_->setGeometry(paging.pageDown);
    last_->setGeometry(paging.last);
    // Column shares depend on the header width just set, and the new rows need their texts.
    setColumnsOfRows();
    refresh();
}

void RecordListPane::matchRowCount(int count)
{
    // Extra rows are deleted from the end. A count of 0 removes them all, which is how setRowFont
    // gets new rows in the new font.
    while (rows_.size() > count)
        delete rows_.takeLast();
    const settings::ColourScheme scheme = scheme_ ? *scheme_ : settings::ColourScheme();
    while (rows_.size() < count) {
        auto *row = new TFormatedButton(this);
        const int index = int(rows_.size());
        row->setFont(rowFont_);
        row->applyColours(scheme);
        row->setContextMenuPolicy(Qt::CustomContextMenu);
        // index is fixed per row while pageOffset_ is read at click time: with pageOffset_ at 40,
        // the third row (index 2) emits rowChosen(42).
        connect(row, &QAbstractButton::clicked, this,
                [this, index] { emit rowChosen(pageOffset_ + index); });
        connect(row, &QWidget::customContextMenuRequested, this,
                [this, row, index](QPoint at) { showRowMenu(index, row->mapToGlobal(at)); });
        row->show();
        rows_ << row;
    }
}

void RecordListPane::setColumnsOfRows()
{
    // Shares are computed for the header's current width and given to every row.
    const QList<int> shares = headerModel_.shares(header_->width());
    for (TFormatedButton *row : rows_)
        row->setColumns(shares);
}

// ---------------------------------------------------------------------------
// Filling the rows

void RecordListPane::refresh()
{
    // Texts are cleared first, so rows past the end of the range stay blank.
    for (TFormatedButton *row : rows_)
        row->clearTexts();
    TFormatedButton *selected = nullptr;
    int count = 0;
    bool whole = true;
    if (database_ && database_->recordTable().isOpen()) {
        store::Table &table = database_->recordTable();
        int filled = 0;
        // The database is moved to the first record of the page, and rows are filled one record at
        // a time until the rows or the records run out; count is the size of the whole range, read
        // after the loop.
        whole = readStore(prompt_, [&] {
            database_->gotoPosition(pageOffset_);
            for (TFormatedButton *row : rows_) {
                if (table.eof())
                    break;
                row->setTexts(rowTexts(table));
                ++filled;
                // Only a non-zero shownRecord_ found on this page selects a row.
                if (shownRecord_ != 0 && table.recNo() == shownRecord_)
                    selected = row;
                table.next();
            }
            count = int(database_->recordCount());
        });
        // The rows read before the failure stay; paging goes no further than they do,
        // and the letter's count keeps its last good value.
        if (!whole)
            count = pageOffset_ + filled;
    }
    // Paging is enabled from the count even when a failure cut it short; the letter tab's count
    // changes only after a whole read.
    enablePagingButtons(count);
    if (whole && letterTabsInUse())
        letterBar_->setCount(currentLetter_, quint32(count));
    selectRow(selected);
}

// One text per header section, in section order; every text after the first starts with a space as
// a separator.
QList<RowColumnText> RecordListPane::rowTexts(const store::Table &table) const
{
    QList<RowColumnText> texts;
    for (const HeaderSection &section : headerModel_.sections()) {
        RowColumnText column = columnText(table, section.field + kFirstFieldColumn);
        if (!texts.isEmpty())
            column.text.prepend(u' ');
        texts << column;
    }
    return texts;
}

RowColumnText RecordListPane::columnText(const store::Table &table, int column) const
{
    // Dates use the database's formatDate hook when one is set, and the locale's short format
    // otherwise.
    const FieldType type = table.fields()[size_t(column)].type;
    if (type == FieldType::Date) {
        const QDate date = table.date(column);
        const auto &formatDate = database_->hooks.formatDate;
        return {formatDate ? formatDate(column, date)
                           : QLocale().toString(date, QLocale::ShortFormat),
                false};
    }
    if (isNumberType(type)) {
        // A number column shows 2 decimals if it has any and none otherwise, so a column of 3
        // decimals shows 7.5 as 7.50, followed by a space; the flag is true only for numbers.
        const int decimals = database_->columns().decimals(column) > 0 ? 2 : 0;
        return {QLocale().toString(table.number(column), 'f', decimals) + u' ', true};
    }
    return {table.text(column), false};
}

void RecordListPane::enablePagingButtons(int count)
{
    // The page is this offset, the rows on screen and the range's count; pagingButtonStates also
    // weighs the letter, since paging can move on to the neighbouring letter.
    const ListPage page{pageOffset_, rowsPerPage(), count};
    const PagingButtonStates states =
        pagingButtonStates(page, LetterPaging{letterTabsInUse(), currentLetter_});
    first_->setEnabled(states.first);
    pageUp_->setEnabled(states.pageUp);
    pageDown_->setEnabled(states.pageDown);
    last_->setEnabled(states.last);
    emit pagingEnabled(states);
}

// Deselects every other row, selects the chosen one and focuses it; with none chosen, the first
// row, if any, takes focus.
void RecordListPane::selectRow(TFormatedButton *selected)
{
    for (TFormatedButton *row : rows_)
        if (row != selected && row->isSelected())
            row->setSelected(false);
    if (selected)
        selected->setSelected(true);
    if (TFormatedButton *focused = selected ? selected : rows_.value(0))
        focused->setFocus();
}

// ---------------------------------------------------------------------------
// Letters and paging

bool RecordListPane::letterTabsInUse() const { return database_ && database_->view().letterTabsUsable(); }

// Choosing a letter always starts at its first page. viewRange reports whether the view is now
// limited to that letter; a failed read is logged and leaves the tabs disabled.
void RecordListPane::enterLetter(QChar letter)
{
    letterBar_->selectLetter(letter);
    currentLetter_ = letter;
    pageOffset_ = 0;
    bool byLetter = false;
    if (database_ && !readStore(prompt_, [&] { byLetter = database_->view().viewRange(letter); }))
        qCInfo(lcRecords) << "the list shows no range for letter" << letter;
    // A pass over every record lifts the letter range and puts it back through here, so
    // the tabs come back with it.
    letterBar_->setTabsEnabled(byLetter);
}

void RecordListPane::setLetter(QChar letter)
{
    // The StoreReadAction object is held across both the range change and the refill.
    const StoreReadAction action;
    enterLetter(letter);
    refresh();
}

void RecordListPane::recountLetters()
{
    // Letter counts are read only while the tabs are usable; otherwise the tabs are only disabled
    // and keep their counts.
    const bool inUse = letterTabsInUse();
    letterBar_->setTabsEnabled(inUse);
    if (inUse) {
        // Letters counted before a failure keep their counts; the rest show none.
        if (!readStore(prompt_, [this] { database_->view().countLetters(); }))
            qCInfo(lcRecords) << "the letter counts are incomplete";
        QList<quint32> counts;
        // Counts are gathered for kLetterCount letters from A upward, including any left without a
        // count by a failure.
        for (int i = 0; i < kLetterCount; ++i)
            counts << database_->view().letterCount(QChar(u'A' + i));
        letterBar_->setCounts(counts);
    }
    updateSortCaptions();
    // Every recount ends on letter A's first page.
    setLetter(u'A');
}

quint32 RecordListPane::letterCount(QChar letter) const
{
    // A letter with no tab counts as zero.
    const TColorButton *tab = letterBar_->tab(letter);
    return tab ? tab->count() : 0;
}

void RecordListPane::focusSelectedRow()
{
    for (TFormatedButton *row : rows_)
        if (row->isSelected()) {
            row->setFocus();
            return;
        }
    // Without a selected row, the first row takes focus.
    if (!rows_.isEmpty())
        rows_.first()->setFocus();
}

// Moves one record from one letter's count to another without a recount: old C at 5 and new F at 0
// become 4 and 1, and a count already at 0 stays there.
void RecordListPane::moveLetterCount(QChar oldLetter, QChar newLetter)
{
    if (TColorButton *tab = letterBar_->tab(oldLetter))
        letterBar_->setCount(oldLetter, tab->count() > 0 ? tab->count() - 1 : 0);
    if (TColorButton *tab = letterBar_->tab(newLetter))
        letterBar_->setCount(newLetter, tab->count() + 1);
}

void RecordListPane::firstPage() { turnPage(PagingCommand::First); }
void RecordListPane::previousPage() { turnPage(PagingCommand::PageUp); }
void RecordListPane::nextPage() { turnPage(PagingCommand::PageDown); }
void RecordListPane::lastPage() { turnPage(PagingCommand::Last); }

// No database, or a failed read, counts as an empty range.
int RecordListPane::rangeCount()
{
    int count = 0;
    if (database_ && !readStore(prompt_, [&] { count = int(database_->recordCount()); }))
        qCInfo(lcRecords) << "the list's range could not be counted";
    return count;
}

void RecordListPane::turnPage(PagingCommand command)
{
    // The range's count is read again at each turn rather than taken from the last refresh.
    const int count = rangeCount();
    const PageTurn turn = mainwin::turnPage(command, {pageOffset_, rowsPerPage(), count},
                                            {letterTabsInUse(), currentLetter_});
    switch (turn.action) {
    case PageTurn::Action::None:
        return;
    case PageTurn::Action::ShowOffset:
        pageOffset_ = turn.offset;
        break;
    case PageTurn::Action::PreviousLetterLastPage:
        // enterLetter resets the offset to 0 and narrows the range to the previous letter, so the
        // last page's offset can only be worked out after it, from that letter's count.
        enterLetter(QChar(currentLetter_.unicode() - 1));
        pageOffset_ = lastPageOffset(rowsPerPage(), rangeCount());
        break;
    case PageTurn::Action::NextLetter:
        // The next letter opens on its first page, as enterLetter leaves it.
        enterLetter(QChar(currentLetter_.unicode() + 1));
        break;
    }
    refresh();
}

// ---------------------------------------------------------------------------
// Sort bar

void RecordListPane::updateSortCaptions()
{
    // A primary below column 2 means entry order, and a secondary counts only beside a real
    // primary.
    const SortDescriptor sort = database_ ? database_->view().index().descriptor : SortDescriptor{};
    const bool hasPrimary = sort.primary >= kFirstFieldColumn;
    const bool hasSecondary = hasPrimary && sort.hasSecondary();
    // Entry order and "NONE" have no direction to show, and their captions need the room.
    const auto arrow = [this](bool sorted, bool descending) {
        if (!sorted)
            return QIcon();
        return style()->standardIcon(descending ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp);
    };
    sortButtons_[0]->setIcon(arrow(hasPrimary, sort.primaryDescending));
    sortButtons_[1]->setIcon(arrow(hasSecondary, sort.secondaryDescending));
    // A filter state with no caption falls back to All Records.
    const int filter = database_ ? int(database_->view().filterState()) : 0;
    sortCaptions_ = {hasPrimary ? fieldLabel(sort.primary) : kEntryOrder,
                     hasSecondary ? fieldLabel(sort.secondary) : kNoSecondary,
                     kFilterStates.value(filter, kFilterStates[0])};
    fitSortCaptions();
}

// A caption wider than its third of the sort bar is elided rather than cut off in the
// middle of a letter; the whole caption is then the button's tooltip.
void RecordListPane::fitSortCaptions()
{
    // Room taken on both sides by the button's margin and frame.
    const int frame = 2 * (style()->pixelMetric(QStyle::PM_ButtonMargin)
                           + style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    for (int part = 0; part < int(sortCaptions_.size()); ++part) {
        QPushButton *button = sortButtons_[part];
        const QString &caption = sortCaptions_[part];
        const int iconRoom =
            button->icon().isNull() ? 0 : button->iconSize().width() + kSortIconGap;
        // The icon's width and its gap also come off the room, which never goes below zero.
        const int room = std::max(0, button->width() - frame - iconRoom);
        const QString shown = button->fontMetrics().elidedText(caption, Qt::ElideRight, room);
        button->setText(shown);
        // The tooltip holds the whole caption only when it was elided, and is cleared otherwise.
        button->setToolTip(shown == caption ? QString() : caption);
    }
}

void RecordListPane::addHelpItem(QMenu &menu, int context)
{
    menu.addSeparator();
    menu.addAction(QStringLiteral("&Help"), this, [this, context] { emit helpRequested(context); });
}

// One item for "none" and one per field; memo and picture fields, and for the secondary
// field the primary one, cannot be chosen.
void RecordListPane::addFieldChoices(QMenu &menu, int current, const QString &none, bool primary)
{
    // None passes column 0, which choosePrimary and chooseSecondary read as entry order or as no
    // secondary.
    const SortDescriptor sort = database_ ? database_->view().index().descriptor : SortDescriptor{};
    const auto choose = [this, primary](int column) {
        primary ? choosePrimary(column) : chooseSecondary(column);
    };
    QAction *noneItem = menu.addAction(none, this, [choose] { choose(0); });
    noneItem->setCheckable(true);
    noneItem->setChecked(current < kFirstFieldColumn);
    for (int field = 0; field < headerModel_.fields().size(); ++field) {
        const int column = field + kFirstFieldColumn;
        QAction *item = menu.addAction(headerModel_.fields()[field].label, this,
                                       [choose, column] { choose(column); });
        item->setCheckable(true);
        item->setChecked(column == current);
        // A check marks the current choice. A field is enabled when its type can be sorted and, in
        // the secondary menu, when it is not the primary field.
        item->setEnabled(canBeSortColumn(column) && (primary || column != sort.primary));
    }
}

std::unique_ptr<QMenu> RecordListPane::createPrimarySortMenu()
{
    const SortDescriptor sort = database_ ? database_->view().index().descriptor : SortDescriptor{};
    auto menu = std::make_unique<QMenu>(this);
    addFieldChoices(*menu->addMenu(QStringLiteral("&Primary Sort Field")), sort.primary,
                    kEntryOrder, true);
    QMenu *direction = menu->addMenu(QStringLiteral("&Sort Direction"));
    for (const bool descending : {false, true}) {
        QAction *item = direction->addAction(
            descending ? QStringLiteral("Descending") : QStringLiteral("Ascending"), this,
            [this, sort, descending] {
                // The lambda holds the sort as it was when the menu was built; choosing the
                // checked direction does nothing, and two text fields change direction together.
                if (descending == sort.primaryDescending)
                    return;
                SortDescriptor changed = sort;
                changed.primaryDescending = descending;
                if (isTextColumn(changed.primary) && isTextColumn(changed.secondary))
                    changed.secondaryDescending = descending;
                emit sortRequested(changed);
            });
        item->setCheckable(true);
        item->setChecked(descending == sort.primaryDescending);
    }
    addHelpItem(*menu, help::SortBar);
    return menu;
}

std::unique_ptr<QMenu> RecordListPane::createSecondarySortMenu()
{
    const SortDescriptor sort = database_ ? database_->view().index().descriptor : SortDescriptor{};
    const bool hasPrimary = sort.primary >= kFirstFieldColumn;
    const bool hasSecondary = hasPrimary && sort.hasSecondary();
    auto menu = std::make_unique<QMenu>(this);
    QMenu *fields = menu->addMenu(QStringLiteral("&Secondary Sort Field"));
    // Without a secondary the None item is the checked one, and the field choices need a primary
    // sort.
    addFieldChoices(*fields, hasSecondary ? sort.secondary : 0, kNoSecondary, false);
    fields->setEnabled(hasPrimary);
    QMenu *direction = menu->addMenu(QStringLiteral("Sort &Direction"));
    direction->setEnabled(hasSecondary);
    // Two text fields always share the primary direction.
    const bool directionLocked = isTextColumn(sort.primary) && isTextColumn(sort.secondary);
    for (const bool descending : {false, true}) {
        QAction *item = direction->addAction(descending ? QStringLiteral("Descending")
                                                        : QStringLiteral("Ascending"),
                                             this, [this, sort, descending] {
                                                 if (descending == sort.secondaryDescending)
                                                     return;
                                                 SortDescriptor changed = sort;
                                                 changed.secondaryDescending = descending;
                                                 emit sortRequested(changed);
                                             });
        item->setCheckable(true);
        item->setChecked(descending == sort.secondaryDescending);
        // When the direction is locked, only the checked item stays enabled, so it can be seen but
        // not changed.
        item->setEnabled(!directionLocked || item->isChecked());
    }
    addHelpItem(*menu, help::SortBar);
    return menu;
}

void RecordListPane::choosePrimary(int column)
{
    const SortDescriptor sort = database_ ? database_->view().index().descriptor : SortDescriptor{};
    // Choosing the current field, or entry order when already in entry order, changes nothing.
    if (column == sort.primary || (column < kFirstFieldColumn && sort.primary < kFirstFieldColumn))
        return;
    SortDescriptor changed = sort;
    if (column < kFirstFieldColumn) {
        // Entry order drops the secondary field too.
        changed.primary = 0;
        changed.secondary = 0;
    } else {
        changed.primary = column;
        // A new primary that was the secondary replaces it: with primary 4 and secondary 5,
        // choosing 5 asks for primary 5 and no secondary.
        if (changed.secondary == column)
            changed.secondary = 0;
        if (isTextColumn(changed.primary) && isTextColumn(changed.secondary))
            changed.secondaryDescending = changed.primaryDescending;
    }
    emit sortRequested(changed);
}

void RecordListPane::chooseSecondary(int column)
{
    const SortDescriptor sort = database_ ? database_->view().index().descriptor : SortDescriptor{};
    // A secondary that hasSecondary does not report counts as none, so choosing None then does
    // nothing.
    const int current = sort.hasSecondary() ? sort.secondary : 0;
    if (column == current || (column < kFirstFieldColumn && current < kFirstFieldColumn))
        return;
    SortDescriptor changed = sort;
    changed.secondary = column < kFirstFieldColumn ? 0 : column;
    if (isTextColumn(changed.primary) && isTextColumn(changed.secondary))
        changed.secondaryDescending = changed.primaryDescending;
    emit sortRequested(changed);
}

std::unique_ptr<QMenu> RecordListPane::createFilterMenu()
{
    // The current state's item is disabled, and each caption gets a mnemonic on its first letter.
    const int current = database_ ? int(database_->view().filterState()) : 0;
    auto menu = std::make_unique<QMenu>(this);
    for (int state = 0; state < kFilterStates.size(); ++state) {
        QAction *item = menu->addAction(u'&' + kFilterStates[state], this,
                                        [this, state] { emit filterStateRequested(database::FilterState(state)); });
        item->setEnabled(state != current);
    }
    menu->addSeparator();
    addFilterTemplateItems(*menu);
    addHelpItem(*menu, help::SortBar);
    return menu;
}

void RecordListPane::addFilterTemplateItems(QMenu &menu)
{
    QMenu *load = menu.addMenu(QStringLiteral("&Load From Template"));
    QAction *save = menu.addAction(QStringLiteral("&Save As Template"), this, &RecordListPane::saveFilterAsTemplate);
    QMenu *remove = menu.addMenu(QStringLiteral("&Delete Template"));
    // With no template list, the load and delete submenus are empty and disabled, and saving is
    // disabled.
    const int count = filterTemplates_ ? filterTemplates_->count() : 0;
    for (int i = 0; i < count; ++i) {
        const QString name = filterTemplates_->item(i).name;
        // Each item carries the template's name: loading is emitted by name, while deleting is
        // done here.
        load->addAction(name, this, [this, name] { emit quickFilterRequested(name); });
        remove->addAction(name, this, [this, name] { deleteFilterTemplate(name); });
    }
    load->setEnabled(count > 0);
    remove->setEnabled(count > 0);
    save->setEnabled(filterTemplates_ != nullptr);
}

void RecordListPane::saveFilterAsTemplate()
{
    const QString name = QInputDialog::getText(this, QStringLiteral("Save Filter As Template"),
                                               QStringLiteral("Template Name:"));
    // A cancelled dialog or an empty name saves nothing.
    if (name.isEmpty())
        return;
    (void)saveAsTemplate(*filterTemplates_, name, prompt_); // the user was told
}

void RecordListPane::deleteFilterTemplate(const QString &name)
{
    (void)deleteTemplate(*filterTemplates_, name, prompt_); // the user was told
}

// ---------------------------------------------------------------------------
// Row popup

std::unique_ptr<QMenu> RecordListPane::createRowMenu(int row)
{
    auto menu = std::make_unique<QMenu>(this);
    // The web features are off in this product: their items stay hidden.
    QAction *goToPage = menu->addAction(QStringLiteral("&Go To Web Page"));
    QMenu *capture = menu->addMenu(QStringLiteral("Capture &Web Page"));
    capture->addAction(QStringLiteral("Into New Record"));
    capture->addAction(QStringLiteral("Into Current Record"));
    // The separator after the web items is hidden along with them.
    const QList<QAction *> webItems = {goToPage, capture->menuAction(), menu->addSeparator()};
    for (QAction *item : webItems)
        item->setVisible(false);

    QMenu *quickView = menu->addMenu(QStringLiteral("&Quick View"));
    quickView->setEnabled(false);
    // Quick View needs a row on the page that shows a record; a blank row past the range gives a
    // disabled submenu.
    const bool showsRecord = row >= 0 && row < rows_.size() && !rows_[row]->texts().isEmpty();
    bool onRecord = false;
    QStringList summary;
    const auto readSummary = [&] {
        // readSummary runs inside readStore and moves the database to the row's record, so a
        // failed read or a missing record leaves the submenu disabled.
        onRecord = database_->gotoPosition(pageOffset_ + row);
        if (onRecord)
            summary = recordSummaryLines(database_->recordTable(), prompt_, database_->hooks.formatDate);
    };
    if (showsRecord && database_ && readStore(prompt_, readSummary) && onRecord) {
        for (const QString &line : summary)
            quickView->addAction(line);
        quickView->setEnabled(true);
    }
    QMenu *copyBuffer = menu->addMenu(QStringLiteral("&View Copy Buffer"));
    if (database_) {
        for (const QString &line : copyBufferSummaryLines(*database_, prompt_))
            copyBuffer->addAction(line);
    }
    // The copy buffer submenu is filled whenever there is a database, but it is enabled only when
    // copyBufferFilled_ is set.
    copyBuffer->setEnabled(copyBufferFilled_);
    menu->addSeparator();
    // Record commands are emitted with the row's position in the range, which is the page offset
    // plus the row index.
    const int position = pageOffset_ + row;
    menu->addAction(QStringLiteral("&Copy Record"), this, [this, position] { emit copyRowRequested(position); })
        ->setEnabled(database_ && database_->copyBufferOpen() && !readOnly_);
    menu->addAction(QStringLiteral("&Paste Record"), this, [this, position] { emit pasteRowRequested(position); })
        ->setEnabled(database_ && copyBufferFilled_ && !readOnly_);
    menu->addAction(QStringLiteral("&Delete Record"), this, [this, row] {
            emit deleteRowRequested(pageOffset_ + row);
        })->setEnabled(!readOnly_);
    menu->addAction(QStringLiteral("P&rint Record"), this, [this, position] { emit printRowRequested(position); })
        ->setEnabled(database_ != nullptr);
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Font..."), this, &RecordListPane::chooseRowFont);
    menu->addAction(QStringLiteral("C&olor..."), this, &RecordListPane::colourRequested);
    addHelpItem(*menu, help::RecordList);
    return menu;
}

// The menu lives only until exec returns at the end of this statement.
void RecordListPane::showRowMenu(int row, QPoint globalPos) { createRowMenu(row)->exec(globalPos); }

void RecordListPane::chooseRowFont()
{
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, rowFont_, this);
    // A cancelled font dialog changes nothing; an accepted font rebuilds the rows and is
    // announced.
    if (!accepted)
        return;
    setRowFont(font);
    emit rowFontChanged(font);
}

} // namespace numora::mainwin
