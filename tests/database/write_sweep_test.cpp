// The kill sweep: every operation that changes a table is run once to count the file
// changes it makes (writes, truncations, flushes, renames, removals), then once per
// change N in a child process that is killed at N, that loses the part of the write at
// N after its first 4 KiB page or 512-byte sector boundary and is then killed (as power
// loss can), or whose
// call N fails as a full disk or a refused permission would. After each run the parent
// checks what a user would rely on: every record the operation reported as stored is
// there and whole with its own memo, no record is half old and half new, an index left
// behind is reported stale (and rebuilt, as the database layer does), a second open
// finishes what the journal promised, a failed call never ends in success unless the
// operation's journal was in place before it (then it must end in success: the next
// open carries the change out), and what is reported is what is found.
//
// By default long operations are sampled (the first and last five changes and about
// twenty spread evenly between); --full runs every change.

#include "core/progress.h"
#include "database/database_manager.h"
#include "database/table_templates.h"
#include "store/posix_io.h"
#include "store/store_error.h"
#include "store/table.h"
#include "support/catalogue_folders.h"
#include "support/coin_table.h"
#include "support/qt_printers.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace numora;
using namespace numora::store;
using namespace numora::test;

namespace {

bool fullSweep = false;

// ---- the child's side -------------------------------------------------------------

// The fault the child injects and at which change.
struct ChosenFault {
    posix::FaultAction action = posix::FaultAction::Proceed;
    int error = 0;
    quint64 at = 0; // 0: count only
};

// The chosen fault, the changes the child has seen and the one it stopped.
struct Injection {
    ChosenFault fault;
    quint64 seen = 0;
    bool committed = false; // a swap journal was put in place before the change now seen
    bool fired = false;
    bool firedAfterCommit = false;
    posix::FileChange firedChange = posix::FileChange::Write;
    QString firedPath;
};
Injection injection;

posix::ChangeFault injectAtChosenChange(posix::FileChange change, const QString &path)
{
    const bool fires = ++injection.seen == injection.fault.at;
    if (fires) {
        injection.fired = true;
        injection.firedAfterCommit = injection.committed;
        injection.firedChange = change;
        injection.firedPath = path;
    }
    // A journal is written aside and renamed into place: that rename is the commit.
    if (change == posix::FileChange::Rename && path.endsWith(".jnl.tmp"))
        injection.committed = injection.committed || !fires;
    return fires ? posix::ChangeFault{injection.fault.action, injection.fault.error} : posix::ChangeFault{};
}

// What the operation tells the parent, one line at a time through a pipe, so a kill
// loses nothing it said before.
class Report {
public:
    explicit Report(int fd) : fd_(fd) {}
    void line(const QString &text) const
    {
        const QByteArray bytes = (text + u'\n').toUtf8();
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                ::_exit(3);
            done += n;
        }
    }
    void stored(const QString &descr) const { line(QStringLiteral("stored ") + descr); }
    void removed(const QString &descr) const { line(QStringLiteral("removed ") + descr); }

private:
    int fd_;
};

using Operation = std::function<void(const QString &folder, const Report &report)>;

// ---- the records and what makes one whole ----------------------------------------

constexpr int TemplateRecords = 40; // enough for records to straddle a 4 KiB page
constexpr int DeletedEvery = 7;

QString notesOf(const QString &descr) { return QString("notes of %1; ").arg(descr).repeated(40); }

QString describe(const QString &word, int number) { return QString("%1 %2").arg(word).arg(number, 2, 10, QChar('0')); }

// The cost follows from the description, so a record whose first part is new and
// whose rest is old (a cut write) does not pass for whole.
double costOf(const QString &descr) { return descr.section(' ', 1).toInt() * 10 + descr.section(' ', 0, 0).size(); }

void writeCoin(Table &table, int number, const QString &descr)
{
    table.setInteger(column::Number, number);
    table.setText(column::Descr, descr);
    table.setNumber(column::Cost, costOf(descr));
    table.setText(column::Notes, notesOf(descr));
}

