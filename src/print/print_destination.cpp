#include "print/print_destination.h"

#include <QFileInfo>

namespace numora::print {

QStringList destinationChoices(const QStringList &printers)
{
    QStringList choices = printers;
    choices << QString::fromLatin1(kPdfFileChoice);
    return choices;
}

PrintDestination destinationAt(int index, const QStringList &printers)
{
    return PrintDestination{index >= 0 && index < printers.size() ? printers.at(index) : QString()};
}

int choiceIndex(const PrintDestination &destination, const QStringList &printers)
{
    const qsizetype printer = destination.isPdfFile() ? -1 : printers.indexOf(destination.printer);
    return int(printer >= 0 ? printer : printers.size());
}

PrintDestination RunDestination::current(const QStringList &printers,
                                         const QString &systemDefault) const
{
    if (chosen_ && (chosen_->isPdfFile() || printers.contains(chosen_->printer)))
        return *chosen_;
    if (!systemDefault.isEmpty() && printers.contains(systemDefault))
        return PrintDestination{systemDefault};
    return PrintDestination{};
}

void RunDestination::rememberPdfFile(const QString &path)
{
    if (!path.isEmpty())
        pdfFolder_ = QFileInfo(path).absolutePath();
}

} // namespace numora::print
