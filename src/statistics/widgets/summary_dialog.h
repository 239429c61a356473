#pragma once
// TSummaryDlg, "Summary": the records grouped by the field chosen under "Summary By:",
// with each group's count, total of the value field and share, sortable by name or by
// total, printed through "Report Setup" and charted in TPieGraphDlg. It reads the record
// table through a view of its own (computeSummary), so the main window's record and list
// stay as they are and nothing has to be saved first.

#include "database/sort_state.h"
#include "settings/summary_settings.h"
#include "statistics/summary_model.h"
#include "statistics/summary_table.h"
#include "store/field.h"

#include <QDialog>
#include <QStringList>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace numora {
class Prompt;
}

namespace numora::reports {
class PrintDestinations;
}

namespace numora::statistics {

struct SummarySources {
    store::TableBinding binding;  // the record table
    store::FieldList columns;     // its columns
    QStringList fieldNames;       // the field-name list, field 1 first
    database::FilterState scope;  // the list's filter scope
    settings::SummarySettings &settings; // the run's; changed by the window and the graph
    reports::PrintDestinations &destinations;
    Prompt &prompt;
    SummaryViewOpener openView = {}; // default: the table read-only in entry order
};

class TSummaryDlg : public QDialog {
    Q_OBJECT
public:
    // `sources`' references must outlive the window.
    explicit TSummaryDlg(SummarySources sources, QWidget *parent = nullptr);

    QComboBox *summaryBy() const { return comboBox1_; }
    QComboBox *numericField() const { return comboBox2_; }
    QRadioButton *sortByValue() const { return byValue_; }
    QTableWidget *grid() const { return stringGrid1_; }
    QLabel *totalCount() const { return label3_; }
    QLabel *grandTotal() const { return label4_; }
    QPushButton *graphButton() const { return graph_; }
    QPushButton *printButton() const { return print_; }
    const std::vector<SummaryGroup> &groups() const { return groups_; }

private:
    void chooseGroupField(int choice);
    void chooseValueField(int choice);
    void compute();
    void present();
    void fitColumns(const SummaryTable &table);
    void placeTotals();
    bool haveGroups();
    void showGraph();
    void printSummary();
    SummaryTable currentTable() const;
    QString fieldName(int field) const;

    SummarySources sources_;
    std::vector<int> groupFields_;
    std::vector<int> valueFields_;
    int groupField_ = -1;
    std::vector<SummaryGroup> groups_;
    QComboBox *comboBox1_;
    QLabel *label5_;
    QComboBox *comboBox2_;
    QRadioButton *byName_;
    QRadioButton *byValue_;
    QTableWidget *stringGrid1_;
    QWidget *totalsRow_;
    QLabel *totalCaption_;
    QLabel *label3_;
    QLabel *label4_;
    QPushButton *graph_;
    QPushButton *print_;
};

} // namespace numora::statistics