// Forty coins with notes of several memo blocks, every seventh deleted, and a tag.
void createTemplate(const QString &folder)
{
    createCoinTable(folder);
    Table table;
    openTable(table, folder, {}, true);
    table.addTag(TagDefinition{"BYDESCR", "UPPER(DESCR)"});
    for (int i = 1; i <= TemplateRecords; ++i) {
        table.append();
        writeCoin(table, i, describe("coin", i));
        table.post();
    }
    for (table.first(); !table.eof(); table.next()) {
        if (table.integer(column::Number) % DeletedEvery == 0)
            table.remove();
    }
}

QStringList templateRecords()
{
    QStringList records;
    for (int i = 1; i <= TemplateRecords; ++i) {
        if (i % DeletedEvery != 0)
            records << describe("coin", i);
    }
    return records;
}

// The live records in entry order; a record that is not whole fails the test.
QStringList wholeRecords(Table &table)
{
    QStringList records;
    for (table.first(); !table.eof(); table.next()) {
        const QString descr = table.text(column::Descr);
        QString notes;
        try {
            notes = table.text(column::Notes);
        } catch (const EngineError &error) {
            ADD_FAILURE() << "the memo of " << descr.toStdString() << " is damaged: " << error.what();
        }
        EXPECT_EQ(table.integer(column::Number), descr.section(' ', 1).toInt()) << descr.toStdString();
        EXPECT_EQ(table.number(column::Cost), costOf(descr)) << descr.toStdString() << " is half old, half new";
        EXPECT_EQ(notes, notesOf(descr)) << "the memo of " << descr.toStdString() << " is not its own";
        records << descr;
    }
    return records;
}

