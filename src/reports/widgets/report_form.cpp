#include "reports/widgets/report_form.h"

#include "core/prompt.h"
#include "reports/print_run.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace numora::reports {

namespace {

// Long enough to read "Report Completed!", short enough not to hold the user up.
constexpr int kCloseDelayMs = 500;

// The status lines are written with "\r" as their line break.
QString asLines(QString status) { return status.replace(u'\r', u'\n'); }

} // namespace

TReportForm::TReportForm(PrintRun &run, Prompt &prompt, QWidget *parent, const QString &caption)
    : QDialog(parent),
      run_(run),
      prompt_(prompt),
      status_(new QLabel),
      button_(new QPushButton(QStringLiteral("&Cancel")))
{
    setWindowTitle(caption);
    auto *panel = new QGroupBox(QStringLiteral("Printing Status"));
    auto *panelLayout = new QVBoxLayout(panel);
    status_->setAlignment(Qt::AlignCenter);
    // Room for the three status lines from the start, so the window does not grow as the
    // run fills them in.
    status_->setMinimumSize(240, 3 * status_->fontMetrics().lineSpacing());
    panelLayout->addWidget(status_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(button_, 0, Qt::AlignHCenter);
    button_->setDefault(true);
    connect(button_, &QPushButton::clicked, this, [this] {
        if (running_)
            run_.abort();
        else
            leave();
    });
}

QString TReportForm::statusText() const { return status_->text(); }

void TReportForm::reject()
{
    if (running_)
        run_.abort();
    else
        QDialog::reject();
}

void TReportForm::abandon()
{
    abandoned_ = true;
    if (running_)
        run_.abort();
    else if (started_)
        leave();
}

void TReportForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (started_)
        return;
    started_ = true;
    // From the event loop, so the window is painted before the run takes the thread.
    QTimer::singleShot(0, this, &TReportForm::start);
}

void TReportForm::start()
{
    if (run_.needsPrinter() && QPrinterInfo::availablePrinters().isEmpty()) {
        result_.outcome = print::PrintOutcome::Cancelled;
        prompt_.inform(QString::fromLatin1(kNoPrinterMessage), MessageKind::Warning);
        button_->setText(QStringLiteral("OK"));
        closeSoon();
        return;
    }
    print::RunControl control;
    control.serveEvents = [] { QCoreApplication::processEvents(); };
    control.statusChanged = [this](const QString &status) { showStatus(status); };
    running_ = true;
    result_ = run_.run(control);
    running_ = false;
    finish();
}

void TReportForm::finish()
{
    button_->setText(QStringLiteral("OK"));
    switch (result_.outcome) {
    case print::PrintOutcome::Completed:
        showStatus(QStringLiteral("\rReport Completed!"));
        tellNotice();
        if (abandoned_) {
            leave();
            break;
        }
        closeSoon();
        break;
    case print::PrintOutcome::Cancelled:
        showStatus(QStringLiteral("\rReport Canceled!"));
        // The pages a printer took before the cancel lack the characters too.
        tellNotice();
        if (abandoned_)
            leave();
        break;
    case print::PrintOutcome::Failed:
        // The reason once, in the message; the window has nothing more to say.
        prompt_.inform(QStringLiteral("The report could not be printed."), MessageKind::Error, result_.error);
        done(Rejected);
        break;
    }
}

void TReportForm::tellNotice()
{
    if (!result_.notice.isEmpty())
        prompt_.inform(result_.notice, MessageKind::Warning);
}

void TReportForm::showStatus(const QString &status) { status_->setText(asLines(status)); }

void TReportForm::closeSoon() { QTimer::singleShot(kCloseDelayMs, this, &TReportForm::leave); }

void TReportForm::leave() { done(result_.outcome == print::PrintOutcome::Completed ? Accepted : Rejected); }

} // namespace numora::reports
