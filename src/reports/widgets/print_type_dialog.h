#pragma once
// TPrtDlg, "Print": the first question of Print and Print Record, a report or labels.
// Print Record shows it captioned "Print Record".

#include <QDialog>

class QRadioButton;

namespace numora::reports {

enum class PrintType { StandardReport, Labels };

class TPrtDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPrtDlg(const QString &caption = QStringLiteral("Print"), QWidget *parent = nullptr);

    PrintType printType() const;

private:
    QRadioButton *report_;
    QRadioButton *labels_;
};

} // namespace numora::reports