// The first live record whose bytes cross a 4 KiB page boundary of the data file; the
// template's records are numbered as they are stored.
int straddlingRecord(const QString &dbfPath)
{
    QFile file(dbfPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(12);
    const qint64 headerSize = qFromLittleEndian<quint16>(header.constData() + 8);
    const qint64 recordSize = qFromLittleEndian<quint16>(header.constData() + 10);
    constexpr qint64 Page = 4096;
    for (int recno = 1; recno <= TemplateRecords; ++recno) {
        const qint64 start = headerSize + (recno - 1) * recordSize;
        if (start / Page != (start + recordSize - 1) / Page && recno % DeletedEvery != 0)
            return recno;
    }
    return 0;
}

// ---- the operations ----------------------------------------------------------------

constexpr int AppendedRecords = 2;

// Appends the new coins, reporting each as `reportEach` says: after its post, or (an
// empty function) not at all.
void appendNewCoins(Table &table, const std::function<void(const QString &)> &reportEach)
{
    for (int i = TemplateRecords + 1; i <= TemplateRecords + AppendedRecords; ++i) {
        table.append();
        writeCoin(table, i, describe("new", i));
        table.post();
        if (reportEach)
            reportEach(describe("new", i));
    }
}

void appendRecords(const QString &folder, const Report &report)
{
    Table table;
    openTable(table, folder, "BYDESCR");
    appendNewCoins(table, [&](const QString &descr) { report.stored(descr); });
}

// As an import appends: the records count once the pass has ended.
void appendInBulk(const QString &folder, const Report &report)
{
    Table table;
    openTable(table, folder, "BYDESCR");
    BulkUpdate bulk(table);
    appendNewCoins(table, {});
    bulk.finish();
    for (int i = TemplateRecords + 1; i <= TemplateRecords + AppendedRecords; ++i)
        report.stored(describe("new", i));
}

int straddlingNumber = 0; // the record editRecords() changes besides the first

void editRecords(const QString &folder, const Report &report)
{
    Table table;
    openTable(table, folder);
    for (const int number : {1, straddlingNumber}) {
        for (table.first(); !table.eof() && table.integer(column::Number) != number;)
            table.next();
        table.edit();
        writeCoin(table, number, describe("edited", number));
        table.post();
        report.stored(describe("edited", number));
    }
}

void deleteRecords(const QString &folder, const Report &report)
{
    Table table;
    openTable(table, folder, "BYDESCR");
    for (const int number : {2, 3}) {
        if (!table.findKey(describe("COIN", number)))
            throw DatabaseError(QStringLiteral("coin %1 is not found").arg(number));
        table.remove();
        report.removed(describe("coin", number));
    }
}

// As Delete Selected Records deletes: one pass over the list's order.
void deleteInBulk(const QString &folder, const Report &report)
{
    Table table;
    openTable(table, folder, "BYDESCR");
    BulkUpdate bulk(table);
    for (const int number : {2, 3}) {
        if (!table.findKey(describe("COIN", number)))
            throw DatabaseError(QStringLiteral("coin %1 is not found").arg(number));
        table.remove();
    }
    bulk.finish();
    for (const int number : {2, 3})
        report.removed(describe("coin", number));
}

void reviseAll(const QString &folder, const Report &report)
{
    Table table;
    openTable(table, folder, {}, true);
    BulkUpdate bulk(table);
    QStringList revised;
    for (table.first(); !table.eof(); table.next()) {
        const int number = int(table.integer(column::Number));
        table.edit();
        writeCoin(table, number, describe("revised", number));
        table.post();
        revised << describe("revised", number);
    }
    // A pass holds what it rewrites and stores it by the time it finishes.
    bulk.finish();
    for (const QString &descr : revised)
        report.stored(descr);
}

void buildTag(const QString &folder, const Report &)
{
    Table table;
    openTable(table, folder, {}, true);
    table.addTag(TagDefinition{"BYCOST", "STR(COST, 19, 2)"});
}

// What a swap leaves for the next open is the parent's to find, which it opens anyway.
void pack(const QString &folder, const Report &)
{
    Table table;
    openTable(table, folder, {}, true);
    static_cast<void>(table.pack(true));
}

void empty(const QString &folder, const Report &)
{
    Table table;
    openTable(table, folder, {}, true);
    static_cast<void>(table.emptyTable());
}

void copy(const QString &folder, const Report &)
{
    Table::copyTable(QDir(folder).filePath("coins.dbf"), QDir(folder).filePath("copy.dbf"));
}

// ---- the sweep ---------------------------------------------------------------------

struct Outcome {
    QStringList stored;
    QStringList removed;
    bool done = false;
    QString failure; // what the operation reported when it failed
    bool reportedFailure() const { return ended && !done; }
    bool ended = false; // not killed
    bool fired = false;
    bool firedOnTidying = false; // the failed call removed a replaced table's set-aside copy
    bool firedAfterCommit = false; // the operation's swap journal was in place before the failed call
    QString firedOn; // the stopped call's kind and path
    quint64 changes = 0;
};

Outcome runInChild(const Operation &operation, const QString &folder, const ChosenFault &chosen)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe: " << std::strerror(errno);
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        injection = {};
        injection.fault = chosen;
        posix::setChangeHook(injectAtChosenChange);
        const Report report(fds[1]);
        try {
            operation(folder, report);
            report.line(QStringLiteral("done"));
        } catch (const DatabaseError &error) {
            report.line(QStringLiteral("failed ") + QString::fromUtf8(error.what()));
        } catch (const EngineError &error) {
            report.line(QStringLiteral("failed ") + QString::fromUtf8(error.what()));
        }
        posix::setChangeHook(nullptr);
        const bool tidying = injection.firedChange == posix::FileChange::Remove && QFileInfo(injection.firedPath).fileName().startsWith("temp$$$");
        report.line(QStringLiteral("changes %1 %2 %3 %4 %5 %6")
                        .arg(injection.seen)
                        .arg(int(injection.fired))
                        .arg(int(tidying))
                        .arg(int(injection.firedAfterCommit))
                        .arg(int(injection.firedChange))
                        .arg(injection.firedPath));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        output.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);

    Outcome outcome;
    for (const QString &line : QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts)) {
        const QString rest = line.section(' ', 1);
        if (line.startsWith("stored "))
            outcome.stored << rest;
        else if (line.startsWith("removed "))
            outcome.removed << rest;
        else if (line == "done")
            outcome.done = true;
        else if (line.startsWith("failed "))
            outcome.failure = rest;
        else if (line.startsWith("changes ")) {
            outcome.ended = true;
            outcome.changes = line.section(' ', 1, 1).toULongLong();
            outcome.fired = line.section(' ', 2, 2) == "1";
            outcome.firedOnTidying = line.section(' ', 3, 3) == "1";
            outcome.firedAfterCommit = line.section(' ', 4, 4) == "1";
            outcome.firedOn = line.section(' ', 5);
        }
    }
    return outcome;
}

