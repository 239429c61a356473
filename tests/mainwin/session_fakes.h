/*
 * A record form and a record browser that stand in for the main window's widgets over a real
 * database manager, and a fixture that joins them to an editing session. The form moves only the
 * description column between itself and a table row, and counts its writes. The browser keeps its
 * own letter and per-letter counts and passes range changes on to the manager's view.
 * SessionOnCatalogue writes a catalogue, points the manager at its folders before opening it,
 * sorts by description, counts the letters and reloads the session, in that order. Its members are
 * declared so that each one is built before anything that holds a reference to it.
 */
#pragma once
// A record form that edits one field (the description) and a record browser over the
// database manager's letter ranges, for the editing rules without widgets.

#include "mainwin/record_session.h"
#include "core/progress.h"
#include "database/database_manager.h"
#include "support/catalogue_folders.h"
#include "support/scripted_prompt.h"
#include "store/store_error.h"

#include <array>

namespace numora::test {

// The description's column in the record table, used by both fakes and by the tests that read or
// set descriptions.
constexpr int kDescrColumn = 2;

class OneFieldForm : public mainwin::RecordForm {
public:
    bool loadFrom(const store::Table &table) override
    {
        description = table.text(kDescrColumn);
        return true;
    }
    // A non-empty refusal throws before the table is touched, so a refused write leaves writes
    // unchanged; a damaged form still stores its text and counts the write, but reports failure.
    bool writeTo(store::Table &table) override
    {
        if (!refusal.isEmpty())
            throw store::DatabaseError(refusal);
        table.setText(kDescrColumn, description);
        ++writes;
        return !damaged;
    }
    // Copies go through writeTo, so a refusal, the write count and the damaged flag apply to them
    // as well.
    bool copyTo(store::Table &table) override { return writeTo(table); }
    // Keeps the date it was given so tests can check which day a template was loaded for.
    bool loadTemplate(const store::Table &table, QDate today) override
    {
        templateDay = today;
        return loadFrom(table);
    }
    void clear() override { description.clear(); }
    bool isEmpty() const override { return description.isEmpty(); }
    bool requiredFieldsFilled() const override { return true; }
    bool checkValues() override { return true; }
    void setEditable(bool value) override { editable = value; }
    void focusFirstField() override {}

    QString description;
    bool editable = true;
    bool damaged = false;
    QString refusal; // the store's reason for refusing a value, as a number too large
    QDate templateDay;
    int writes = 0;
};

// Both selectLetter and selectLetterRange set the view's range, but only selectLetter changes the
// letter the browser reports and puts the page back to the top.
class LetterBrowser : public mainwin::RecordBrowser {
public:
    explicit LetterBrowser(database::DatabaseManager &database) : database_(database) {}

    // Counts the letters again and selects "A", as a new sort does.
    void recount()
    {
        // Counts are read from the view only after countLetters has run; selecting A then resets
        // the shown range as well.
        database_.view().countLetters();
        for (int i = 0; i < 26; ++i)
            counts_[size_t(i)] = database_.view().letterCount(QChar(u'A' + i));
        selectLetter(u'A');
    }

    bool letterTabsInUse() const override { return database_.view().letterTabsUsable(); }
    QChar currentLetter() const override { return letter_; }
    // Moves only the view's range; letter_ and pageOffset stay as they were.
    void selectLetterRange(QChar letter) override { database_.view().viewRange(letter); }
    void selectLetter(QChar letter) override
    {
        letter_ = letter;
        pageOffset = 0;
        database_.view().viewRange(letter);
    }
    quint32 letterCount(QChar letter) const override
    {
        // A letter outside A to Z, such as '#', counts as zero.
        return slot(letter) ? counts_[size_t(*slot(letter))] : 0;
    }
    // The count being taken from is lowered only while it is above zero, so the unsigned count
    // cannot wrap; a letter outside A to Z is ignored on either side, so moving from '#' to 'C'
    // only raises C.
    void moveLetterCount(QChar from, QChar to) override
    {
        if (const auto s = slot(from); s && counts_[size_t(*s)] > 0)
            --counts_[size_t(*s)];
        if (const auto s = slot(to))
            ++counts_[size_t(*s)];
    }
    int rowsPerPage() const override { return 10; }
    void setPageOffset(int offset) override { pageOffset = offset; }
    void setShownRecord(quint32 recordNumber) override { shownRecord = recordNumber; }
    void refresh() override { ++refreshes; }
    void focusSelectedRow() override {}
    void showRecordState(const mainwin::RecordDisplay &display) override { state = display; }

    // These fields keep what the session last told the browser, for tests to inspect.
    int pageOffset = 0;
    quint32 shownRecord = 0;
    int refreshes = 0;
    mainwin::RecordDisplay state;

private:
    // Maps 'A' to 0 and 'Z' to 25; lower-case letters lie above 'Z' and get no slot.
    static std::optional<int> slot(QChar letter)
    {
        if (letter < u'A' || letter > u'Z')
            return std::nullopt;
        return letter.unicode() - u'A';
    }

    database::DatabaseManager &database_;
    QChar letter_ = u'A';
    std::array<quint32, 26> counts_{};
};

// A catalogue of the given descriptions, sorted by description and shown through the
// editing session from its first record.
struct SessionOnCatalogue {
    explicit SessionOnCatalogue(const QStringList &descriptions)
    {
        collection.writeDescriptions(descriptions);
        manager.programFolder = collection.programFolder();
        manager.location.folder = collection.databaseFolder();
        // The && skips the sort when the open fails, and either failure leaves opened false;
        // recount and reload still run, and fixtures check opened themselves.
        opened = manager.openDatabase()
                 && manager.view().changeSort(database::SortDescriptor{kDescrColumn, false, 0, false});
        browser.recount();
        session.reload();
    }

    // The manager is declared after the prompt and progress it is built with, and the browser and
    // session after everything they refer to, because members are built in declaration order.
    CatalogueFolders collection;
    ScriptedPrompt prompt;
    NoProgress progress;
    database::DatabaseManager manager{prompt, progress};
    bool opened = false;
    OneFieldForm form;
    LetterBrowser browser{manager};
    mainwin::RecordSession session{manager, prompt, form, browser};
};

} // namespace numora::test
