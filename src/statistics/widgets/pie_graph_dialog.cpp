#include "statistics/widgets/pie_graph_dialog.h"

#include "core/prompt.h"
#include "statistics/chart_printout.h"
#include "statistics/summary_printout.h"
#include "statistics/widgets/chart_files.h"
#include "statistics/widgets/chart_labels.h"
#include "statistics/widgets/chart_legend.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QStackedBarSeries>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <iterator>

namespace numora::statistics {

namespace {

constexpr char kPngFilter[] = "PNG picture (*.png)";
constexpr char kSvgFilter[] = "SVG drawing (*.svg)";
// The printed chart is painted this many times the size it has on screen: sharp on paper
// without a page of a hundred megabytes.
constexpr int kPrintScale = 3;
constexpr QSize kLeastChartSize(480, 320);

QString percentText(double percent) { return QString::number(percent, 'f', 1) + QStringLiteral("% "); }

// One colour per bar or slice, in the same sequence for both: Qt Charts would shade the
// slices of a pie in one hue, the first of them nearly white.
QColor itemColour(qsizetype item)
{
    static const QColor colours[] = {
        QColor(0x20, 0x9f, 0xdf), QColor(0x99, 0xca, 0x53), QColor(0xf6, 0xa6, 0x25), QColor(0x6d, 0x5f, 0xd5),
        QColor(0xbf, 0x59, 0x3e), QColor(0x1a, 0x56, 0x7a), QColor(0x4e, 0x7a, 0x2a), QColor(0x8f, 0x5f, 0x1a),
        QColor(0x36, 0x2f, 0x80), QColor(0x7a, 0x2e, 0x22), QColor(0xd4, 0x4d, 0x9c), QColor(0x3c, 0xb4, 0xa0),
    };
    return colours[item % std::size(colours)];
}

// Lit from the left: the colour brighter on one side and darker on the other.
QBrush shaded(const QColor &colour, bool threeD)
{
    if (!threeD)
        return QBrush(colour);
    QLinearGradient gradient(0, 0, 1, 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, colour.lighter(135));
    gradient.setColorAt(1, colour.darker(135));
    return QBrush(gradient);
}

QRadioButton *addChoice(QBoxLayout &layout, const QString &caption)
{
    auto *choice = new QRadioButton(caption);
    layout.addWidget(choice);
    return choice;
}

} // namespace

TPieGraphDlg::TPieGraphDlg(SummaryGraphInput input, QWidget *parent)
    : QDialog(parent), input_(std::move(input)), chart_(new QChart), view_(new QChartView(chart_)),
      chartArea_(new QScrollArea), legend_(new ChartLegend),
      threeD_(new QCheckBox(QStringLiteral("3D"))), xLabels_(new QGroupBox(QStringLiteral("X Axis Labels"))),
      paging_(new QWidget), edit1_(new QLineEdit), update_(new QToolButton),
      previous_(new QPushButton(QStringLiteral("&Previous"))), next_(new QPushButton(QStringLiteral("&Next"))),
      note_(new QLabel(QStringLiteral("No group has a total above zero, so there is no pie to show.")))
{
    setWindowTitle(QStringLiteral("Summary Graph"));
    setSizeGripEnabled(true);
    shares_ = summaryShares(input_.groups, summaryTotals(input_.groups).total);

    QFont titleFont(QStringLiteral("Arial"), 12, QFont::Bold, true);
    chart_->setTitle(input_.title);
    chart_->setTitleFont(titleFont);
    chart_->setTitleBrush(Qt::blue);
    // The chart's own legend shows what fits its height and drops the rest.
    chart_->legend()->setVisible(false);
    connect(chart_, &QChart::plotAreaChanged, this, &TPieGraphDlg::fitLabels);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(kLeastChartSize);
    chartArea_->setWidget(view_);
    chartArea_->setWidgetResizable(true);
    chartArea_->setFrameShape(QFrame::NoFrame);
    chartArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *type = new QGroupBox(QStringLiteral("Chart"));
    auto *typeLayout = new QVBoxLayout(type);
    bars_ = addChoice(*typeLayout, QStringLiteral("Bars"));
    pie_ = addChoice(*typeLayout, QStringLiteral("Pie"));
    lines_ = addChoice(*typeLayout, QStringLiteral("Lines"));
    bars_->setChecked(true);
    auto *labelsLayout = new QVBoxLayout(xLabels_);
    horizontal_ = addChoice(*labelsLayout, QStringLiteral("Horizontal"));
    vertical_ = addChoice(*labelsLayout, QStringLiteral("Vertical"));
    noLabels_ = addChoice(*labelsLayout, QStringLiteral("No Labels"));
    horizontal_->setChecked(true);
    threeD_->setChecked(true);
    for (QRadioButton *choice : {bars_, pie_, lines_, horizontal_, vertical_, noLabels_})
        connect(choice, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                rebuild();
        });
    connect(threeD_, &QCheckBox::toggled, this, [this] { rebuild(); });