int numberOf(const QString &descr) { return descr.section(' ', 1).toInt(); }

struct SweepCase {
    QString name;
    Operation run;
    // What the operation may turn a record into: itself, another record, or (a null
    // string) nothing.
    QString (*change)(const QString &descr);
    QStringList added; // records it appends, in order
    bool allOrNothing; // every change happens or none
    bool writesInPlace; // worth cutting writes at a page or sector boundary
};

QString unchanged(const QString &descr) { return descr; }

const std::vector<SweepCase> &sweepCases()
{
    static const std::vector<SweepCase> cases = {
        {"append", appendRecords, unchanged, {describe("new", TemplateRecords + 1), describe("new", TemplateRecords + 2)}, false, true},
        {"edit", editRecords,
         [](const QString &descr) {
             const int number = numberOf(descr);
             return number == 1 || number == straddlingNumber ? describe("edited", number) : descr;
         },
         {}, false, true},
        {"delete", deleteRecords, [](const QString &descr) { return numberOf(descr) == 2 || numberOf(descr) == 3 ? QString() : descr; }, {}, false, true},
        {"bulk append", appendInBulk, unchanged, {describe("new", TemplateRecords + 1), describe("new", TemplateRecords + 2)}, false, false},
        {"bulk delete", deleteInBulk, [](const QString &descr) { return numberOf(descr) == 2 || numberOf(descr) == 3 ? QString() : descr; }, {}, false, true},
        {"bulk update", reviseAll, [](const QString &descr) { return describe("revised", numberOf(descr)); }, {}, false, true},
        {"tag build", buildTag, unchanged, {}, false, false},
        {"pack", pack, unchanged, {}, false, false},
        {"empty", empty, [](const QString &) { return QString(); }, {}, true, false},
        {"copy", copy, unchanged, {}, false, false},
    };
    return cases;
}

// The records after a run are the ones before, each kept or changed as the operation
// may change it, in the same order, followed by the first of those it appends.
void expectPossibleState(const SweepCase &sweep, const QStringList &before, const QStringList &after, const Outcome &outcome)
{
    qsizetype next = 0;
    int changed = 0;
    int changeable = 0;
    for (const QString &record : before) {
        const QString into = sweep.change(record);
        changeable += into != record;
        if (next < after.size() && after[next] == record) {
            ++next;
        } else if (into != record && (into.isNull() || (next < after.size() && after[next] == into))) {
            next += !into.isNull();
            ++changed;
        } else {
            ADD_FAILURE() << record.toStdString() << " is lost; the table holds " << after.join(", ").toStdString();
            return;
        }
    }
    const QStringList extra = after.mid(next);
    EXPECT_TRUE(extra.size() <= sweep.added.size() && extra == sweep.added.first(extra.size()))
        << "unexpected records " << extra.join(", ").toStdString();
    if (sweep.allOrNothing) {
        EXPECT_TRUE(changed == 0 || changed == changeable) << changed << " of " << changeable << " records changed";
        if (outcome.ended) {
            EXPECT_EQ(changed > 0, outcome.done) << "the outcome reported is not the one carried out";
        }
    }
}

// The tag lists what the data file holds, or the open says the index is stale; then
// it is rebuilt as the database layer would. Returns whether it was stale.
bool expectIndexFollowsData(const QString &folder, const QStringList &records)
{
    Table table;
    bool stale = false;
    try {
        openTable(table, folder, "BYDESCR");
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.kind(), DatabaseErrorKind::Index) << error.what();
        stale = true;
        openTable(table, folder, {}, true);
        table.regenerateIndexes();
        table.close();
        openTable(table, folder, "BYDESCR");
    }
    QStringList sorted = records;
    sorted.sort();
    EXPECT_EQ(descriptions(table), sorted) << (stale ? "after the rebuild" : "the index is not reported stale");
    return stale;
}

