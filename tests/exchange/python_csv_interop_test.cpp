// Our files against Python's csv module, the reader and writer most scripts use.
#include "exchange/delimited_text.h"
#include "exchange/text_encoding.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

using namespace numora::exchange;
using numora::store::TextCodec;
using numora::store::TextEncoding;

namespace {

using Rows = QList<QStringList>;

// Every value Windows-1252 can hold too, so one table serves each encoding.
const Rows kRows = {
    {"plain", "a,b", "tab\there", "-12.50"},
    {"first line\r\nsecond line", "\"leading quote", "mid\"quote", ""},
    {"M\u00E9xico \u20AC", "", "semi;colon", "1999"},
};

QString python() { return QStandardPaths::findExecutable(QStringLiteral("python3")); }

QByteArray runPython(const QString &script, const QStringList &arguments) {
    QProcess process;
    process.start(python(), QStringList{QStringLiteral("-c"), script} + arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    return process.readAllStandardOutput();
}

QJsonArray toJson(const Rows &rows) {
    QJsonArray array;
    for (const QStringList &row : rows)
        array.append(QJsonArray::fromStringList(row));
    return array;
}

Rows fromJson(const QByteArray &json) {
    Rows rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(json).array()) {
        QStringList items;
        for (const QJsonValue &item : row.toArray())
            items.append(item.toString());
        rows.append(items);
    }
    return rows;
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

class PythonCsvInteropTest : public testing::Test {
protected:
    void SetUp() override {
        if (python().isEmpty())
            GTEST_SKIP() << "python3 is not installed";
        ASSERT_TRUE(folder_.isValid());
    }
    QTemporaryDir folder_;
};

TEST_F(PythonCsvInteropTest, CsvReaderReadsOurExports) {
    struct Case {
        const char *dialect;
        TextLayout layout;
        bool byteOrderMark;
    };
    const QList<Case> cases = {
        {"excel", {',', 0}, false},
        {"excel", {',', '"'}, true},
        {"excel-tab", {'\t', 0}, true},
        {"excel-tab", {'\t', '"'}, false},
    };
    const QString script = QStringLiteral(
        "import csv, json, sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
        "    sys.stdout.write(json.dumps(list(csv.reader(f, dialect=sys.argv[2]))))\n");
    const TextCodec utf8(TextEncoding::Utf8);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.dialect << " delimiter " << int(c.layout.delimiter));
        QByteArray bytes = exportPreamble(c.byteOrderMark);
        for (const QStringList &row : kRows) {
            TextRecord record;
            for (const QString &value : row)
                record.append(utf8.encode(value));
            bytes += writeTextRecord(record, c.layout);
        }
        const QString path = folder_.filePath(QStringLiteral("export.txt"));
        writeFile(path, bytes);
        EXPECT_EQ(fromJson(runPython(script, {path, QString::fromLatin1(c.dialect)})), kRows);
    }
}

TEST_F(PythonCsvInteropTest, CsvWriterFilesReadIntoTheSameValues) {
    struct Case {
        const char *dialect;
        const char *lineEnd;
        const char *encoding;
        TextLayout layout;
        TextEncoding expected;
    };
    const QList<Case> cases = {
        {"excel", "\n", "utf-8", {',', 0}, TextEncoding::Utf8},
        {"excel", "\r\n", "utf-8-sig", {',', '"'}, TextEncoding::Utf8},
        {"excel", "\r\n", "cp1252", {',', 0}, TextEncoding::Windows1252},
        {"excel-tab", "\n", "utf-8-sig", {'\t', 0}, TextEncoding::Utf8},
        {"excel-tab", "\r\n", "cp1252", {'\t', '"'}, TextEncoding::Windows1252},
    };
    const QString script = QStringLiteral(
        "import csv, json, sys\n"
        "rows = json.loads(sys.argv[5])\n"
        "with open(sys.argv[1], 'w', newline='', encoding=sys.argv[4]) as f:\n"
        "    csv.writer(f, dialect=sys.argv[2], lineterminator=sys.argv[3]).writerows(rows)\n");
    const QString rowsJson = QString::fromUtf8(QJsonDocument(toJson(kRows)).toJson(QJsonDocument::Compact));
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.dialect << " " << c.encoding << " line end " << strlen(c.lineEnd));
        const QString path = folder_.filePath(QStringLiteral("written.csv"));
        runPython(script, {path, QString::fromLatin1(c.dialect), QString::fromLatin1(c.lineEnd),
                           QString::fromLatin1(c.encoding), rowsJson});
        const QByteArray bytes = readFile(path);
        const DetectedEncoding detected = detectEncoding(bytes, ImportEncoding::Automatic);
        EXPECT_EQ(detected.encoding, c.expected);
        const TextReadResult read = readTextRecords(bytes.sliced(detected.bomLength), c.layout, 4);
        EXPECT_EQ(read.shortRows + read.longRows + read.blankLines, 0);
        const TextCodec codec(detected.encoding);
        Rows rows;
        for (const TextRecord &record : read.records) {
            QStringList items;
            for (const QByteArray &item : record)
                items.append(codec.decode(item));
            rows.append(items);
        }
        EXPECT_EQ(rows, kRows);
    }
}

TEST(TextEncodingTest, ChoosesTheEncodingOfAnImport) {
    struct Case {
        QByteArray bytes;
        ImportEncoding choice;
        TextEncoding encoding;
        qsizetype bomLength;
    };
    const QList<Case> cases = {
        {"\xEF\xBB\xBF" "caf\xE9", ImportEncoding::Automatic, TextEncoding::Utf8, 3}, // the mark decides
        {"caf\xC3\xA9", ImportEncoding::Automatic, TextEncoding::Utf8, 0},
        {"caf\xC3\xA9 caf\xE9", ImportEncoding::Automatic, TextEncoding::Windows1252, 0},
        {"plain", ImportEncoding::Automatic, TextEncoding::Utf8, 0},
        {"\xEF\xBB\xBF" "a", ImportEncoding::Utf8, TextEncoding::Utf8, 3},
        {"caf\xE9", ImportEncoding::Utf8, TextEncoding::Utf8, 0},
        {"\xEF\xBB\xBF" "a", ImportEncoding::Windows1252, TextEncoding::Windows1252, 0},
    };
    for (const Case &c : cases) {
        const DetectedEncoding detected = detectEncoding(c.bytes, c.choice);
        EXPECT_EQ(detected.encoding, c.encoding) << c.bytes.constData();
        EXPECT_EQ(detected.bomLength, c.bomLength) << c.bytes.constData();
    }
}

} // namespace
