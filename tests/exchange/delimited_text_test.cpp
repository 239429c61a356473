#include "exchange/delimited_text.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

using namespace numora::exchange;

namespace {

QByteArray writeAll(const QList<TextRecord> &records, TextLayout layout) {
    QByteArray bytes;
    for (const TextRecord &record : records)
        bytes += writeTextRecord(record, layout);
    return bytes;
}

// Values that shift or split a row when written bare, and some that must stay as they are.
QList<TextRecord> awkwardRecords() {
    const QByteArray paragraph = QByteArray("A long note on the die variety, ").repeated(32).left(1000);
    return {
        {"plain", "a,b", "tab\there", "semi;colon", "-12.50"},
        {"first line\r\nsecond line", "\"leading quote", "mid\"quote\"", "'single'", ""},
        {"M\xC3\xA9xico \xE2\x82\xAC", "", paragraph, "1234.5678", "x'y"},
    };
}

TEST(DelimitedTextTest, EveryLayoutReadsBackWhatItWrote) {
    const QList<char> separators = {'\t', ',', ';'};
    const QList<char> delimiters = {0, '"', '\''};
    const QList<TextRecord> records = awkwardRecords();
    for (const char separator : separators) {
        for (const char delimiter : delimiters) {
            SCOPED_TRACE(testing::Message() << "separator " << int(separator) << " delimiter " << int(delimiter));
            const TextLayout layout{separator, delimiter};
            const QByteArray bytes = writeAll(records, layout);
            const TextReadResult read = readTextRecords(bytes, layout, 5);
            EXPECT_EQ(read.records, records);
            EXPECT_EQ(read.shortRows + read.longRows + read.blankLines, 0);
            EXPECT_EQ(writeAll(read.records, layout), bytes);
        }
    }
}

TEST(DelimitedTextTest, WritesPlainItemsBareAndQuotesOnlyWhatNeedsIt) {
    struct Case {
        TextRecord items;
        TextLayout layout;
        QByteArray bytes;
    };
    const QList<Case> cases = {
        {{"abc", "12.5", ""}, {',', 0}, "abc,12.5,\r\n"},
        {{"a,b", "say \"hi\"", "x\ty"}, {',', 0}, "\"a,b\",\"say \"\"hi\"\"\",x\ty\r\n"},
        {{"x\ty", "a,b"}, {'\t', 0}, "\"x\ty\"\ta,b\r\n"},
        {{"one\ntwo", "three\rfour"}, {',', 0}, "\"one\r\ntwo\",\"three\r\nfour\"\r\n"},
        {{"abc", "", "it's"}, {',', '\''}, "'abc','','it''s'\r\n"},
        {{"say \"hi\""}, {'\t', '"'}, "\"say \"\"hi\"\"\"\r\n"},
        {{""}, {'\t', 0}, "\"\"\r\n"}, // not a blank line, which reading skips
    };
    for (const Case &c : cases)
        EXPECT_EQ(writeTextRecord(c.items, c.layout), c.bytes) << c.bytes.constData();
}

TEST(DelimitedTextTest, ReadsFilesOtherProgramsAndOlderVersionsWrote) {
    struct Case {
        const char *what;
        QByteArray bytes;
        TextLayout layout;
        int columns;
        QList<TextRecord> records;
        int shortRows;
        int longRows;
        int blankLines;
    };
    const QList<Case> cases = {
        {"bare and empty items between quoted ones", "\"a\",,12,\"b\"\r\n", {',', '"'}, 4,
         {{"a", "", "12", "b"}}, 0, 0, 0},
        {"lone quotes inside an item keep the byte after them", "\"say \"hi\" now\",x\r\n", {',', '"'}, 2,
         {{"say \"hi\" now", "x"}}, 0, 0, 0},
        {"a short line is one record", "a,b\r\nc,d,e\r\n", {',', 0}, 3,
         {{"a", "b", ""}, {"c", "d", "e"}}, 1, 0, 0},
        {"a long line is one record", "a,b,c,d\r\ne,f,g\r\n", {',', 0}, 3,
         {{"a", "b", "c"}, {"e", "f", "g"}}, 0, 1, 0},
        {"blank lines, LF endings, no end on the last line", "a\r\n\r\n\nb\nc", {'\t', 0}, 1,
         {{"a"}, {"b"}, {"c"}}, 0, 0, 2},
        {"the last quoted item needs no line end", "\"a\"\t\"b\"", {'\t', '"'}, 2,
         {{"a", "b"}}, 0, 0, 0},
        {"an unclosed quote runs to the end", "\"a\nb", {',', 0}, 1, {{"a\nb"}}, 0, 0, 0},
        {"old memo form, delimited", "\"x\",\"\x03l1\r\nl2\x03\"\r\n\"y\",\"\"\r\n", {',', '"'}, 2,
         {{"x", "l1\r\nl2"}, {"y", ""}}, 0, 0, 0},
        {"old memo form, bare", "x\t\x03l1\r\nl2\nl3\x03\r\ny\t\x03\x03\r\n", {'\t', 0}, 2,
         {{"x", "l1\r\nl2\r\nl3"}, {"y", ""}}, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TextReadResult read = readTextRecords(c.bytes, c.layout, c.columns);
        EXPECT_EQ(read.records, c.records);
        EXPECT_EQ(read.shortRows, c.shortRows);
        EXPECT_EQ(read.longRows, c.longRows);
        EXPECT_EQ(read.blankLines, c.blankLines);
    }
}

// Every short file over the bytes that matter: reading ends, each record has its
// columns, and what was read is written and read back unchanged (line breaks as CR LF).
TEST(DelimitedTextTest, AnyInputReadsIntoRecordsThatSurviveARoundTrip) {
    const QList<TextLayout> layouts = {{',', 0}, {'\t', '\''}};
    for (const TextLayout layout : layouts) {
        const QByteArray alphabet = QByteArray() + layout.separator + layout.quote() + "\n\x03a";
        const int length = 7;
        int combinations = 1;
        for (int i = 0; i < length; ++i)
            combinations *= int(alphabet.size());
        for (int n = 0; n < combinations; ++n) {
            QByteArray bytes;
            for (int rest = n, i = 0; i < length; ++i, rest /= int(alphabet.size()))
                bytes.append(alphabet[rest % alphabet.size()]);
            const TextReadResult read = readTextRecords(bytes, layout, 2);
            QList<TextRecord> expected = read.records;
            for (TextRecord &record : expected) {
                ASSERT_EQ(record.size(), 2) << bytes.toPercentEncoding().constData();
                for (QByteArray &item : record)
                    item.replace("\n", "\r\n");
            }
            QByteArray written;
            for (const TextRecord &record : read.records)
                written += writeTextRecord(record, layout);
            ASSERT_EQ(readTextRecords(written, layout, 2).records, expected)
                << bytes.toPercentEncoding().constData();
        }
    }
}

TEST(DelimitedTextTest, RefusesLayoutsItCouldNotReadBack) {
    struct Case {
        TextLayout layout;
        bool usable;
    };
    const QList<Case> cases = {
        {{'\t', 0}, true},  {{',', '"'}, true},   {{';', '\''}, true},
        {{0, '"'}, false},  {{',', ','}, false},  {{'"', 0}, false},
        {{'\n', 0}, false}, {{',', '\r'}, false}, {{'\x03', 0}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.layout.usable(), c.usable)
            << int(c.layout.separator) << " " << int(c.layout.delimiter);
}

} // namespace
