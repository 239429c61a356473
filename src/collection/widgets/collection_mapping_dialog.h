#pragma once
// TCollectionMappingDlg: before a collection is imported, each of its fields (as the
// other program shows it) with the record field it goes to, or "Notes". The lines start
// from the choices remembered for the format; OK hands back what the user left.

#include "collection/collection_source.h"
#include "collection/field_mapping.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QTableWidget;

namespace numora::collection {

class TCollectionMappingDlg : public QDialog {
    Q_OBJECT
public:
    // `fieldNames`: the record fields' names in field-number order (the form's labels).
    TCollectionMappingDlg(const QString &formatName, const QList<SourceField> &fields, const FieldMapping &mapping,
                          const QStringList &fieldNames, QWidget *parent = nullptr);

    FieldMapping mapping() const;
    // "Add Imported Values To Lookup Lists", on at first: a collection brought over
    // usually brings the countries, mints and metals the lists should offer.
    bool learnLookups() const;
    QCheckBox *learnBox() const { return learn_; }
    QTableWidget *table() const { return table_; }
    QComboBox *targetBox(int row) const;

private:
    QList<SourceField> fields_;
    QTableWidget *table_;
    QCheckBox *learn_;
};

}  // namespace numora::collection
