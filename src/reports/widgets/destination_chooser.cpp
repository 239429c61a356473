#include "reports/widgets/destination_chooser.h"

#include "core/prompt.h"
#include "print/default_paper.h"
#include "reports/widgets/report_form.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace numora::reports {

PrinterAccess PrinterAccess::system()
{
    return PrinterAccess{
        .printers = [] { return QPrinterInfo::availablePrinterNames(); },
        .defaultPrinter = [] { return QPrinterInfo::defaultPrinterName(); },
        .setUp =
            [](QPrinter &printer, QWidget *parent) {
                QPrintDialog dialog(&printer, parent);
                return dialog.exec() == QDialog::Accepted;
            },
        .pdfFile =
            [](QWidget *parent, const QString &folder) {
                QFileDialog dialog(parent, QString(), folder, QStringLiteral("*.pdf"));
                dialog.setAcceptMode(QFileDialog::AcceptSave);
                dialog.setDefaultSuffix(QStringLiteral("pdf"));
                return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0)
                                                          : QString();
            },
    };
}

PrintDestinations::PrintDestinations(PrinterAccess access) : access_(std::move(access)) {}

PrintDestinations::~PrintDestinations() = default;

print::PrintDestination PrintDestinations::current() const
{
    return run_.current(access_.printers(), access_.defaultPrinter());
}

QPrinter &PrintDestinations::printerNamed(const QString &name)
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (printer_->printerName() != name)
        printer_->setPrinterName(name);
    return *printer_;
}

bool PrintDestinations::selectPrinter(QWidget *parent, Prompt &prompt)
{
    const QStringList installed = access_.printers();
    if (installed.isEmpty()) {
        prompt.inform(QString::fromLatin1(kNoPrinterMessage), MessageKind::Warning);
        return false;
    }
    const print::PrintDestination chosen = current();
    const QString fallback =
        installed.contains(access_.defaultPrinter()) ? access_.defaultPrinter() : installed.front();
    const QString openedOn = chosen.isPdfFile() ? fallback : chosen.printer;
    QPrinter &printer = printerNamed(openedOn);
    if (!access_.setUp(printer, parent))
        return false;
    // The dialog may have switched to another printer; one the system does not list (its
    // own file output) leaves the printer it was opened on.
    const QString picked = printer.printerName();
    run_.choose(print::PrintDestination{installed.contains(picked) ? picked : openedOn});
    return true;
}

std::optional<PrintTarget> PrintDestinations::target(QWidget *parent)
{
    const print::PrintDestination destination = current();
    if (!destination.isPdfFile())
        return PrintTarget{.printer = &printerNamed(destination.printer), .pdfPath = {}};
    const QString path = access_.pdfFile(parent, run_.pdfFolder());
    if (path.isEmpty())
        return std::nullopt;
    run_.rememberPdfFile(path);
    return PrintTarget{.printer = nullptr, .pdfPath = path};
}

QPageSize PrintDestinations::paper()
{
    const print::PrintDestination destination = current();
    if (destination.isPdfFile())
        return print::pageSizeOf(print::defaultPaperOf(QLocale()));
    return printerNamed(destination.printer).pageLayout().pageSize();
}

DestinationChooser::DestinationChooser(PrintDestinations &destinations, Prompt &prompt,
                                       QWidget *parent)
    : QWidget(parent), destinations_(destinations), prompt_(prompt), choices_(new QComboBox(this)),
      select_(new QPushButton(tr("S&elect"), this))
{
    choices_->setObjectName(QStringLiteral("destination"));
    select_->setObjectName(QStringLiteral("select"));
    select_->setAutoDefault(false);
    auto *label = new QLabel(tr("Print &To:"), this);
    label->setBuddy(choices_);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(choices_, 1);
    layout->addWidget(select_);

    showCurrent();
    connect(choices_, &QComboBox::activated, this,
            [this](int index) { destinations_.choose(print::destinationAt(index, printers_)); });
    connect(select_, &QPushButton::clicked, this, [this] {
        if (destinations_.selectPrinter(this, prompt_))
            showCurrent();
    });
}

void DestinationChooser::showCurrent()
{
    printers_ = destinations_.printers();
    choices_->clear();
    choices_->addItems(print::destinationChoices(printers_));
    choices_->setCurrentIndex(print::choiceIndex(destinations_.current(), printers_));
}

} // namespace numora::reports
