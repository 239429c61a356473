#include "statistics/widgets/summary_dialog.h"

#include "core/help_topics.h"
#include "core/prompt.h"
#include "database/record_schema.h"
#include "platform/busy_cursor.h"
#include "platform/help_window.h"
#include "reports/widgets/layout_printing.h"
#include "reports/widgets/report_setup_dialog.h"
#include "statistics/summary_fields.h"
#include "statistics/summary_layout.h"
#include "statistics/summary_printout.h"
#include "statistics/widgets/pie_graph_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace numora::statistics {

namespace {

constexpr QSize kGridSize(460, 260);
// The count, total and share columns; the name column takes the rest but for the
// scroll bar's room.
constexpr int kNumberColumnWidths[] = {58, 83, 38};
constexpr int kScrollBarRoom = 26;
constexpr int kMinimumNameWidth = 120;
constexpr int kCellPadding = 10; // the grid's margins around a cell's text

const QString kListEmpty =
    QStringLiteral("List Empty!\rYou have to select the field from Summary By list first.");

} // namespace

TSummaryDlg::TSummaryDlg(SummarySources sources, QWidget *parent)
    : QDialog(parent), sources_(std::move(sources)), comboBox1_(new QComboBox),
      label5_(new QLabel(QStringLiteral("Numeric Field:"))), comboBox2_(new QComboBox),
      byName_(new QRadioButton(QStringLiteral("Name"))), byValue_(new QRadioButton(QStringLiteral("Value"))),
      stringGrid1_(new QTableWidget(0, 4)), totalsRow_(new QWidget),
      totalCaption_(new QLabel(QStringLiteral("Total:"), totalsRow_)), label3_(new QLabel(totalsRow_)),
      label4_(new QLabel(totalsRow_)), graph_(new QPushButton(QStringLiteral("&Graph"))),
      print_(new QPushButton(QStringLiteral("&Print")))
{
    setWindowTitle(QStringLiteral("Summary"));
    const int fieldCount = int(sources_.fieldNames.size());
    groupFields_ = groupingFields(sources_.columns, fieldCount);
    valueFields_ = valueFields(sources_.columns, fieldCount);

    for (int field : groupFields_)
        comboBox1_->addItem(fieldName(field));
    comboBox1_->setCurrentIndex(-1);
    for (int field : valueFields_)
        comboBox2_->addItem(fieldName(field));
    const auto chosenValue = std::find(valueFields_.begin(), valueFields_.end(), sources_.settings.valueField);
    comboBox2_->setCurrentIndex(chosenValue == valueFields_.end() ? -1 : int(chosenValue - valueFields_.begin()));
    const bool choosable = valueFields_.size() >= 2;
    label5_->setVisible(choosable);
    comboBox2_->setVisible(choosable);
    connect(comboBox1_, &QComboBox::activated, this, &TSummaryDlg::chooseGroupField);
    connect(comboBox2_, &QComboBox::activated, this, &TSummaryDlg::chooseValueField);

    auto *sortBy = new QGroupBox(QStringLiteral("Sort By"));
    auto *sortLayout = new QHBoxLayout(sortBy);
    sortLayout->addWidget(byName_);
    sortLayout->addWidget(byValue_);
    byName_->setChecked(true);
    connect(byName_, &QRadioButton::toggled, this, [this] { present(); });

    stringGrid1_->setFixedSize(kGridSize);
    stringGrid1_->verticalHeader()->hide();
    stringGrid1_->verticalHeader()->setDefaultSectionSize(stringGrid1_->fontMetrics().height() + 6);
    stringGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stringGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    stringGrid1_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    stringGrid1_->setHorizontalHeaderLabels({QString(), QStringLiteral("Count"), fieldName(sources_.settings.valueField),
                                             QStringLiteral("   %")});
    // Rows past the last group stay blank, so the grid looks the same whatever it holds;
    // only as many as its height shows under the header, so it scrolls only when the
    // groups outnumber them.
    const int rowsShown = (kGridSize.height() - 2 * stringGrid1_->frameWidth()
                           - stringGrid1_->horizontalHeader()->sizeHint().height())
                          / stringGrid1_->verticalHeader()->defaultSectionSize();
    stringGrid1_->setRowCount(rowsShown);
    totalsRow_->setFixedSize(kGridSize.width(), label3_->sizeHint().height() + 4);
    for (QLabel *label : {totalCaption_, label3_, label4_})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fitColumns(currentTable());

    graph_->setToolTip(QStringLiteral("Display Graph"));
    print_->setToolTip(QStringLiteral("Print Summary"));
    auto *close = new QPushButton(QStringLiteral("&Close"));
    auto *help = new QPushButton(QStringLiteral("Help"));
    connect(graph_, &QPushButton::clicked, this, &TSummaryDlg::showGraph);
    connect(print_, &QPushButton::clicked, this, &TSummaryDlg::printSummary);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this] { platform::showHelp(this, help::Summary); });

    auto *choices = new QHBoxLayout;
    auto *summaryByLabel = new QLabel(QStringLiteral("Summary By:"));
    summaryByLabel->setBuddy(comboBox1_);
    label5_->setBuddy(comboBox2_);
    stringGrid1_->setAccessibleName(QStringLiteral("Summary"));
    auto *fields = new QVBoxLayout;
    fields->addWidget(summaryByLabel);
    fields->addWidget(comboBox1_);
    fields->addWidget(label5_);
    fields->addWidget(comboBox2_);
    choices->addLayout(fields, 1);
    choices->addWidget(sortBy);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {graph_, print_, close, help})
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(stringGrid1_);
    layout->addWidget(totalsRow_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TSummaryDlg::fieldName(int field) const
{
    return field >= 0 && field < sources_.fieldNames.size() ? sources_.fieldNames[field] : QString();
}

void TSummaryDlg::chooseGroupField(int choice)
{
    if (choice < 0 || choice >= int(groupFields_.size()))
        return;
    groupField_ = groupFields_[size_t(choice)];
    compute();
}

// The choice holds even before a field to group by is chosen, so the first summary
// totals the field the list shows.
void TSummaryDlg::chooseValueField(int choice)
{
    if (choice < 0 || choice >= int(valueFields_.size()))
        return;
    sources_.settings.valueField = valueFields_[size_t(choice)];
    if (groupField_ >= 0)
        compute();
    else
        present();
}

void TSummaryDlg::compute()
{
    const SummaryColumns columns{columnOfField(groupField_), columnOfField(sources_.settings.valueField),
                                 sources_.settings.quantityField < 0 ? -1
                                                                     : columnOfField(sources_.settings.quantityField),
                                 database::record_column::Mark};
    SummaryResult result;
    {
        const platform::BusyCursor busy;
        result = computeSummary(sources_.binding, columns, sources_.scope, sources_.openView);
    }
    groups_ = std::move(result.groups);
    present();
    if (!result.ok())
        sources_.prompt.inform(QStringLiteral("The records could not be read for the summary."), MessageKind::Error,
                               result.error);
}

void TSummaryDlg::present()
{
    sortSummary(groups_, byValue_->isChecked() ? SummaryOrder::Value : SummaryOrder::Name);
    const SummaryTable table = currentTable();
    stringGrid1_->setHorizontalHeaderLabels(table.header);
    stringGrid1_->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 1; column < 4; ++column)
        stringGrid1_->horizontalHeaderItem(column)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stringGrid1_->setRowCount(std::max(stringGrid1_->rowCount(), int(table.rows.size())));
    for (int row = 0; row < stringGrid1_->rowCount(); ++row) {
        for (int column = 0; column < 4; ++column) {
            const QString text = row < int(table.rows.size()) ? table.rows[size_t(row)][column] : QString();
            auto *item = new QTableWidgetItem(text);
            item->setTextAlignment((column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            stringGrid1_->setItem(row, column, item);
        }
    }
    stringGrid1_->scrollToTop();
    label3_->setText(groups_.empty() ? QString() : table.totalCount);
    label4_->setText(groups_.empty() ? QString() : table.grandTotal);
    fitColumns(table);
}

// The number columns keep their widths unless a text needs more, which the name column
// gives up.
void TSummaryDlg::fitColumns(const SummaryTable &table)
{
    const QFontMetrics cells(stringGrid1_->font());
    const QFontMetrics header(stringGrid1_->horizontalHeader()->font());
    SummaryColumnWidths needed{};
    for (size_t column = 1; column < needed.size(); ++column) {
        int widest = header.horizontalAdvance(table.header.value(qsizetype(column)));
        for (const QStringList &row : table.rows)
            widest = std::max(widest, cells.horizontalAdvance(row[qsizetype(column)]));
        needed[column] = widest + kCellPadding;
    }
    needed[1] = std::max(needed[1], double(cells.horizontalAdvance(table.totalCount) + kCellPadding));
    needed[2] = std::max(needed[2], double(cells.horizontalAdvance(table.grandTotal) + kCellPadding));
    const SummaryColumnWidths base{
        double(kGridSize.width() - kNumberColumnWidths[0] - kNumberColumnWidths[1] - kNumberColumnWidths[2]
               - kScrollBarRoom),
        double(kNumberColumnWidths[0]), double(kNumberColumnWidths[1]), double(kNumberColumnWidths[2])};
    const SummaryColumnWidths widths = widenNumberColumns(base, needed, kMinimumNameWidth);
    for (int column = 0; column < 4; ++column)
        stringGrid1_->setColumnWidth(column, int(widths[size_t(column)]));
    placeTotals();
}

// "Total:" ends where the names end; the totals stand right-aligned under their columns.
void TSummaryDlg::placeTotals()
{
    const int frame = stringGrid1_->frameWidth();
    const int height = totalsRow_->height();
    const auto columnRect = [&](int column) {
        return QRect(frame + stringGrid1_->columnViewportPosition(column), 0, stringGrid1_->columnWidth(column) - 4,
                     height);
    };
    totalCaption_->setGeometry(columnRect(0));
    label3_->setGeometry(columnRect(1));
    label4_->setGeometry(columnRect(2));
}

SummaryTable TSummaryDlg::currentTable() const
{
    return summaryTable(groups_, groupField_ >= 0 ? fieldName(groupField_) : QString(),
                        fieldName(sources_.settings.valueField));
}

bool TSummaryDlg::haveGroups()
{
    if (!groups_.empty())
        return true;
    sources_.prompt.inform(kListEmpty, MessageKind::Information);
    return false;
}

void TSummaryDlg::showGraph()
{
    if (!haveGroups())
        return;
    TPieGraphDlg graph({groups_, summaryTitle(fieldName(groupField_)), sources_.settings,
                        {sources_.destinations, sources_.prompt, this}},
                       this);
    graph.exec();
}

void TSummaryDlg::printSummary()
{
    if (!haveGroups())
        return;
    reports::ReportSetupDialog setup(sources_.destinations, sources_.prompt, this);
    if (setup.exec() != QDialog::Accepted || setup.choice() == reports::SetupChoice::Cancel)
        return;
    const reports::LayoutRun::Layout layout = [table = currentTable()](print::PageWriter &writer,
                                                                        const print::RunControl &control) {
        SummaryPrintout printout(writer, table);
        return writer.run(printout.events(), control);
    };
    const reports::LayoutPrinting printing{sources_.destinations, sources_.prompt, this};
    if (setup.choice() == reports::SetupChoice::Preview)
        printing.preview(summaryPageSetup(), layout);
    else
        printing.print(summaryPageSetup(), layout);
}

} // namespace numora::statistics
