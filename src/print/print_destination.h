#pragma once
// Where printouts go for the rest of the run: one of the printers the system lists, or a
// PDF file ("PDF File", always offered, so a machine without printers still prints). The
// main window keeps one RunDestination for the whole run; the report and label dialogs,
// the preview's Print and the summary printout open on it and change it. Stored report
// and label definitions never hold it.

#include <QString>
#include <QStringList>

#include <optional>

namespace numora::print {

inline constexpr char kPdfFileChoice[] = "PDF File";

struct PrintDestination {
    QString printer; // empty for a PDF file

    bool isPdfFile() const { return printer.isEmpty(); }
    bool operator==(const PrintDestination &) const = default;
};

// The choices offered: each printer in the system's order, then "PDF File".
QStringList destinationChoices(const QStringList &printers);
// The destination of choice `index` of destinationChoices(printers); anything past the
// printers is the PDF file.
PrintDestination destinationAt(int index, const QStringList &printers);
// Where `destination` stands among destinationChoices(printers); a printer no longer
// listed stands at "PDF File".
int choiceIndex(const PrintDestination &destination, const QStringList &printers);

class RunDestination {
public:
    // The destination dialogs open on: the run's earlier choice while its printer is still
    // installed, else the system's default printer when installed, else the PDF file.
    PrintDestination current(const QStringList &printers, const QString &systemDefault) const;
    void choose(const PrintDestination &destination) { chosen_ = destination; }

    // The folder the save dialog opens in: where the run's last PDF file went (empty
    // before the first).
    const QString &pdfFolder() const { return pdfFolder_; }
    void rememberPdfFile(const QString &path);

private:
    std::optional<PrintDestination> chosen_;
    QString pdfFolder_;
};

} // namespace numora::print