// What the parent finds after one run: the table opens and finishes any swap, every
// record is whole, what was reported stored is there, and the index is right or stale.
// Returns whether the index was stale.
bool expectTableConsistent(const SweepCase &sweep, const QString &folder, const Outcome &outcome)
{
    Table table;
    try {
        openTable(table, folder);
    } catch (const DatabaseError &error) {
        ADD_FAILURE() << "the table does not open: " << error.what();
        return false;
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("coins.jnl"))) << "the open finishes the swap";
    for (const char *leftover : {"coins.dbf.pack", "coins.dbt.pack", "coins.dbf.empty", "coins.dbt.empty", "coins.mdx.new"})
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(leftover))) << leftover << " outlives the open after the pass";
    EXPECT_EQ(table.damage(), QString());
    const QStringList after = wholeRecords(table);
    table.close();
    for (const QString &stored : outcome.stored)
        EXPECT_TRUE(after.contains(stored)) << stored.toStdString() << " was reported stored";
    for (const QString &removed : outcome.removed)
        EXPECT_FALSE(after.contains(removed)) << removed.toStdString() << " was reported deleted";
    expectPossibleState(sweep, templateRecords(), after, outcome);
    if (QFileInfo::exists(QDir(folder).filePath("copy.dbf"))) {
        Table copied;
        openTable(copied, folder, {}, false, "copy.dbf");
        EXPECT_EQ(wholeRecords(copied), after) << "a copy in place is whole";
    }
    return expectIndexFollowsData(folder, after);
}

// The changes to stop at: every one with --full, else the first and last five and
// about twenty spread evenly between.
std::vector<quint64> chosenChanges(quint64 count)
{
    constexpr quint64 Ends = 5;
    constexpr quint64 Between = 20;
    std::vector<quint64> chosen;
    for (quint64 n = 1; n <= count; ++n) {
        const bool atEnd = n <= Ends || n + Ends > count;
        const quint64 stride = std::max<quint64>(1, count / Between);
        if (fullSweep || atEnd || n % stride == 0)
            chosen.push_back(n);
    }
    return chosen;
}

// A fresh copy of a prepared folder (and its subfolders) to run one operation on.
std::unique_ptr<TempFolder> copyOf(const QString &prepared)
{
    auto folder = std::make_unique<TempFolder>();
    const QDir from(prepared);
    QDirIterator entries(prepared, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        const QString target = folder->file(from.relativeFilePath(entry.filePath()));
        if (entry.isDir())
            QDir().mkpath(target);
        else
            QFile::copy(entry.filePath(), target);
    }
    return folder;
}

// One operation under the sweep: how to run it on a fresh copy of `prepared` and what
// to check afterwards (returning whether an index was found stale).
struct Sweep {
    QString name;
    Operation run;
    const TempFolder *prepared;
    std::function<bool(const QString &folder, const Outcome &outcome)> check;
    bool writesInPlace;
};

struct FaultMode {
    const char *name;
    posix::FaultAction action;
    bool onlyInPlace; // only for operations that write records in place
};

