#pragma once
// TPieGraphDlg, "Summary Graph": the summary's groups as bars (one colour per bar), a pie
// (small shares folded into "OTHER") or a line, paged by "Items Per Page:", with the
// legend on the left giving each bar's or slice's share. Every text shows whole: the
// legend scrolls, the names under the bars stand up when they cannot lie down side by
// side, and a pie shows only the value labels that have room. "3D" shades bars and slices as if lit
// from the left and gives the chart a drop shadow: Qt Charts draws these series flat
// only. The chart is saved as a PNG picture or an SVG drawing and printed as one page.
//
// Totals arrive as numbers, never as texts read back, so no locale can misread them.

#include "reports/widgets/layout_printing.h"
#include "settings/summary_settings.h"
#include "statistics/summary_model.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;
class QWidget;
class QBarCategoryAxis;

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace numora::statistics {

class ChartLegend;

struct SummaryGraphInput {
    std::vector<SummaryGroup> groups; // in the summary's order
    QString title;                    // "Summary By <field>"
    settings::SummarySettings &settings; // items per page, for the run
    reports::LayoutPrinting printing;
};

enum class ChartType { Bars, Pie, Lines };

class TPieGraphDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPieGraphDlg(SummaryGraphInput input, QWidget *parent = nullptr);

    void setChartType(ChartType type);
    QChart *chart() const { return chart_; }
    QLabel *note() const { return note_; }
    QLineEdit *itemsPerPage() const { return edit1_; }
    QToolButton *updateButton() const { return update_; }
    QPushButton *previousButton() const { return previous_; }
    QPushButton *nextButton() const { return next_; }
    QCheckBox *threeD() const { return threeD_; }
    ChartLegend *legend() const { return legend_; }

    // Writes the chart as shown into `path`, PNG or SVG by its suffix; the reason of a
    // failure, empty on success.
    QString saveChart(const QString &path) const;

private:
    void rebuild();
    void buildSeries(bool lines);
    void buildPie();
    void applyDepth();
    void fitLabels();
    void fitBarNames(QBarCategoryAxis &names);
    void growToShowChart();
    void updateItemsPerPage();
    void turnPage(int step);
    void chooseFileAndSave();
    void printChart();
    // The chart as saved and printed: the legend drawn in columns at its left.
    QSizeF pictureSize() const;
    void paintPicture(QPainter &painter) const;
    QString legendText(size_t group) const;

    SummaryGraphInput input_;
    std::vector<store::Decimal> shares_;
    int page_ = 1;
    QChart *chart_;
    QChartView *view_;
    QScrollArea *chartArea_;
    ChartLegend *legend_;
    QRadioButton *bars_;
    QRadioButton *pie_;
    QRadioButton *lines_;
    QCheckBox *threeD_;
    QWidget *xLabels_;
    QRadioButton *horizontal_;
    QRadioButton *vertical_;
    QRadioButton *noLabels_;
    QWidget *paging_;
    QLineEdit *edit1_;
    QToolButton *update_;
    QPushButton *previous_;
    QPushButton *next_;
    QLabel *note_;
};

} // namespace numora::statistics
