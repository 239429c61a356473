#include "statistics/widgets/pie_graph_dialog.h"
#include "statistics/widgets/summary_dialog.h"
#include "statistics/widgets/chart_legend.h"

#include "reports/widgets/destination_chooser.h"
#include "reports/widgets/report_form.h"
#include "reports/widgets/report_setup_dialog.h"
#include "store/store_error.h"
#include "support/coin_table.h"
#include "support/modal_dialogs.h"
#include "support/pdf_reading.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedBarSeries>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace numora::statistics {
namespace {

using store::Decimal;

// Field indexes of the coin table's field-name list.
constexpr int kDescription = 0;
constexpr int kCost = 1;

const QString kListEmpty =
    QStringLiteral("List Empty!\rYou have to select the field from Summary By list first.");

// Printouts go to a PDF file: the one `pdfAnswer` names when given, else none is named.
reports::PrinterAccess noPrinters(const QString *pdfAnswer = nullptr)
{
    return {.printers = [] { return QStringList(); },
            .defaultPrinter = [] { return QString(); },
            .setUp = [](QPrinter &, QWidget *) { return false; },
            .pdfFile = [pdfAnswer](QWidget *, const QString &) { return pdfAnswer ? *pdfAnswer : QString(); }};
}

// The status window's caption, read while the printout runs in it.
void noteStatusCaption(QString &caption)
{
    test::whenShown<reports::TReportForm>([&caption](reports::TReportForm &status) { caption = status.windowTitle(); });
}

// A coin table of a few records; the descriptions are the groups.
class SummaryDialogTest : public ::testing::Test {
protected:
    SummaryDialogTest()
    {
        test::createCoinTable(folder.path());
        test::openTable(table, folder.path());
        int number = 0;
        for (const auto &[description, cost] : std::vector<std::pair<QString, double>>{
                 {"Peru", 10}, {"PERU", 5}, {"Chile", 2.5}, {"Bolivia", 100}})
            test::appendCoin(table, ++number, test::Coin(description, cost));
        settings.valueField = kCost;
    }

    SummarySources sources(SummaryViewOpener openView = {})
    {
        return {table.binding(), table.fields(), fieldNames, database::FilterState::AllRecords, settings,
                destinations, prompt, std::move(openView)};
    }

    static void choose(QComboBox *combo, const QString &text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    static QStringList row(QTableWidget *grid, int row)
    {
        QStringList texts;
        for (int column = 0; column < grid->columnCount(); ++column)
            texts << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
        return texts;
    }

    test::TempFolder folder;
    store::Table table;
    QStringList fieldNames{"Description", "Cost", "Weight", "Bought", "Notes", "Picture"};
    settings::SummarySettings settings;
    test::ScriptedPrompt prompt;
    QString pdfAnswer;
    reports::PrintDestinations destinations{noPrinters(&pdfAnswer)};
};

TEST_F(SummaryDialogTest, OffersTheFieldsAndFillsTheGridWithBlankRowsBelow)
{
    TSummaryDlg dialog(sources());
    QStringList offered;
    for (int n = 0; n < dialog.summaryBy()->count(); ++n)
        offered << dialog.summaryBy()->itemText(n);
    EXPECT_EQ(offered, (QStringList{"Description", "Cost", "Weight", "Bought"}));
    EXPECT_EQ(dialog.summaryBy()->currentIndex(), -1);
    EXPECT_FALSE(dialog.numericField()->isHidden()); // cost and weight are amounts
    EXPECT_EQ(dialog.numericField()->currentText(), "Cost");

    // Nothing chosen: no graph, no printout.
    dialog.graphButton()->click();
    dialog.printButton()->click();
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[0].text, kListEmpty);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Information);