// Runs the operation to count its changes, then stops it at each chosen change in each
// way and checks what it left; prints the figures.
void sweepEveryChange(const Sweep &sweep)
{
    SCOPED_TRACE(sweep.name.toStdString());
    const FaultMode modes[] = {
        {"kill", posix::FaultAction::Kill, false},
        {"cut write at a page", posix::FaultAction::CutAndKill, true},
        {"cut write at a sector", posix::FaultAction::CutAtSectorAndKill, true},
        {"fail", posix::FaultAction::Fail, false},
    };
    quint64 changes = 0;
    {
        const auto folder = copyOf(sweep.prepared->path());
        const Outcome counted = runInChild(sweep.run, folder->path(), {});
        ASSERT_TRUE(counted.done) << counted.failure.toStdString();
        changes = counted.changes;
        EXPECT_FALSE(sweep.check(folder->path(), counted)) << "an undisturbed run leaves the index stale";
    }
    ASSERT_GT(changes, 0u);
    for (const FaultMode &mode : modes) {
        if (mode.onlyInPlace && !sweep.writesInPlace)
            continue;
        SCOPED_TRACE(mode.name);
        int runs = 0, stopped = 0, failed = 0, stale = 0;
        for (const quint64 at : chosenChanges(changes)) {
            SCOPED_TRACE(at);
            // Fail alternates between a full disk and a refused permission.
            const int error = at % 2 ? ENOSPC : EACCES;
            const auto folder = copyOf(sweep.prepared->path());
            const Outcome outcome = runInChild(sweep.run, folder->path(), {mode.action, error, at});
            ++runs;
            stopped += !outcome.ended || outcome.fired;
            if (mode.action == posix::FaultAction::Fail) {
                EXPECT_TRUE(outcome.ended);
                EXPECT_TRUE(outcome.fired);
                // Removing the set-aside copy of a table already replaced is tidying the next
                // run repeats; the result stands without it. Once a journal is in place the
                // change is made, at the latest by the next open, so it is reported done.
                EXPECT_TRUE(!outcome.done || outcome.firedOnTidying || outcome.firedAfterCommit)
                    << "success reported after a failed call (change kind, path: " << outcome.firedOn.toStdString() << ")";
                EXPECT_TRUE(outcome.done || !outcome.firedAfterCommit)
                    << "failure reported after the journal promised the change (change kind, path: " << outcome.firedOn.toStdString() << ")";
                failed += !outcome.failure.isEmpty();
            } else {
                EXPECT_FALSE(outcome.ended) << "not killed";
            }
            stale += sweep.check(folder->path(), outcome);
            if (::testing::Test::HasFailure())
                return; // one run's faults are enough to read
        }
        std::cout << "sweep " << sweep.name.toStdString() << ", " << mode.name << ": " << changes << " changes, " << runs
                  << " runs, " << stopped << " stopped, " << failed << " reported failed, " << stale << " stale indexes found"
                  << std::endl;
    }
}

class WriteSweepTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prepared = new TempFolder;
        createTemplate(prepared->path());
        straddlingNumber = straddlingRecord(prepared->file("coins.dbf"));
    }
    static void TearDownTestSuite() { delete prepared; }

    static TempFolder *prepared;
};
TempFolder *WriteSweepTest::prepared = nullptr;

// Every table operation, stopped at each chosen change in each way.
TEST_F(WriteSweepTest, EveryStoppedTableChangeLeavesTheTableWholeAndTheOutcomeTrue)
{
    ASSERT_GT(straddlingNumber, 1) << "the template has no record across a page boundary";
    for (const SweepCase &sweep : sweepCases()) {
        sweepEveryChange({sweep.name, sweep.run, prepared,
                          [&](const QString &folder, const Outcome &outcome) { return expectTableConsistent(sweep, folder, outcome); },
                          sweep.writesInPlace});
        if (HasFailure())
            return;
    }
}

// ---- backup and restore, through the database layer --------------------------------

namespace data_column {
constexpr int Descr = 2, Notes = 26;
}

QString programFolderIn(const QString &folder) { return QDir(folder).filePath("program"); }
QString databaseFolderIn(const QString &folder) { return QDir(folder).filePath("program/DATA"); }

struct Database {
    explicit Database(const QString &folder) : manager(prompt, progress)
    {
        manager.programFolder = programFolderIn(folder);
        manager.location.folder = databaseFolderIn(folder);
    }
    ScriptedPrompt prompt;
    NoProgress progress;
    database::DatabaseManager manager;
};

void appendDataRecords(Table &table, int from, int to)
{
    for (int i = from; i <= to; ++i) {
        table.append();
        table.setText(data_column::Descr, describe("coin", i));
        table.setText(data_column::Notes, notesOf(describe("coin", i)));
        table.post();
    }
}

// The descriptions of a record table, sorted; a record whose memo is not its own fails.
QStringList wholeDataRecords(Table &table)
{
    QStringList records;
    for (table.first(); !table.eof(); table.next()) {
        const QString descr = table.text(data_column::Descr);
        EXPECT_EQ(table.text(data_column::Notes), notesOf(descr)) << "the memo of " << descr.toStdString() << " is not its own";
        records << descr;
    }
    records.sort();
    return records;
}

