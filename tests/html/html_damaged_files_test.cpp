// Damaged html1.dat and htmls1.dat: a reader keeps what it read before the damage and
// never crashes, loops or allocates what the file merely claims.

#include "html/html_definition.h"
#include "html/html_templates.h"

#include "core/value_stream.h"
#include "html_bytes.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace numora::html {
namespace {

using namespace numora::html::test;
using numora::test::TempFolder;
using numora::test::writeFileBytes;

// Builds a complete html1.dat image: the file signature first, then the definition, in the same
// order loadCurrent reads them back.
QByteArray currentFile(const HtmlReportDefinition &definition)
{
    ValueWriter writer;
    HtmlFileSignature::write(writer);
    definition.write(writer);
    return writer.bytes();
}

// Writes the bytes as html1.dat in a fresh temporary folder and loads them. When given, whole
// receives loadCurrent's result, so a test can see a load that kept part of a definition but still
// reported failure.
HtmlReportDefinition loadFrom(const QByteArray &bytes, bool *whole = nullptr)
{
    TempFolder folder;
    writeFileBytes(folder.file(QStringLiteral("html1.dat")), bytes);
    HtmlReportDefinition loaded;
    const bool read = loaded.loadCurrent(folder.path());
    if (whole)
        *whole = read;
    return loaded;
}

TEST(HtmlDamagedFile, TruncatedFileKeepsWhatWasReadBeforeTheCut)
{
    const HtmlReportDefinition sample = sampleDefinition();
    const QByteArray bytes = currentFile(sample);

    // Where the lists at the end start: the same definition without them ends in four
    // empty lists.
    HtmlReportDefinition withoutLists = sample;
    withoutLists.fields.clear();
    withoutLists.links.clear();
    withoutLists.description.clear();
    const qsizetype fieldsStart = currentFile(withoutLists).size() - 4 * kEmptyList.size();
    // Links start after the field list: one opening byte, three 1060-byte field blocks and one
    // closing byte.
    const qsizetype linksStart = fieldsStart + 1 + 3 * 1060 + 1;
    // The link targets follow the link sources. The sources take 2+7 and 2+4 bytes, between an
    // opening and a closing byte.
    const qsizetype targetsStart = linksStart + 1 + (2 + 7) + (2 + 4) + 1;
    // 8 signature bytes, the name "Europe" in 2+6 bytes, the folder in 2+20, eight option bytes
    // and the 840-byte record body: the main page starts at byte 886.
    const qsizetype mainPageStart = 8 + (2 + 6) + (2 + 20) + 8 + 840;
    // After four more blocks of 560, 268, 4 and 1308 bytes, the main page's header lines start at
    // byte 3026.
    const qsizetype headerLinesStart = mainPageStart + 560 + 268 + 4 + 1308;

    // Each case cuts the file at one offset. Everything before the cut must have been read, and
    // everything after it must keep its default.
    struct Case {
        const char *where;
        qsizetype cut;
        std::function<void(const HtmlReportDefinition &)> expect;
    };
    const std::vector<Case> cases = {
        {"inside the name", 12, [](const auto &d) { EXPECT_EQ(d, HtmlReportDefinition()); }},
        {"after the name", 16,
         [](const auto &d) {
             EXPECT_EQ(d.name, QStringLiteral("Europe"));
             EXPECT_TRUE(d.reportFolder.isEmpty());
         }},
        {"inside the record body", mainPageStart - 400,
         [&](const auto &d) {
             // The cut at 486 lands inside the 840-byte body that starts at byte 46. The option
             // bytes before it are kept, but the body stays default.
             EXPECT_EQ(d.levels, ReportLevels::Three);
             EXPECT_EQ(d.thirdLevelLetter, 0);
             EXPECT_EQ(d.body, RecordBodySettings());
         }},
        {"inside the main page's header lines", headerLinesStart + 1 + 16 + 1,
         [&](const auto &d) {
             EXPECT_EQ(d.body, sample.body);
             EXPECT_EQ(d.mainPage.attributes, sample.mainPage.attributes);
             EXPECT_EQ(d.mainPage.header.title, sample.mainPage.header.title);
             // The cut falls 18 bytes into the header lines, past the first line but before the
             // list ends. Only that line survives, and the footer and the later pages stay
             // default.
             EXPECT_EQ(d.mainPage.header.lines, QStringList{QStringLiteral("<B>Welcome</B>")});
             EXPECT_EQ(d.mainPage.footer, HeaderFooterDefinition());
             EXPECT_EQ(d.secondLevelPages, PageDefinition());
         }},
        {"inside the second field", fieldsStart + 1 + 1060 + 500,
         [&](const auto &d) {
             EXPECT_EQ(d.thirdLevelPages, sample.thirdLevelPages);
             // The cut is 500 bytes into the second 1060-byte field. Only the first, complete
             // field is kept, and the link lists after it are never reached.
             ASSERT_EQ(d.fields.count(), 1);
             EXPECT_EQ(d.fields.at(0), sample.fields.at(0));
             EXPECT_TRUE(d.links.empty());
         }},
        {"inside the link targets", targetsStart + 1 + 5 + 2,
         [&](const auto &d) {
             EXPECT_EQ(d.fields, sample.fields);
             // The cut lands two bytes into the second target, so only the first pair, whose
             // target is complete, is kept.
             EXPECT_EQ(d.links, (std::vector<LinkPair>{sample.links[0]}));
             EXPECT_TRUE(d.description.isEmpty());
         }},
        {"before the last end of list", bytes.size() - 1,
         [&](const auto &d) {
             // With only the final closing byte missing, every list is read in full, yet the load
             // still reports an incomplete file.
             EXPECT_EQ(d.links, sample.links);
             EXPECT_EQ(d.description, sample.description);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        bool whole = true;
        c.expect(loadFrom(bytes.left(c.cut), &whole));
        // loadCurrent reports each truncation as a failure, even though the definition keeps the
        // partial data.
        EXPECT_FALSE(whole);
    }
}

TEST(HtmlDamagedFile, TemplateListKeepsTheTemplatesBeforeTheDamage)
{
    TempFolder folder;
    HtmlTemplateList templates;
    HtmlReportDefinition first = sampleDefinition();
    first.name = QStringLiteral("First");
    HtmlReportDefinition second = first;
    second.name = QStringLiteral("Second");
    ASSERT_TRUE(templates.append(first));
    ASSERT_TRUE(templates.append(second));
    ASSERT_TRUE(templates.save(folder.path()));
    const QString path = folder.file(QStringLiteral("htmls1.dat"));
    const QByteArray bytes = numora::test::fileBytes(path);
    // Dropping the last 100 bytes damages only the second template's record.
    writeFileBytes(path, bytes.left(bytes.size() - 100));

    HtmlTemplateList loaded;
    EXPECT_TRUE(loaded.load(folder.path())); // the signature matched
    // The damaged second template is left out rather than kept half-read, and the first compares
    // equal to what was saved.
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_EQ(loaded.at(0), first);
}

// Random files and random damage to a real one, a few hundred of each: the test is that
// every read ends.
TEST(HtmlDamagedFile, RandomBytesNeitherCrashNorHang)
{
    const QByteArray sample = currentFile(sampleDefinition());
    // Seeding with the loop counter makes each of the 300 runs repeatable, so a failing seed can
    // be replayed.
    for (unsigned seed = 0; seed < 300; ++seed) {
        std::mt19937 random(seed);
        const auto randomByte = [&random] { return char(random() & 0xFF); };

        // The noise starts with the real signature, so the reader passes the signature check and
        // reaches the definition parser with up to 3999 random bytes.
        QByteArray noise = kSignatureBytes;
        const int noiseSize = int(random() % 4000);
        for (int i = 0; i < noiseSize; ++i)
            noise += randomByte();

        // The prefix is 0 bytes up to the whole sample, chosen by the modulus. Then one to eight
        // bytes after the first 8 signature bytes are replaced; a prefix of 8 bytes or fewer gets
        // no replacements.
        QByteArray damaged = sample.left(qsizetype(random() % quint32(sample.size() + 1)));
        const int flips = 1 + int(random() % 8);
        for (int i = 0; i < flips && damaged.size() > 8; ++i)
            damaged[8 + qsizetype(random() % quint32(damaged.size() - 8))] = randomByte();

        // Each image is read both as a single definition and as a template list through readList.
        // A StreamError ends a read and is expected; only a crash or a hang fails.
        for (const QByteArray &bytes : {noise, damaged}) {
            HtmlReportDefinition definition;
            ValueReader reader(bytes);
            try {
                if (HtmlFileSignature::read(reader))
                    definition.read(reader);
            } catch (const StreamError &) {
            }
            ValueReader listReader(bytes);
            try {
                if (HtmlFileSignature::read(listReader))
                    (void)readList(listReader, [](ValueReader &itemReader) {
                        HtmlReportDefinition item;
                        item.read(itemReader);
                    });
            } catch (const StreamError &) {
            }
        }
    }
}

} // namespace
} // namespace numora::html
