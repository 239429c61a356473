#pragma once
// What choosing a label type or a stock in the label dialog shows: the stock list of the
// type's stock file, the stock chosen (the one wanted when the file lists it, else the
// first), and its sheet in the dialog's unit. Either failure of the stock file, one that
// cannot be read or a stock without parameters, leaves the type "Custom" with the
// message the user is shown; the values shown before stay, now editable.

#include "reports/label_dialog_rules.h"

#include <QStringList>

#include <optional>

namespace numora::reports {

struct StockChoice {
    LabelType type = LabelType::Custom;
    QStringList names; // empty when the file could not be read
    QString stockName;
    struct Sheet {
        SheetGeometryText geometry; // in the dialog's unit, with its separator
        LabelShape shape = LabelShape::RoundRect;
        print::Orientation orientation = print::Orientation::Portrait;
    };
    std::optional<Sheet> sheet; // nothing after a failure and for Custom
    QString error;              // an error message for the user; empty when none
};

StockChoice chooseStock(LabelType type, const QString &wanted, const QString &programFolder, MeasureUnit unit,
                        QChar separator);

} // namespace numora::reports
