#pragma once
// The label printer: prints the records of a table onto sheets of labels by a label
// definition, through the page writer and its label-sheet service. Each label holds the
// definition's header/footer text, the chosen fields of one or more records and the logo.
// The label dialog runs it (through LabelRun) for all records or for the current record
// only.
//
// Copies: each label's records are read once and printed on as many consecutive labels as
// "Copies:" asks, then the table moves past them; blank positions at the start of the
// first sheet are no copies. Pictures and the logo print at their natural size
// (natural_size.h) and, like everything on a label, are clipped to it.

#include "print/label_sheet.h"
#include "print/page_writer.h"
#include "reports/label_definition.h"
#include "reports/report_printer.h"
#include "settings/date_formats.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace numora {
class Prompt;
}

namespace numora::store {
class Table;
}

namespace numora::reports {

inline constexpr int kMaxLabelCopies = 999;
// %1: the logo file's path.
inline constexpr char kLogoLeftOut[] =
    "Could not read the Logo File as a picture:\r%1\rThe labels are printed without the logo.";

// What the label dialog fills in before a job starts.
struct LabelJob {
    LabelDefinition definition;
    int copies = 1;         // "Copies:", 1 to 999
    bool oneRecord = false; // print only the record the table stands on
};

// A label job reads its records and their texts as a report does; a label prints no
// header date, so `today` goes unused.
using LabelSources = ReportSources;

class LabelPrinter {
public:
    // Reads the definition and loads the logo (a regular file only: a path naming a FIFO
    // would hang).
    LabelPrinter(LabelJob job, LabelSources sources);
    ~LabelPrinter();

    // Why the definition cannot print a sheet: shown as a warning instead of printing.
    QString refusal() const;
    // The logo file exists but is no picture: the labels print without it after this
    // warning. Empty otherwise.
    QString logoWarning() const;
    // Shows the refusal (false: do not print) or the logo warning (true) as warnings.
    [[nodiscard]] bool confirmReady(Prompt &prompt) const;

    print::PageSetup pageSetup() const;
    const print::LabelSheet &sheet() const;
    // Prints the whole job through `writer` (made on pageSetup()). A refused job prints
    // nothing and fails with the refusal as its reason.
    print::PrintResult print(print::PageWriter &writer, const print::RunControl &control = {});

private:
    struct Job;
    std::unique_ptr<Job> job_;
};

} // namespace numora::reports
