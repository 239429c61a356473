#pragma once
// Choosing where a printout goes (the Linux form of "S&elect"). PrintDestinations is the
// run's memory of it, owned by the main window and handed to the report and label
// dialogs, the preview and the summary printout: the destination chosen last, the
// printer as the printer dialog set it up, and the folder PDF files went to.
// DestinationChooser is the control the dialogs show for it: a list of the printers and
// "PDF File", and "S&elect" for the printer dialog.

#include "print/print_destination.h"

#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QPrinter;
class QPushButton;

namespace numora {
class Prompt;
}

namespace numora::reports {

// How the destinations reach the system; tests put fakes in.
struct PrinterAccess {
    std::function<QStringList()> printers;   // installed printers, in the system's order
    std::function<QString()> defaultPrinter; // empty when there is none
    // The printer dialog on `printer`; true when the user accepted it.
    std::function<bool(QPrinter &printer, QWidget *parent)> setUp;
    // The save dialog for a PDF file ("*.pdf"), opened in `folder`; empty when cancelled.
    std::function<QString(QWidget *parent, const QString &folder)> pdfFile;

    static PrinterAccess system(); // QPrinterInfo, QPrintDialog, QFileDialog
};

// What "&Print" prints to: the printer as set up for the run, or a PDF file.
struct PrintTarget {
    QPrinter *printer = nullptr; // owned by PrintDestinations; null for a PDF file
    QString pdfPath;
};

class PrintDestinations {
public:
    explicit PrintDestinations(PrinterAccess access = PrinterAccess::system());
    ~PrintDestinations();
    PrintDestinations(const PrintDestinations &) = delete;
    PrintDestinations &operator=(const PrintDestinations &) = delete;

    QStringList printers() const { return access_.printers(); }
    print::PrintDestination current() const;
    void choose(const print::PrintDestination &destination) { run_.choose(destination); }

    // "S&elect": the printer dialog on the chosen printer (the default one while "PDF
    // File" is chosen); a printer picked there becomes the choice. Without printers the
    // user is warned. False when nothing changed.
    [[nodiscard]] bool selectPrinter(QWidget *parent, Prompt &prompt);
    // Where "&Print" goes now: the printer, or a PDF file the user names (nothing when the
    // save dialog is cancelled).
    std::optional<PrintTarget> target(QWidget *parent);
    // The paper a printout on the current destination takes: the printer's as it is set
    // up, or for a PDF file the locale's default.
    QPageSize paper();

private:
    QPrinter &printerNamed(const QString &name);

    PrinterAccess access_;
    print::RunDestination run_;
    std::unique_ptr<QPrinter> printer_; // made on first use: it asks the print system
};

class DestinationChooser : public QWidget {
    Q_OBJECT
public:
    // Both must outlive the chooser.
    DestinationChooser(PrintDestinations &destinations, Prompt &prompt, QWidget *parent = nullptr);

    QComboBox *choices() const { return choices_; }
    QPushButton *selectButton() const { return select_; }

private:
    void showCurrent();

    PrintDestinations &destinations_;
    Prompt &prompt_;
    QStringList printers_;
    QComboBox *choices_;
    QPushButton *select_;
};

} // namespace numora::reports
