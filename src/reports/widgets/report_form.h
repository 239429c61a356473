#pragma once
// TReportForm, "Report Status Screen" ("Report Status" for the summary): the small window a printout runs in. It shows the
// run's status lines under "Printing Status" and offers "&Cancel" while it runs; at the
// end the button becomes OK. A completed run closes the window after half a second, a
// cancelled one waits for the user, and a failure shows its reason once. A run that
// printed characters no installed font has says so in one warning at its end. A printout
// to a printer needs one installed: without, the user is warned and nothing runs.
//
// The run starts once the window is on screen; the caller shows it modally (exec()) and
// reads result() afterwards, e.g. to preview a spool only when the run completed.

#include "print/page_writer.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace numora {
class Prompt;
}

namespace numora::reports {

class PrintRun;

// The window's caption for reports and labels, and for the summary and its graph.
inline constexpr char kReportStatusCaption[] = "Report Status Screen";
inline constexpr char kSummaryStatusCaption[] = "Report Status";

inline constexpr char kNoPrinterMessage[] =
    "No printers installed on your system! Cannot perform this function.";

class TReportForm : public QDialog {
    Q_OBJECT
public:
    // `run` and `prompt` must outlive the window.
    TReportForm(PrintRun &run, Prompt &prompt, QWidget *parent = nullptr,
                const QString &caption = QString::fromLatin1(kReportStatusCaption));

    // Until the run has ended: Completed with no pages. Without a printer: Cancelled.
    const print::PrintResult &result() const { return result_; }
    bool running() const { return running_; }
    QString statusText() const;

    // Cancels the run and closes the window once it has unwound, without waiting for OK:
    // for a preview the user closed while its pages were still coming, who has seen
    // enough and needs no "Report Canceled!". A failure still shows its reason.
    void abandon();

    // While the run is under way, closing the window (Escape, the title bar) cancels it
    // instead: the run still uses the window.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void start();
    void finish();
    // What the run found worth telling (characters no font has), once, as a warning.
    void tellNotice();
    void showStatus(const QString &status);
    void closeSoon();
    // Accepted only after a completed run.
    void leave();

    PrintRun &run_;
    Prompt &prompt_;
    QLabel *status_;
    QPushButton *button_;
    print::PrintResult result_;
    bool started_ = false;
    bool running_ = false;
    bool abandoned_ = false;
};

} // namespace numora::reports