QStringList descriptionsUpTo(int last)
{
    QStringList records;
    for (int i = 1; i <= last; ++i)
        records << describe("coin", i);
    return records;
}

constexpr int BackedUp = 6;
constexpr int Current = 12;

// The lookup lists by name with their items; a list is whole when its index lists
// exactly the items its data file holds.
using Lists = std::map<QString, QStringList>;

const Lists backedUpLists = {{"list1.dbf", {"Gold"}}, {"list2.dbf", {"Silver"}}};
const Lists currentLists = {{"list1.dbf", {"Gold", "Platinum"}}, {"list2.dbf", {"Copper", "Silver"}}};

void writeLists(const QString &folder, const Lists &lists)
{
    for (const auto &[name, items] : lists) {
        Table::copyTable(QDir(programFolderIn(folder)).filePath("list.dbf"), QDir(databaseFolderIn(folder)).filePath(name));
        Table list;
        list.open({.folder = databaseFolderIn(folder), .fileName = name});
        for (const QString &item : items) {
            list.append();
            list.setText(0, item);
            list.post();
        }
    }
}

QStringList itemsOf(Table &list)
{
    QStringList items;
    for (list.first(); !list.eof(); list.next())
        items << list.text(0);
    return items;
}

Lists listsIn(const QString &folder)
{
    Lists lists;
    for (const QString &name : QDir(folder).entryList({"list*.dbf", "list*.mdx"}, QDir::Files)) {
        const QString dataFile = QFileInfo(name).completeBaseName() + ".dbf";
        if (lists.count(dataFile))
            continue;
        Table list;
        try {
            list.open({.folder = folder, .fileName = dataFile});
            QStringList items = itemsOf(list);
            list.close();
            list.open({.folder = folder, .fileName = dataFile, .tagName = "IDX"});
            EXPECT_EQ(itemsOf(list), items) << dataFile.toStdString() << "'s index is not its own";
            items.sort();
            lists[dataFile] = items;
        } catch (const DatabaseError &error) {
            ADD_FAILURE() << dataFile.toStdString() << " is not whole: " << error.what();
        }
    }
    return lists;
}

std::string printed(const Lists &lists)
{
    QStringList texts;
    for (const auto &[name, items] : lists)
        texts << name + ": " + items.join(", ");
    return texts.join("; ").toStdString();
}

class DatabaseWriteSweepTest : public ::testing::Test {
protected:
    // A backup of six records and the lists as they were, and since then twelve records
    // in the record table and an item more in each list.
    static void SetUpTestSuite()
    {
        prepared = new TempFolder;
        QDir().mkpath(databaseFolderIn(prepared->path()));
        database::ensureTableTemplates(programFolderIn(prepared->path()));
        writeLists(prepared->path(), backedUpLists);
        Database database(prepared->path());
        ASSERT_TRUE(database.manager.openDatabase());
        appendDataRecords(database.manager.recordTable(), 1, BackedUp);
        ASSERT_TRUE(database.manager.copies().backup().ok);
        appendDataRecords(database.manager.recordTable(), BackedUp + 1, Current);
        database.manager.closeAll();
        for (const QString &name : QDir(databaseFolderIn(prepared->path())).entryList({"list*"}, QDir::Files))
            QFile::remove(QDir(databaseFolderIn(prepared->path())).filePath(name));
        writeLists(prepared->path(), currentLists);
    }
    static void TearDownTestSuite() { delete prepared; }

    static TempFolder *prepared;
};
TempFolder *DatabaseWriteSweepTest::prepared = nullptr;

// What the database folder holds after a run: its records and lists, read once the
// database opened (finishing what a journal promised). Which of the two states it is
// was read from the records: the lists travel with them, whole, or stay with them.
struct DatabaseState {
    QStringList records;
    Lists lists;
};

std::optional<DatabaseState> stateOf(const QString &folder, const std::function<bool(database::DatabaseManager &)> &first = {})
{
    Database database(folder);
    if (!database.manager.openDatabase()) {
        ADD_FAILURE() << "the database does not open";
        return std::nullopt;
    }
    if (first && !first(database.manager))
        return std::nullopt;
    DatabaseState state{wholeDataRecords(database.manager.recordTable()), listsIn(databaseFolderIn(folder))};
    database.manager.closeAll();
    return state;
}

