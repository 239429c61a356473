#include "search/widgets/sort_dialog.h"

#include "core/help_topics.h"
#include "database/record_schema.h"
#include "platform/help_window.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace numora::search {

namespace {

constexpr int kVisibleRows = 12;

} // namespace

TSortDlg::TSortDlg(const QList<mainwin::ListField> &fields, const database::SortDescriptor &current,
                   QWidget *parent)
    : QDialog(parent), fields_(fields)
{
    setWindowTitle(QStringLiteral("Sort Options"));
    primaryField_ = makeFieldList(QStringLiteral("Entry Order"), QStringLiteral("Sort_CB"));
    primaryOrder_ = makeOrderBox(QStringLiteral("Order_GB"));
    secondaryField_ = makeFieldList(QStringLiteral("NONE"), QStringLiteral("Sort2_CB"));
    secondaryOrder_ = makeOrderBox(QStringLiteral("Order2_GB"));

    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("Help"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The help window belongs to the dialog: a window of the main window would take no
    // input while the dialog is modal.
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        platform::showHelp(this, help::SortDialog);
    });

    auto *grid = new QGridLayout;
    const auto addRow = [this, grid](int row, const QString &caption, QComboBox *list, QGroupBox *order) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(list);
        grid->addWidget(label, row, 0);
        grid->addWidget(list, row + 1, 0, Qt::AlignTop);
        grid->addWidget(order, row, 1, 2, 1);
    };
    addRow(0, QStringLiteral("Primary Sort Field:"), primaryField_, primaryOrder_);
    addRow(2, QStringLiteral("Secondary Sort Field:"), secondaryField_, secondaryOrder_);
    grid->setColumnStretch(0, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    showChoice(mainwin::openingSortChoice(current, fields_));
    for (QComboBox *list : {primaryField_, secondaryField_})
        connect(list, &QComboBox::currentIndexChanged, this, &TSortDlg::couple);
    // A new primary order reaches a text secondary that has to follow it.
    connect(primaryDescending(), &QRadioButton::toggled, this, &TSortDlg::couple);
}

// "none" first, then the fields that can be sort fields; each entry carries its column,
// so two fields with the same label still stand for themselves.
QComboBox *TSortDlg::makeFieldList(const QString &none, const QString &objectName)
{
    auto *list = new QComboBox(this);
    list->setObjectName(objectName);
    list->setMaxVisibleItems(kVisibleRows);
    list->addItem(none, 0);
    for (int field = 0; field < fields_.size(); ++field)
        if (mainwin::canBeSortField(fields_[field].type))
            list->addItem(fields_[field].label, database::record_column::fieldColumn(field + 1));
    return list;
}

QGroupBox *TSortDlg::makeOrderBox(const QString &objectName)
{
    auto *box = new QGroupBox(QStringLiteral("Sort Order"), this);
    box->setObjectName(objectName);
    auto *layout = new QVBoxLayout(box);
    for (const QString &caption : {QStringLiteral("Ascending"), QStringLiteral("Descending")})
        layout->addWidget(new QRadioButton(caption, box));
    return box;
}

QRadioButton *TSortDlg::descendingChoice(const QGroupBox *order)
{
    return order->findChildren<QRadioButton *>().constLast();
}

void TSortDlg::setDescending(QGroupBox *order, bool descending)
{
    const QList<QRadioButton *> choices = order->findChildren<QRadioButton *>();
    choices[descending ? 1 : 0]->setChecked(true);
}

database::SortDescriptor TSortDlg::chosen() const
{
    return {primaryField_->currentData().toInt(), descendingChoice(primaryOrder_)->isChecked(),
            secondaryField_->currentData().toInt(), descendingChoice(secondaryOrder_)->isChecked()};
}

void TSortDlg::couple() { showChoice(mainwin::coupleSortChoice(chosen(), fields_)); }

// Showing a choice changes the controls, whose signals would run the rule again.
void TSortDlg::showChoice(const mainwin::SortChoice &choice)
{
    const QSignalBlocker primaryBlock(primaryField_);
    const QSignalBlocker secondaryBlock(secondaryField_);
    const QSignalBlocker orderBlock(primaryDescending());
    const database::SortDescriptor &sort = choice.sort;
    primaryField_->setCurrentIndex(std::max(0, primaryField_->findData(sort.primary)));
    secondaryField_->setCurrentIndex(std::max(0, secondaryField_->findData(sort.secondary)));
    setDescending(primaryOrder_, sort.primaryDescending);
    setDescending(secondaryOrder_, sort.secondaryDescending);
    secondaryOrder_->setEnabled(choice.secondaryOrderEnabled);
}

std::optional<database::SortDescriptor> TSortDlg::ask(
    QWidget *parent, const QList<mainwin::ListField> &fields, const database::SortDescriptor &current)
{
    TSortDlg dialog(fields, current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The controls as they opened may show the sort in force tidied up (a secondary
    // direction behind "NONE" dropped); OK then changes nothing, and must not rebuild
    // the order and switch a filter off.
    if (dialog.chosen() == mainwin::openingSortChoice(current, fields).sort)
        return current;
    return dialog.chosen();
}

} // namespace numora::search
