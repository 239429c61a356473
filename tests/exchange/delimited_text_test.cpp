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

// The import of the older programs, without a delimiter, as they read a file byte by byte:
// the separator or a line feed ends an item; in a memo column the first byte 3 opens the
// memo, a line feed there ends one of its lines and the second byte 3 closes it, taking the
// separator after it; a byte 3 anywhere else and every CR are dropped. The record ends
// with its last column, and the rest of that line is skipped.
QList<TextRecord> readTheOldWay(const QByteArray &bytes, char separator, const QList<bool> &memoColumns) {
    QList<TextRecord> records;
    TextRecord record;
    QByteArray buffer;
    QList<QByteArray> memoLines;
    bool inMemo = false;
    bool skippingRestOfLine = false;
    const auto endItem = [&] {
        record << (memoLines.isEmpty() ? buffer : memoLines.join("\r\n"));
        buffer.clear();
        memoLines.clear();
        if (record.size() == memoColumns.size()) {
            records << record;
            record.clear();
            return true;
        }
        return false;
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (skippingRestOfLine) {
            skippingRestOfLine = byte != '\n';
            continue;
        }
        if (inMemo) {
            if (byte == '\x03') {
                inMemo = false;
                memoLines << buffer;
                buffer.clear();
                const bool last = endItem();
                if (!last)
                    ++i; // the separator after the memo
                skippingRestOfLine = last;
            } else if (byte == '\n') {
                memoLines << buffer;
                buffer.clear();
            } else if (byte != '\r') {
                buffer += byte;
            }
            continue;
        }
        if (byte == separator) {
            skippingRestOfLine = endItem();
        } else if (byte == '\n') {
            endItem();
        } else if (byte == '\x03') {
            inMemo = memoColumns.value(record.size());
        } else if (byte != '\r') {
            buffer += byte;
        }
    }
    return records;
}

// "Mark Memo Fields The Old Way" with no delimiter is for those older readers: a memo with
// line breaks, the separator or quotes in it must reach them whole, and the items after it
// in their own columns, so it is written between its two bytes 3, never quoted.
TEST(DelimitedTextTest, OldMemoFormWithoutDelimiterReadsBackInTheOldReaders) {
    const QList<bool> memoColumns{false, true, false, true};
    const QList<TextRecord> records = {
        {"Florin", "struck\r\nweakly, \"see\" note\r\n\tdouble struck", "12.50", "one line"},
        {"a \"quoted\" name", "", "-3", "ends with a break\r\n"},
        {"", "a stray \x03 in the memo", "", ""},
    };
    for (const char separator : {',', '\t', ';'}) {
        SCOPED_TRACE(int(separator));
        const TextLayout layout{separator, 0};
        QByteArray bytes;
        for (const TextRecord &record : records)
            bytes += writeTextRecord(record, layout, memoColumns);

        QList<TextRecord> expected = records;
        expected[2][1] = "a stray  in the memo";
        QList<TextRecord> old = readTheOldWay(bytes, separator, memoColumns);
        ASSERT_EQ(old.size(), records.size()) << bytes.toPercentEncoding().constData();
        for (qsizetype r = 0; r < records.size(); ++r)
            for (const qsizetype memo : {1, 3})
                EXPECT_EQ(old[r][memo], expected[r][memo]) << r << " " << memo;
        EXPECT_EQ(old[0][2], "12.50");
        EXPECT_EQ(old[1][2], "-3");
        EXPECT_EQ(readTextRecords(bytes, layout, 4, memoColumns).records, expected);
    }
}

// A byte 3 in a column that holds no memo is a stray byte: dropped, not the start of a
// memo that swallows every record after it.
TEST(DelimitedTextTest, AStrayMemoMarkerOutsideAMemoColumnIsDropped) {
    const QByteArray bytes = "Flo\x03rin,\x03one\r\ntwo\x03\r\nDucat\x03,x\r\nThaler,\x03\x03\r\n";
    const TextReadResult read = readTextRecords(bytes, {',', 0}, 2, {false, true});
    EXPECT_EQ(read.records, (QList<TextRecord>{{"Florin", "one\r\ntwo"}, {"Ducat", "x"}, {"Thaler", ""}}));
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
