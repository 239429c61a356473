#include "collection/widgets/collection_mapping_dialog.h"

#include "collection/widgets/collection_buttons.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace numora::collection {

namespace {

// Named by the source field it places, which is what a screen reader says of the row.
QComboBox *targetChoice(const QString &sourceCaption, const QStringList &fieldNames, int target)
{
    auto *box = new QComboBox;
    box->setAccessibleName(sourceCaption + QStringLiteral(" Goes To"));
    box->addItem(QStringLiteral("Notes"), kToNotes);
    for (const int field : mappableFields()) {
        QString name = fieldNames.value(field - 1).trimmed();
        if (name.endsWith(u':')) // the form's label, said here without its colon
            name.chop(1);
        box->addItem(name.isEmpty() ? QStringLiteral("Field %1").arg(field) : name, field);
    }
    box->setCurrentIndex(std::max(0, box->findData(target)));
    return box;
}

}  // namespace

TCollectionMappingDlg::TCollectionMappingDlg(const QString &formatName, const QList<SourceField> &fields,
                                             const FieldMapping &mapping, const QStringList &fieldNames,
                                             QWidget *parent)
    : QDialog(parent), fields_(fields), table_(new QTableWidget(int(fields.size()), 2)),
      learn_(new QCheckBox(QStringLiteral("Add Imported Values To Lookup Lists")))
{
    learn_->setChecked(true);
    setWindowTitle(QStringLiteral("Import Collection"));
    setModal(true);
    auto *intro = new QLabel(QStringLiteral("Each field of this %1 collection goes to the field chosen beside it. "
                                            "A value that does not fit its field, and every field going to "
                                            "\"Notes\", is kept in the Notes as \"Field: value\".")
                                 .arg(formatName));
    intro->setWordWrap(true);
    table_->setHorizontalHeaderLabels({QStringLiteral("%1 Field").arg(formatName), QStringLiteral("Goes To")});
    table_->verticalHeader()->hide();
    // With no row header there is no corner to click, though Qt keeps its button.
    if (auto *corner = table_->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly))
        corner->hide();
    table_->setAccessibleName(QStringLiteral("Fields"));
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < int(fields.size()); ++row) {
        const SourceField &field = fields[row];
        const QString shown = field.caption.isEmpty() ? field.key : field.caption;
        auto *caption = new QTableWidgetItem(shown);
        caption->setToolTip(field.key);
        table_->setItem(row, 0, caption);
        table_->setCellWidget(row, 1, targetChoice(shown, fieldNames, mapping.targetOf(field.key)));
    }
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(table_);
    layout->addWidget(learn_);
    layout->addWidget(okCancelHelp(*this));
    resize(520, 480);
    if (!fields.isEmpty())
        targetBox(0)->setFocus();
}

QComboBox *TCollectionMappingDlg::targetBox(int row) const
{
    return qobject_cast<QComboBox *>(table_->cellWidget(row, 1));
}

bool TCollectionMappingDlg::learnLookups() const { return learn_->isChecked(); }

FieldMapping TCollectionMappingDlg::mapping() const
{
    FieldMapping mapping;
    for (int row = 0; row < int(fields_.size()); ++row)
        mapping.setTarget(fields_[row].key, targetBox(row)->currentData().toInt());
    return mapping;
}

}  // namespace numora::collection
