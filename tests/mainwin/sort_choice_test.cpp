/*
 * Checks how a chosen sort becomes what the sort dialog shows: coupleSortChoice adjusts the
 * secondary sort after a change, and openingSortChoice maps a stored sort onto the fields the
 * lists offer. Each test runs a table of named cases and compares whole SortChoice values, so
 * PrintTo supplies a readable form for failure messages.
 */
#include "mainwin/sort_choice.h"

#include <gtest/gtest.h>

#include <ostream>

namespace numora::mainwin {

// Defined in SortChoice's own namespace so googletest finds it by argument-dependent lookup; it
// prints, for example, "{primary 4 desc, secondary 2 asc, order free}".
void PrintTo(const SortChoice &choice, std::ostream *out)
{
    const database::SortDescriptor &sort = choice.sort;
    *out << "{primary " << sort.primary << (sort.primaryDescending ? " desc" : " asc")
         << ", secondary " << sort.secondary << (sort.secondaryDescending ? " desc" : " asc")
         << (choice.secondaryOrderEnabled ? ", order free}" : ", order fixed}");
}

namespace {

using store::FieldType;

// Record table columns of the fields below.
constexpr int Entry = 0, Descr = 2, Country = 3, Year = 4, Bought = 5, Notes = 6, Picture = 7;

// The field at list index i is column i + 2, so Description is column 2 and Picture column 7;
// columns 0 and 1 are entry order and the record mark.
const QList<ListField> kFields = {
    {"Description", FieldType::Character}, {"Country", FieldType::Character},
    {"Year", FieldType::Numeric},          {"Bought", FieldType::Date},
    {"Notes", FieldType::Memo},            {"Picture", FieldType::Binary},
};

// Named flags so each case reads as words: Asc and Desc fill the descending flags, and Free and
// Fixed fill secondaryOrderEnabled.
constexpr bool Asc = false, Desc = true, Free = true, Fixed = false;

// A chosen sort, written as primary column and direction followed by secondary column and
// direction, and the choice the dialog is expected to show for it.
struct Case {
    const char *name;
    database::SortDescriptor chosen;
    SortChoice shown;
};

// For example, choosing Year ascending with Year descending as secondary shows the secondary as
// entry order (NONE), ascending and fixed.
TEST(SortChoiceTest, ChangesCarryOverToTheSecondaryChoice)
{
    const Case cases[] = {
        {"the primary field as secondary too turns the secondary into NONE",
         {Year, Asc, Year, Desc}, {{Year, Asc, Entry, Asc}, Fixed}},
        {"entry order as primary turns the secondary into NONE",
         {Entry, Asc, Country, Desc}, {{Entry, Asc, Entry, Asc}, Fixed}},
        {"NONE is always ascending",
         {Descr, Desc, Entry, Desc}, {{Descr, Desc, Entry, Asc}, Fixed}},
        {"a descending text primary takes a text secondary with it",
         {Descr, Desc, Country, Asc}, {{Descr, Desc, Country, Desc}, Fixed}},
        {"a text secondary cannot go against an ascending text primary",
         {Country, Asc, Descr, Desc}, {{Country, Asc, Descr, Asc}, Fixed}},
        {"a text primary leaves a number secondary free",
         {Descr, Asc, Year, Desc}, {{Descr, Asc, Year, Desc}, Free}},
        {"a date primary leaves a text secondary free",
         {Bought, Desc, Descr, Asc}, {{Bought, Desc, Descr, Asc}, Free}},
        {"number and date go each their own way",
         {Year, Desc, Bought, Asc}, {{Year, Desc, Bought, Asc}, Free}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(coupleSortChoice(c.chosen, kFields), c.shown) << c.name;
}

// A memo or picture field, a column past the list such as 40, and the record mark column 1 all
// fall back to entry order, and two text fields open in the primary's direction.
TEST(SortChoiceTest, OpensOnlyOnFieldsTheListsOffer)
{
    const Case cases[] = {
        {"the sort in force", {Year, Desc, Descr, Asc}, {{Year, Desc, Descr, Asc}, Free}},
        {"two text fields stored apart open in one direction",
         {Descr, Asc, Country, Desc}, {{Descr, Asc, Country, Asc}, Fixed}},
        {"a memo primary shows as entry order", {Notes, Asc, Year, Desc}, {{Entry, Asc, Entry, Asc}, Fixed}},
        {"a picture secondary shows as NONE", {Year, Desc, Picture, Desc}, {{Year, Desc, Entry, Asc}, Fixed}},
        {"a column past the last field shows as entry order", {40, Asc, Descr, Asc}, {{Entry, Asc, Entry, Asc}, Fixed}},
        {"the record mark column is no field", {1, Asc, 1, Asc}, {{Entry, Asc, Entry, Asc}, Fixed}},
    };
    // The case name is streamed so a failing row can be told from the others.
    for (const Case &c : cases)
        EXPECT_EQ(openingSortChoice(c.chosen, kFields), c.shown) << c.name;
}

} // namespace
} // namespace numora::mainwin