    auto *itemsLabel = new QLabel(QStringLiteral("Items Per Page:"));
    itemsLabel->setBuddy(edit1_);
    edit1_->setMaxLength(2);
    edit1_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit1_));
    edit1_->setText(QString::number(input_.settings.itemsPerPage));
    edit1_->setFixedWidth(edit1_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    update_->setText(QStringLiteral("Update Graph"));
    update_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(update_, &QToolButton::clicked, this, &TPieGraphDlg::updateItemsPerPage);
    connect(edit1_, &QLineEdit::returnPressed, this, &TPieGraphDlg::updateItemsPerPage);
    auto *pagingLayout = new QHBoxLayout(paging_);
    pagingLayout->setContentsMargins(0, 0, 0, 0);
    pagingLayout->addWidget(itemsLabel);
    pagingLayout->addWidget(edit1_);
    pagingLayout->addWidget(update_);

    auto *controls = new QHBoxLayout;
    controls->addWidget(type);
    controls->addWidget(threeD_);
    controls->addWidget(xLabels_);
    controls->addWidget(paging_);
    controls->addStretch();

    auto *save = new QPushButton(QStringLiteral("Sa&ve Chart..."));
    auto *print = new QPushButton(QStringLiteral("P&rint"));
    auto *close = new QPushButton(QStringLiteral("&Close"));
    connect(previous_, &QPushButton::clicked, this, [this] { turnPage(-1); });
    connect(next_, &QPushButton::clicked, this, [this] { turnPage(1); });
    connect(save, &QPushButton::clicked, this, &TPieGraphDlg::chooseFileAndSave);
    connect(print, &QPushButton::clicked, this, &TPieGraphDlg::printChart);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(previous_);
    buttons->addWidget(next_);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(print);
    buttons->addWidget(close);

    note_->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(note_);
    auto *chartRow = new QHBoxLayout;
    chartRow->addWidget(legend_);
    chartRow->addWidget(chartArea_, 1);
    layout->addLayout(chartRow, 1);
    layout->addLayout(buttons);
    resize(780, 560);
    rebuild();
}

void TPieGraphDlg::setChartType(ChartType type)
{
    (type == ChartType::Bars ? bars_ : type == ChartType::Pie ? pie_ : lines_)->setChecked(true);
}

void TPieGraphDlg::rebuild()
{
    chart_->removeAllSeries();
    for (QAbstractAxis *axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }
    const bool pie = pie_->isChecked();
    note_->setVisible(false);
    view_->setMinimumWidth(kLeastChartSize.width());
    if (pie)
        buildPie();
    else
        buildSeries(lines_->isChecked());
    // One line has one legend entry, which would only repeat the title; the axis names
    // its points.
    legend_->setVisible(!lines_->isChecked());
    chart_->setDropShadowEnabled(threeD_->isChecked());
    xLabels_->setVisible(!pie);
    paging_->setVisible(!pie);
    const GraphPage page = graphPage(int(input_.groups.size()), input_.settings.itemsPerPage, page_);
    previous_->setVisible(!pie && page.pagingShown);
    next_->setVisible(!pie && page.pagingShown);
    previous_->setEnabled(page.previousEnabled);
    next_->setEnabled(page.nextEnabled);
}

