#pragma once
// What a Tellico collection says about itself before its entries: its kind (only coins are
// read) and its fields, as <fields><field name title type flags/></fields>, where
// <field name="_default"/> stands for the fields Tellico gives every coin collection.
#include <QHash>
#include <QList>
#include <QString>

namespace numora::collection {

struct TellicoField {
    QString name;
    QString title;
    int type = 1;
    int flags = 0;

    // Tellico's field types as its documentation numbers them.
    static constexpr int kImageType = 10;
    bool isImage() const { return type == kImageType; }
};

// The collection's fields in their order, found by name in constant time: a hostile file
// may name hundreds of thousands of them.
class TellicoFields {
public:
    // A field declared again (a default one given its own caption) stays one field, in its
    // first place, as declared last.
    void declare(const TellicoField &field);
    qsizetype find(const QString &name) const { return index_.value(name, -1); }
    const QList<TellicoField> &list() const { return list_; }
    const TellicoField &operator[](qsizetype i) const { return list_[i]; }

private:
    QList<TellicoField> list_;
    QHash<QString, qsizetype> index_;
};

// The fields <field name="_default"/> stands for in a coin collection.
QList<TellicoField> tellicoCoinFields();

// Empty for a coin collection; else why the file is not read, naming what it holds.
QString tellicoCollectionRefusal(const QString &type);

} // namespace numora::collection
