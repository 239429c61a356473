#include "collection/tellico_fields.h"

#include <iterator>

namespace numora::collection {

void TellicoFields::declare(const TellicoField &field)
{
    const qsizetype known = find(field.name);
    if (known >= 0) {
        list_[known] = field;
        return;
    }
    index_.insert(field.name, list_.size());
    list_ += field;
}

QList<TellicoField> tellicoCoinFields()
{
    constexpr int line = 1, para = 2, choice = 3, check = 4, number = 6, date = 12, dependent = 11;
    constexpr int multiple = 0x01;
    return {
        {QStringLiteral("title"), QStringLiteral("Title"), dependent, 0},
        {QStringLiteral("type"), QStringLiteral("Type"), line, 0},
        {QStringLiteral("denomination"), QStringLiteral("Denomination"), line, 0},
        {QStringLiteral("year"), QStringLiteral("Year"), number, multiple},
        {QStringLiteral("mintmark"), QStringLiteral("Mint Mark"), line, 0},
        {QStringLiteral("country"), QStringLiteral("Country"), line, 0},
        {QStringLiteral("currency"), QStringLiteral("Currency"), line, 0},
        {QStringLiteral("set"), QStringLiteral("Coin Set"), check, 0},
        {QStringLiteral("grade"), QStringLiteral("Grade"), choice, 0},
        {QStringLiteral("service"), QStringLiteral("Grading Service"), choice, 0},
        {QStringLiteral("pur_date"), QStringLiteral("Purchase Date"), date, 0},
        {QStringLiteral("pur_price"), QStringLiteral("Purchase Price"), line, 0},
        {QStringLiteral("location"), QStringLiteral("Location"), line, 0},
        {QStringLiteral("gift"), QStringLiteral("Gift"), check, 0},
        {QStringLiteral("obverse"), QStringLiteral("Obverse"), TellicoField::kImageType, 0},
        {QStringLiteral("reverse"), QStringLiteral("Reverse"), TellicoField::kImageType, 0},
        {QStringLiteral("comments"), QStringLiteral("Comments"), para, 0},
    };
}

QString tellicoCollectionRefusal(const QString &type)
{
    // By Tellico's own numbers, from 1.
    static const char *const kinds[] = {
        "custom", "book",  "video",        "music",      "bibliography",   "comic book", "wine",
        "coin",   "stamp", "trading card", "video game", "file catalogue", "board game",
    };
    bool isNumber = false;
    const int number = type.toInt(&isNumber);
    if (isNumber && number == 8)
        return {};
    if (isNumber && number >= 1 && number <= int(std::size(kinds)))
        return QStringLiteral("This Tellico file holds a %1 collection, not coins.")
            .arg(QLatin1String(kinds[number - 1]));
    return QStringLiteral(
               "This Tellico file holds a collection of type \"%1\", which Numora does not know, "
               "not coins.")
        .arg(type);
}

} // namespace numora::collection