QString TPieGraphDlg::legendText(size_t group) const
{
    return percentText(shares_[group].toDouble()) + input_.groups[group].name;
}

// Bars: a stacked series with one set per group, valued only at its own category, so
// every bar has its own colour and legend entry. Lines: one series, no point markers.
void TPieGraphDlg::buildSeries(bool lines)
{
    const GraphPage page = graphPage(int(input_.groups.size()), input_.settings.itemsPerPage, page_);
    page_ = page.page;
    auto *axisX = new QBarCategoryAxis;
    auto *axisY = new QValueAxis;
    QAbstractSeries *series = nullptr;
    if (lines) {
        auto *line = new QLineSeries;
        for (int k = 0; k < page.itemCount; ++k)
            line->append(k, input_.groups[size_t(page.firstItem + k)].total.toDouble());
        series = line;
    } else {
        auto *bars = new QStackedBarSeries;
        std::vector<LegendEntry> entries;
        for (int k = 0; k < page.itemCount; ++k) {
            const size_t group = size_t(page.firstItem + k);
            entries.push_back({itemColour(k), legendText(group)});
            auto *set = new QBarSet(legendText(group));
            for (int j = 0; j < page.itemCount; ++j)
                *set << (j == k ? input_.groups[group].total.toDouble() : 0.0);
            bars->append(set);
        }
        series = bars;
        legend_->setEntries(std::move(entries));
    }
    for (int k = 0; k < page.itemCount; ++k)
        axisX->append(input_.groups[size_t(page.firstItem + k)].name);
    chart_->addSeries(series);
    chart_->addAxis(axisX, Qt::AlignBottom);
    chart_->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    axisY->applyNiceNumbers();

    const QColor gridColour = palette().color(QPalette::Button).darker(115);
    axisX->setGridLineColor(gridColour);
    axisY->setGridLineColor(gridColour);
    axisX->setLabelsVisible(!noLabels_->isChecked());
    fitBarNames(*axisX);
    applyDepth();
}

// Only positive totals make slices; the legend gives each slice's share of the pie, the
// slice itself its value.
void TPieGraphDlg::buildPie()
{
    const std::vector<PieSlice> slices = pieSlices(input_.groups);
    note_->setVisible(slices.empty());
    auto *pie = new QPieSeries;
    for (const PieSlice &slice : slices)
        pie->append(fixedText(slice.value, 2), slice.value.toDouble());
    chart_->addSeries(pie);
    std::vector<LegendEntry> entries;
    for (qsizetype n = 0; n < pie->count(); ++n)
        entries.push_back({itemColour(n), percentText(pie->slices().at(n)->percentage() * 100) + slices[size_t(n)].name});
    legend_->setEntries(std::move(entries));
    fitPieLabels(*chart_, *pie);
    applyDepth();
}

void TPieGraphDlg::fitLabels()
{
    if (auto *pie = qobject_cast<QPieSeries *>(chart_->series().value(0)))
        fitPieLabels(*chart_, *pie);
    if (auto *names = qobject_cast<QBarCategoryAxis *>(chart_->axes(Qt::Horizontal).value(0)))
        fitBarNames(*names);
    growToShowChart();
}