// After a stopped backup the database is untouched, and the backup, found the way the
// user finds it (Restore, and the next Backup), is the old one or the new one, its
// lists with it; after a stopped restore the database is the one it was or the
// backup's, records and lists together. Success is reported only for the new state,
// failure only for the old one.
TEST_F(DatabaseWriteSweepTest, EveryStoppedBackupOrRestoreLeavesTheOldOrTheNewDatabaseWhole)
{
    const DatabaseState before{descriptionsUpTo(Current), currentLists};
    const DatabaseState backedUp{descriptionsUpTo(BackedUp), backedUpLists};
    const auto expectOneOf = [](const std::optional<DatabaseState> &found, const DatabaseState &old, const DatabaseState &replaced,
                                const Outcome &outcome) {
        if (!found)
            return;
        const bool isReplaced = found->records == replaced.records;
        EXPECT_TRUE(isReplaced || found->records == old.records) << found->records.join(", ").toStdString();
        EXPECT_EQ(found->lists, isReplaced ? replaced.lists : old.lists) << printed(found->lists);
        EXPECT_TRUE(!outcome.done || isReplaced) << "success reported, the change not carried out";
        EXPECT_TRUE(!outcome.reportedFailure() || !isReplaced) << "failure reported, the change carried out";
    };
    const auto restoreOk = [](database::DatabaseManager &manager) {
        const database::CopyResult restored = manager.copies().restore(true);
        EXPECT_TRUE(restored.ok) << "Restore finds the backup: " << restored.reason.toStdString();
        return restored.ok;
    };
    const struct {
        QString name;
        database::CopyResult (*run)(database::DatabaseManager &);
        std::function<void(const QString &folder, const Outcome &)> check;
    } cases[] = {
        {"backup", [](database::DatabaseManager &manager) { return manager.copies().backup(); },
         [&](const QString &folder, const Outcome &outcome) {
             {
                 const auto again = copyOf(folder);
                 const std::optional<DatabaseState> backedUpAgain = stateOf(again->path(), [](database::DatabaseManager &manager) {
                     const database::CopyResult result = manager.copies().backup();
                     EXPECT_TRUE(result.ok) << "the next Backup gets through: " << result.reason.toStdString();
                     return result.ok && manager.copies().restore(true).ok;
                 });
                 if (backedUpAgain) {
                     EXPECT_EQ(backedUpAgain->records, before.records);
                     EXPECT_EQ(backedUpAgain->lists, before.lists) << printed(backedUpAgain->lists);
                 }
             }
             const std::optional<DatabaseState> untouched = stateOf(folder);
             if (untouched) {
                 EXPECT_EQ(untouched->records, before.records) << "the record table is untouched";
                 EXPECT_EQ(untouched->lists, before.lists) << "the lists are untouched: " << printed(untouched->lists);
             }
             // Restored, the new backup brings back the database as it was.
             expectOneOf(stateOf(folder, restoreOk), backedUp, before, outcome);
         }},
        {"restore", [](database::DatabaseManager &manager) { return manager.copies().restore(true); },
         [&](const QString &folder, const Outcome &outcome) { expectOneOf(stateOf(folder), before, backedUp, outcome); }},
    };
    for (const auto &test : cases) {
        const Operation run = [&test](const QString &folder, const Report &) {
            Database database(folder);
            if (!database.manager.openDatabase())
                throw DatabaseError(QStringLiteral("the database does not open"));
            if (!test.run(database.manager).ok)
                throw DatabaseError(QStringLiteral("%1 failed").arg(test.name));
        };
        const auto check = [&](const QString &folder, const Outcome &outcome) {
            test.check(folder, outcome);
            return false;
        };
        sweepEveryChange({test.name, run, prepared, check, false});
        if (HasFailure())
            return;
    }
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        fullSweep = fullSweep || std::strcmp(argv[i], "--full") == 0;
    return RUN_ALL_TESTS();
}