    choose(dialog.summaryBy(), "Description");
    QTableWidget *grid = dialog.grid();
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Description");
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Cost");
    EXPECT_EQ(row(grid, 0), (QStringList{"Bolivia", "1", "100.00", "85.1"}));
    EXPECT_EQ(row(grid, 1), (QStringList{"Chile", "1", "2.50", "2.1"}));
    EXPECT_EQ(row(grid, 2), (QStringList{"Peru", "2", "15.00", "12.8"}));
    EXPECT_GT(grid->rowCount(), 3);
    for (int blank = 3; blank < grid->rowCount(); ++blank)
        EXPECT_EQ(row(grid, blank), QStringList(4, QString())) << blank;
    EXPECT_EQ(grid->item(0, 0)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(grid->item(0, 1)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(dialog.totalCount()->text(), "4");
    EXPECT_EQ(dialog.grandTotal()->text(), "117.50");

    dialog.sortByValue()->setChecked(true);
    EXPECT_EQ(row(grid, 0)[0], "Bolivia");
    EXPECT_EQ(row(grid, 1)[0], "Peru");
}

// A grid of a few groups has no scroll bar; one of more groups than rows scrolls, and
// each new presentation starts at its top.
TEST_F(SummaryDialogTest, TheGridScrollsOnlyWhenTheGroupsOutnumberItsRowsAndStartsAtTheTop)
{
    struct Case {
        int moreGroups;
        bool scrolls;
    };
    int number = 4;
    for (const Case c : {Case{0, false}, Case{2, false}, Case{40, true}}) {
        SCOPED_TRACE(c.moreGroups);
        for (int n = 0; n < c.moreGroups; ++n) {
            ++number;
            test::appendCoin(table, number, test::Coin(QStringLiteral("Country %1").arg(number), 1));
        }
        TSummaryDlg dialog(sources());
        dialog.show();
        choose(dialog.summaryBy(), "Description");
        QApplication::processEvents();
        QScrollBar *bar = dialog.grid()->verticalScrollBar();
        EXPECT_EQ(bar->isVisible(), c.scrolls);
        EXPECT_EQ(bar->value(), 0);
        bar->setValue(bar->maximum());
        dialog.sortByValue()->setChecked(true);
        EXPECT_EQ(bar->value(), 0);
    }
}

TEST_F(SummaryDialogTest, ALongValueFieldNameWidensItsColumnAtTheNamesCost)
{
    TSummaryDlg plain(sources());
    QTableWidget *grid = plain.grid();
    const int nameWidth = grid->columnWidth(0);
    const int valueWidth = grid->columnWidth(2);
    EXPECT_EQ(grid->columnWidth(1), 58);
    EXPECT_EQ(valueWidth, 83);
    EXPECT_EQ(grid->columnWidth(3), 38);
    EXPECT_EQ(nameWidth, grid->width() - 58 - 83 - 38 - 26);

    fieldNames[kCost] = QStringLiteral("Market Value In Pounds Sterling");
    TSummaryDlg wide(sources());
    choose(wide.summaryBy(), "Description");
    QTableWidget *widened = wide.grid();
    const QFontMetrics header(widened->horizontalHeader()->font());
    EXPECT_GE(widened->columnWidth(2), header.horizontalAdvance(fieldNames[kCost]));
    EXPECT_EQ(widened->columnWidth(0) + widened->columnWidth(2), nameWidth + valueWidth);
}

TEST_F(SummaryDialogTest, AViewThatCannotBeOpenedIsAnErrorAndNoSummary)
{
    TSummaryDlg dialog(sources([](store::Table &) {
        throw store::DatabaseError(QStringLiteral("Permission denied"));
    }));
    choose(dialog.summaryBy(), "Description");
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(prompt.shown[0].detail, "Permission denied");
    EXPECT_TRUE(dialog.groups().empty());
    EXPECT_EQ(row(dialog.grid(), 0), QStringList(4, QString()));
    dialog.graphButton()->click();
    EXPECT_EQ(prompt.shown.back().text, kListEmpty);
}

TEST_F(SummaryDialogTest, TheNumericFieldChosenBeforeTheGroupsIsTheOneTotalled)
{
    TSummaryDlg dialog(sources());
    choose(dialog.numericField(), "Weight");
    EXPECT_EQ(settings.valueField, 2);
    choose(dialog.summaryBy(), "Description");
    EXPECT_EQ(dialog.grid()->horizontalHeaderItem(2)->text(), "Weight");
    EXPECT_EQ(dialog.grandTotal()->text(), "0.00");
    EXPECT_EQ(row(dialog.grid(), 0)[3], "0.0");
}

// The paper of a PDF file is the one the user's country prints on; a printer's would be
// its own.
struct PaperCase {
    QLocale locale;
    const char *pageSize; // as pdfinfo reads it
};
const PaperCase kPaperCases[] = {
    {QLocale(QLocale::German, QLocale::Germany), "595 x 842 pts (A4)"},
    {QLocale(QLocale::French, QLocale::France), "595 x 842 pts (A4)"},
    {QLocale(QLocale::English, QLocale::UnitedStates), "612 x 792 pts (letter)"},
};

// Prints through `print` under each case's locale into `pdfAnswer` (a file named after
// the locale and `suffix` in `folder`), under the status window's caption.
void expectEachLocalesPaper(const test::TempFolder &folder, QString &pdfAnswer, const char *suffix,
                            const std::function<void()> &print)
{
    const QLocale before;
    for (const PaperCase &c : kPaperCases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        pdfAnswer = folder.file(c.locale.name() + QLatin1String(suffix));
        QString caption;
        noteStatusCaption(caption);
        print();
        EXPECT_EQ(caption, "Report Status");
        EXPECT_EQ(test::pdfPageSize(pdfAnswer), c.pageSize);
    }
    QLocale::setDefault(before);
}

TEST_F(SummaryDialogTest, PrintsOnTheUsersPaperUnderReportStatus)
{
    if (!test::popplerInstalled())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    expectEachLocalesPaper(folder, pdfAnswer, ".pdf", [&] {
        TSummaryDlg dialog(sources());
        choose(dialog.summaryBy(), "Description");
        test::whenShown<reports::ReportSetupDialog>([](reports::ReportSetupDialog &setup) {
            for (QPushButton *button : setup.findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("&Print"))
                    button->click();
        });
        dialog.printButton()->click();
        EXPECT_TRUE(test::pdfText(pdfAnswer).contains(QStringLiteral("Summary By Description")));
    });
}

// The graph, over groups given as numbers.
class SummaryGraphTest : public ::testing::Test {
protected:
    TPieGraphDlg *graph(std::vector<std::pair<QString, const char *>> totals)
    {
        std::vector<SummaryGroup> groups;
        for (const auto &[name, total] : totals)
            groups.push_back({name, 1, Decimal::parse(total).value()});
        dialog = std::make_unique<TPieGraphDlg>(
            SummaryGraphInput{groups, QStringLiteral("Summary By Country"), settings, {destinations, prompt, nullptr}});
        return dialog.get();
    }

    static std::vector<QBarSet *> barSets(QChart *chart)
    {
        auto *bars = qobject_cast<QStackedBarSeries *>(chart->series().value(0));
        if (!bars)
            return {};
        const QList<QBarSet *> sets = bars->barSets();
        return {sets.begin(), sets.end()};
    }

    test::TempFolder folder;
    settings::SummarySettings settings;
    test::ScriptedPrompt prompt;
    QString pdfAnswer;
    reports::PrintDestinations destinations{noPrinters(&pdfAnswer)};
    std::unique_ptr<TPieGraphDlg> dialog;
};

TEST_F(SummaryGraphTest, EachBarIsASetOfItsOwnAndThePagesTurn)
{
    settings.itemsPerPage = 2;
    TPieGraphDlg *dlg = graph({{"Peru", "30"}, {"Chile", "10"}, {"Bolivia", "60"}});
    std::vector<QBarSet *> sets = barSets(dlg->chart());
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0]->label(), "30.0% Peru");
    EXPECT_EQ(sets[0]->at(0), 30);
    EXPECT_EQ(sets[0]->at(1), 0);
    EXPECT_EQ(sets[1]->at(0), 0);
    EXPECT_EQ(sets[1]->at(1), 10);
    EXPECT_FALSE(dlg->previousButton()->isHidden());
    EXPECT_FALSE(dlg->previousButton()->isEnabled());
    ASSERT_TRUE(dlg->nextButton()->isEnabled());