// A wider legend (longer names on this page) or more bars would have the chart scroll
// sideways although the screen has room: the window grows instead, as far as the screen.
void TPieGraphDlg::growToShowChart()
{
    const int missing = view_->minimumWidth() - chartArea_->viewport()->width();
    if (!isVisible() || missing <= 0)
        return;
    const int room = screen()->availableGeometry().right() + 1 - frameGeometry().left();
    resize(std::min(width() + missing, room - (frameGeometry().width() - width())), height());
}

// More bars than the window has room for under their standing names widen the chart,
// which then scrolls sideways.
void TPieGraphDlg::fitBarNames(QBarCategoryAxis &names)
{
    const int least = statistics::fitBarNames(*chart_, names, horizontal_->isChecked());
    view_->setMinimumWidth(std::max(kLeastChartSize.width(), least));
}

void TPieGraphDlg::applyDepth()
{
    const bool threeD = threeD_->isChecked();
    for (QAbstractSeries *series : chart_->series()) {
        if (auto *bars = qobject_cast<QStackedBarSeries *>(series)) {
            const QList<QBarSet *> sets = bars->barSets();
            for (qsizetype n = 0; n < sets.size(); ++n)
                sets[n]->setBrush(shaded(itemColour(n), threeD));
        } else if (auto *pie = qobject_cast<QPieSeries *>(series)) {
            const QList<QPieSlice *> slices = pie->slices();
            for (qsizetype n = 0; n < slices.size(); ++n)
                slices[n]->setBrush(shaded(itemColour(n), threeD));
        } else if (auto *line = qobject_cast<QLineSeries *>(series)) {
            QPen pen = line->pen();
            pen.setWidth(threeD ? 4 : 2);
            line->setPen(pen);
        }
    }
}

void TPieGraphDlg::updateItemsPerPage()
{
    input_.settings.itemsPerPage = itemsPerPageFrom(edit1_->text());
    edit1_->setText(QString::number(input_.settings.itemsPerPage));
    rebuild();
}

void TPieGraphDlg::turnPage(int step)
{
    page_ += step;
    rebuild();
}

QSizeF TPieGraphDlg::pictureSize() const
{
    const QSizeF chart = chart_->size();
    return {std::ceil(legend_->drawnWidth(chart.height())) + chart.width(), chart.height()};
}

void TPieGraphDlg::paintPicture(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF chart = chart_->size();
    const double legendWidth = std::ceil(legend_->drawnWidth(chart.height()));
    legend_->draw(painter, QRectF(QPointF(), QSizeF(legendWidth, chart.height())));
    view_->scene()->render(&painter, QRectF(QPointF(legendWidth, 0), chart), QRectF(chart_->pos(), chart));
}

QString TPieGraphDlg::saveChart(const QString &path) const
{
    const std::optional<ChartFormat> format = chartFormatOf(path);
    if (!format)
        return QStringLiteral("Name the file with .png or .svg at its end.");
    return writeChartFile(path, *format, pictureSize().toSize(), input_.title,
                          [this](QPainter &painter) { paintPicture(painter); });
}

void TPieGraphDlg::chooseFileAndSave()
{
    QString filter;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Chart"), QString(),
                                                QStringLiteral("%1;;%2").arg(kPngFilter, kSvgFilter), &filter);
    if (path.isEmpty())
        return;
    if (!chartFormatOf(path))
        path += filter == QLatin1String(kSvgFilter) ? QStringLiteral(".svg") : QStringLiteral(".png");
    const QString error = saveChart(path);
    if (!error.isEmpty())
        input_.printing.prompt.inform(QStringLiteral("The chart could not be saved as ") + path + u'.',
                                      MessageKind::Error, error);
}

void TPieGraphDlg::printChart()
{
    QImage picture((pictureSize() * kPrintScale).toSize(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.scale(kPrintScale, kPrintScale);
        paintPicture(painter);
    }
    input_.printing.print(summaryPageSetup(),
                          [picture](print::PageWriter &writer, const print::RunControl &control) {
                              return writer.run(chartPageEvents(writer, picture), control);
                          });
}

} // namespace numora::statistics
