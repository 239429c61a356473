/*
 * Fills what the label dialog shows for a type and a wanted stock. Custom returns at once with
 * only the wanted name; otherwise the type's stock file is read, a stock is picked, and its sheet
 * is converted to the dialog's unit and separator. Each failure sets error and returns before type
 * and sheet are set, so type stays Custom.
 */
#include "reports/label_stock_choice.h"

#include "reports/label_stock.h"

namespace numora::reports {

StockChoice chooseStock(LabelType type, const QString &wanted, const QString &programFolder, MeasureUnit unit,
                        QChar separator)
{
    StockChoice choice;
    choice.stockName = wanted;
    if (type == LabelType::Custom)
        return choice;
    const QString path = stockFilePath(type, programFolder);
    const std::optional<LabelStockFile> file = LabelStockFile::read(path);
    if (!file) {
        choice.error = QString::fromLatin1(kCouldNotReadLabelFile) + path;
        return choice;
    }
    choice.names = file->names();
    // A stock the file does not list falls back to the first name; value(0) gives an empty name
    // when the index lists none.
    if (!choice.names.contains(wanted))
        choice.stockName = choice.names.value(0);
    const std::optional<StockSheet> sheet = file->sheet(choice.stockName);
    if (!sheet) {
        choice.error = QString::fromLatin1(kCouldNotReadLabelParameters);
        return choice;
    }
    const StockSheet shown = sheet->shownIn(stockFileUnit(type), unit, separator);
    // Set only after the sheet was read, so any earlier return leaves Custom.
    choice.type = type;
    choice.sheet = StockChoice::Sheet{{shown.labelWidth, shown.labelHeight, shown.horizontalPitch,
                                       shown.verticalPitch, shown.leftPageMargin, shown.topPageMargin,
                                       shown.labelsAcross, shown.labelsDown},
                                      shown.shape,
                                      shown.orientation};
    return choice;
}

} // namespace numora::reports