    dlg->nextButton()->click();
    sets = barSets(dlg->chart());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]->label(), "60.0% Bolivia");
    EXPECT_TRUE(dlg->previousButton()->isEnabled());
    EXPECT_FALSE(dlg->nextButton()->isEnabled());

    // "0" becomes 1 and stays for the run.
    dlg->itemsPerPage()->setText(QStringLiteral("0"));
    dlg->updateButton()->click();
    EXPECT_EQ(dlg->itemsPerPage()->text(), "1");
    EXPECT_EQ(settings.itemsPerPage, 1);
    EXPECT_EQ(barSets(dlg->chart()).size(), 1u);

    dlg->setChartType(ChartType::Pie);
    EXPECT_TRUE(dlg->previousButton()->isHidden());
    EXPECT_TRUE(dlg->nextButton()->isHidden());
}

TEST_F(SummaryGraphTest, APieHasSlicesForPositiveTotalsOnlyAndOtherwiseANote)
{
    struct Case {
        const char *what;
        std::vector<std::pair<QString, const char *>> totals;
        QStringList values; // the slices' labels
    };
    const Case cases[] = {
        {"a small share folds into OTHER", {{"Peru", "99"}, {"Chile", "1"}}, {"99.00", "1.00"}},
        {"zero and negative totals have no slice", {{"Peru", "5"}, {"Chile", "0"}, {"Bolivia", "-3"}}, {"5.00"}},
        {"nothing positive: no pie", {{"Peru", "0"}, {"Chile", "-2"}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TPieGraphDlg *dlg = graph(c.totals);
        dlg->setChartType(ChartType::Pie);
        auto *pie = qobject_cast<QPieSeries *>(dlg->chart()->series().value(0));
        ASSERT_TRUE(pie);
        QStringList values;
        for (QPieSlice *slice : pie->slices())
            values << slice->label();
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(!dlg->note()->isHidden(), c.values.isEmpty());
    }
}

// However many items a page holds, each has its legend entry, reached by scrolling the
// legend on screen and written into the saved chart.
TEST_F(SummaryGraphTest, EveryItemOfAPageHasItsLegendEntryOnScreenAndInTheSavedChart)
{
    std::vector<std::pair<QString, const char *>> totals;
    for (int n = 1; n <= 30; ++n)
        totals.emplace_back(QStringLiteral("Country %1").arg(n), "10");
    settings.itemsPerPage = 30;
    TPieGraphDlg *dlg = graph(totals);
    dlg->resize(780, 560);
    dlg->show();
    for (ChartType type : {ChartType::Bars, ChartType::Pie}) {
        dlg->setChartType(type);
        QApplication::processEvents();
        ChartLegend *legend = dlg->legend();
        ASSERT_EQ(legend->count(), 30);
        EXPECT_EQ(legend->item(29)->text(), "3.3% Country 30");
        EXPECT_GT(legend->verticalScrollBar()->maximum(), 0) << "30 entries fit no legend of this height";
        legend->scrollToItem(legend->item(29));
        EXPECT_TRUE(legend->viewport()->rect().contains(legend->visualItemRect(legend->item(29))));

        const QString svg = folder.file(QStringLiteral("legend.svg"));
        ASSERT_EQ(dlg->saveChart(svg), QString());
        QFile file(svg);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString content = QString::fromUtf8(file.readAll());
        for (int n = 1; n <= 30; ++n)
            EXPECT_TRUE(content.contains(QStringLiteral("3.3% Country %1").arg(n))) << n;
    }
}

// The names under the bars are never cut to "..." nor drawn over one another: they
// stand up when they cannot lie side by side, and the chart widens and scrolls sideways
// when even standing they would touch.
TEST_F(SummaryGraphTest, TheNamesUnderTheBarsShowWholeAndApart)
{
    const QStringList countries{"Côte d'Ivoire", "United Kingdom", "Peru", "Netherlands Antilles", "Chile"};
    struct Case {
        int items;
        bool standing;
        bool scrollsSideways;
    };
    for (const Case c : {Case{3, false, false}, Case{10, true, false}, Case{99, true, true}}) {
        SCOPED_TRACE(c.items);
        std::vector<std::pair<QString, const char *>> totals;
        QStringList names;
        for (int n = 0; n < c.items; ++n) {
            names << countries[n % countries.size()] + (n < countries.size() ? QString() : QStringLiteral(" %1").arg(n));
            totals.emplace_back(names.back(), "10");
        }
        settings.itemsPerPage = c.items;
        TPieGraphDlg *dlg = graph(totals);
        dlg->resize(780, 560);
        dlg->show();
        QApplication::processEvents();
        QApplication::processEvents();

        auto *axis = qobject_cast<QBarCategoryAxis *>(dlg->chart()->axes(Qt::Horizontal).value(0));
        ASSERT_TRUE(axis);
        EXPECT_EQ(axis->labelsAngle() != 0, c.standing);
        EXPECT_FALSE(axis->labelsTruncated());
        QScrollBar *sideways = dlg->findChild<QScrollArea *>()->horizontalScrollBar();
        EXPECT_EQ(sideways->maximum() > 0, c.scrollsSideways);

        std::vector<QRectF> shown;
        QStringList shownNames;
        for (QGraphicsItem *item : dlg->chart()->scene()->items()) {
            auto *text = dynamic_cast<QGraphicsTextItem *>(item);
            if (text && text->isVisible() && names.contains(text->toPlainText())) {
                shownNames << text->toPlainText();
                shown.push_back(text->sceneBoundingRect());
            }
        }
        shownNames.sort();
        names.sort();
        EXPECT_EQ(shownNames, names);
        for (size_t a = 0; a < shown.size(); ++a)
            for (size_t b = a + 1; b < shown.size(); ++b)
                EXPECT_FALSE(shown[a].intersects(shown[b])) << a << " and " << b;
    }
}

TEST_F(SummaryGraphTest, PrintsOnTheUsersPaperUnderReportStatus)
{
    if (!test::popplerInstalled())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    expectEachLocalesPaper(folder, pdfAnswer, "-chart.pdf", [&] {
        TPieGraphDlg *dlg = graph({{"Peru", "30"}, {"Chile", "10"}});
        dlg->resize(800, 600);
        dlg->show();
        for (QPushButton *button : dlg->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("P&rint"))
                button->click();
    });
}

TEST_F(SummaryGraphTest, SavesAsSvgWithTheGroupNamesOrAsPng)
{
    TPieGraphDlg *dlg = graph({{"Peru", "30"}, {"Chile", "10"}, {"Bolivia", "60"}});
    dlg->resize(800, 600);
    dlg->show();
    for (ChartType type : {ChartType::Bars, ChartType::Pie}) {
        dlg->setChartType(type);
        const QString svg = folder.path() + QStringLiteral("/chart.svg");
        ASSERT_EQ(dlg->saveChart(svg), QString());
        QSvgRenderer renderer(svg);
        EXPECT_TRUE(renderer.isValid());
        QFile file(svg);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString content = QString::fromUtf8(file.readAll());
        for (const char *name : {"Peru", "Chile", "Bolivia", "Summary By Country"})
            EXPECT_TRUE(content.contains(QLatin1String(name))) << name;
    }

    const QString png = folder.path() + QStringLiteral("/chart.PNG");
    ASSERT_EQ(dlg->saveChart(png), QString());
    const QImage image(png);
    EXPECT_FALSE(image.isNull());
    // The legend stands beside the chart, as on screen.
    EXPECT_EQ(image.height(), dlg->chart()->size().toSize().height());
    EXPECT_GT(image.width(), dlg->chart()->size().toSize().width());

    EXPECT_NE(dlg->saveChart(folder.path() + QStringLiteral("/chart.gif")), QString());
    EXPECT_NE(dlg->saveChart(folder.path() + QStringLiteral("/missing/chart.svg")), QString());
    EXPECT_FALSE(QFile::exists(folder.path() + QStringLiteral("/chart.gif")));
}

} // namespace
} // namespace numora::statistics

