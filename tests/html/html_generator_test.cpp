/*
 * Each test builds a small coin table through HtmlSite, adds records, selects the fields to show,
 * adjusts the report definition and calls generate, then checks three things: the text of the
 * written pages, the file list in the report folder and the messages the scripted prompt recorded.
 * The cases cover group pages and their names, escaping, totals, row colours, link targets,
 * templates, header and footer files, pictures, damaged memo values, refusals and failing writes.
 * HtmlSite keeps one table and one prompt per site, so a second generate on the same site adds to
 * the same prompt history unless the prompt is replaced.
 */
#include "html/page_graphics.h"
#include "html/page_part_writer.h"

#include "html_site.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace numora::html {
namespace {

using namespace numora::html::test;

// Built once here because every test that groups records expects this question first, and its
// texts are compared as QStrings.
const QString kSortQuestion = QString::fromLatin1(kMustBeSortedMessage);

// The file names the group list of `page` links to, in order.
QStringList listedPages(const QString &page)
{
    QStringList names;
    static const QRegularExpression link(QStringLiteral("<A HREF=\"([^\"]+)\">"));
    for (const QRegularExpressionMatch &match : link.globalMatch(page))
        names << match.captured(1);
    return names;
}

// Grouping still asks the sort question even with no records, but nothing is grouped, so only
// index.htm is written, with no links or tables, and it counts as one page.
TEST(HtmlGenerator, AnEmptyTableWritesTheFramesOnly)
{
    HtmlSite site;
    site.select({"Description", "Cost"});
    site.definition.levels = ReportLevels::Two;
    site.definition.groupBy1 = ByDescription;
    const HtmlReportResult result = site.generate();
    EXPECT_TRUE(result.generated);
    EXPECT_EQ(site.prompt.texts(), QStringList{kSortQuestion});
    EXPECT_EQ(site.files(), QStringList{"index.htm"});
    const QString index = site.page();
    // The page must open with the HTML 4.01 Transitional document type because prologEpilog is
    // left at its default here.
    EXPECT_TRUE(index.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<HTML>\n"));
    EXPECT_TRUE(index.contains("<BODY LINK=\"#0000FF\" VLINK=\"#800080\" ALINK=\"#FF0000\" BGCOLOR=\"#C0C0C0\">"));
    EXPECT_TRUE(index.endsWith("</BODY>\n</HTML>\n"));
    EXPECT_FALSE(index.contains("<A HREF"));
    EXPECT_FALSE(index.contains("<TABLE"));
    EXPECT_EQ(result.pages, 1);
}

// No grouping is set, so no sort question is asked and the prompt stays empty.
TEST(HtmlGenerator, RecordTextsAreEscapedAndNumbersUseTheLocale)
{
    HtmlSite site;
    site.add({Coin("<b>Tom & \"Jerry\"</b>", 1234567.5)});
    site.select({"Description", "Cost"});
    const HtmlReportResult result = site.generate();
    ASSERT_TRUE(result.generated);
    EXPECT_TRUE(site.prompt.shown.empty());
    const QString index = site.page();
    // The test expects angle brackets and the ampersand to be escaped while the double quotes stay
    // as they are in cell text.
    EXPECT_TRUE(index.contains("\n&lt;b&gt;Tom &amp; \"Jerry\"&lt;/b&gt;\n"));
    EXPECT_FALSE(index.contains("<b>"));
    // 1234567.5 must come out with thousands separators and two decimals, as 1,234,567.50.
    EXPECT_TRUE(index.contains("\n1,234,567.50\n"));
    EXPECT_EQ(result.records, 1);
}

// Groups follow runs of equal neighbouring values, not distinct values: the records "", "",
// "Zeta", "" give three groups, and the final blank is a new group on its own page. The expected
// page numbers step by two: a1, a3, a5.
TEST(HtmlGenerator, EmptyGroupValuesAreListedAsBlankGroups)
{
    HtmlSite site;
    site.add({Coin(""), Coin(""), Coin("Zeta"), Coin("")});
    site.select({"Description"});
    site.definition.levels = ReportLevels::Two;
    site.definition.groupBy1 = ByDescription;
    ASSERT_TRUE(site.generate().generated);
    const QString index = site.page();
    EXPECT_EQ(listedPages(index), (QStringList{"a1.htm", "a3.htm", "a5.htm"}));
    EXPECT_EQ(count(index, "<A HREF=\"a1.htm\">Blank Group</A>"), 1);
    EXPECT_EQ(count(index, "<A HREF=\"a3.htm\">Zeta</A>"), 1);
    EXPECT_EQ(count(index, "<A HREF=\"a5.htm\">Blank Group</A>"), 1);
    // The two blank records at the start share their page.
    EXPECT_EQ(count(site.page("a1.htm"), "<TR>"), 3);
}

// With displayGroupHeader on, each group gets its own table, so two groups give two tables. The
// totals restart per group: Alpha gives 0.1 + 0.2 = 0.30 and Beta gives 1000.05 + 0.01 = 1,000.06.
TEST(HtmlGenerator, TotalsAreExactAndRestartWithEachGroup)
{
    HtmlSite site;
    site.add({Coin("Alpha", 0.1), Coin("Alpha", 0.2), Coin("Beta", 1000.05), Coin("Beta", 0.01)});
    site.select({"Description", "Cost"});
    site.definition.fields.at(1).total = true;
    site.definition.groupBy1 = ByDescription;
    site.definition.body.displayGroupHeader = true;
    ASSERT_TRUE(site.generate().generated);
    const QString index = site.page();
    EXPECT_EQ(count(index, "<TABLE"), 2);
    EXPECT_TRUE(index.contains("<TD ALIGN=RIGHT><FONT COLOR=\"#000000\">0.30<BR></FONT></TD>"));
    EXPECT_TRUE(index.contains("<TD ALIGN=RIGHT><FONT COLOR=\"#000000\">1,000.06<BR></FONT></TD>"));
    EXPECT_TRUE(index.contains("\nAlpha<BR>\n"));
    EXPECT_TRUE(index.contains("\nBeta<BR>\n"));
}

TEST(HtmlGenerator, AlternateRowsColourEvenRowsIncludingAnEvenTotalsRow)
{
    HtmlSite site;
    site.add({Coin("One", 1), Coin("Two", 2), Coin("Three", 3)});
    site.select({"Cost"});
    site.definition.fields.at(0).total = true;
    site.definition.body.alternateRowColours = true;
    site.definition.body.labelBackground = 0x00FF00; // green
    ASSERT_TRUE(site.generate().generated);
    const QString index = site.page();
    const QString even = "<TD ALIGN=RIGHT BGCOLOR=\"#00FF00\">";
    // Rows 1 to 3, then the totals row as row 4: rows 2 and 4 take the colour.
    EXPECT_EQ(count(index, even), 2);
    // The label cell writes BGCOLOR before ALIGN, so the test looks for that order separately from
    // the even data cells.
    EXPECT_TRUE(index.contains("<TD BGCOLOR=\"#00FF00\" ALIGN=RIGHT>"));
    EXPECT_TRUE(index.contains(even + "<FONT COLOR=\"#000000\">6.00<BR></FONT></TD>"));

    // With two records the totals row is row 3, which is odd, so the total 3.00 has no background
    // colour.
    HtmlSite odd;
    odd.add({Coin("One", 1), Coin("Two", 2)});
    odd.select({"Cost"});
    odd.definition.fields.at(0).total = true;
    odd.definition.body.alternateRowColours = true;
    odd.definition.body.labelBackground = 0x00FF00;
    ASSERT_TRUE(odd.generate().generated);
    EXPECT_TRUE(odd.page().contains("<TD ALIGN=RIGHT><FONT COLOR=\"#000000\">3.00<BR></FONT></TD>"));
}

// The Cost field links to the Description text of the same record. A www prefix gains http, a bare
// mail address gains mailto, and scripting or data schemes give no link even when blanks, letter
// case or control characters are mixed in. Control characters inside a real address are dropped,
// and ampersands and quotes are escaped in the attribute.
TEST(HtmlGenerator, LinkTargetsBecomeAddresses)
{
    struct Case {
        const char *target;
        const char *link; // nullptr: no link
    };
    const Case cases[] = {
        {"www.example.com", "<A HREF=\"http://www.example.com\">"},
        {"coins@example.com", "<A HREF=\"mailto:coins@example.com\">"},
        {"example.com", "<A HREF=\"example.com\">"},
        {"https://a.b.c/?x=1&y=\"2\"", "<A HREF=\"https://a.b.c/?x=1&amp;y=&quot;2&quot;\">"},
        {"javascript:alert(1)", nullptr},
        {" JavaScript:alert(1)", nullptr},
        {"vbscript:run", nullptr},
        {"data:text/html,x", nullptr},
        // Control characters a browser drops, as an import can bring them in.
        {"java\tscript:alert(1)", nullptr},
        {"java\nscript:alert(1)", nullptr},
        {"\x01javascript:alert(1)", nullptr},
        {"jav\rascript:alert(1)", nullptr},
        {"vb\x1bscript:run", nullptr},
        {"da\u0085ta:text/html,x", nullptr},
        {"java\x7fscript:alert(1)", nullptr},
        {"\t\x02 javascript\t:alert(1)", nullptr},
        {"https://a.b.c/\tx", "<A HREF=\"https://a.b.c/x\">"},
        // Texts that name no address are shown without a link.
        {"", nullptr},
        {"   ", nullptr},
        {"Certified NGC #4411786-012", nullptr},
        {"NGC4411786", nullptr},
        {"Certified:NGC", nullptr},
        {"grade 63.5 of 70.0", nullptr},
        {"coins@home", nullptr},
        {"http://", nullptr},
        {"mailto:", nullptr},
        {"file:///home/me/cert.pdf", nullptr},
        {"C:\\coins\\cert.pdf", nullptr},
        {"Rome..Byzantium", nullptr},
        {"12.5.2003", nullptr},
        // Addresses, with blanks round them dropped.
        {" www.numista.com ", "<A HREF=\"http://www.numista.com\">"},
        {"WWW.coins.org/a?b=1", "<A HREF=\"http://WWW.coins.org/a?b=1\">"},
        {"en.numista.com/catalogue", "<A HREF=\"http://en.numista.com/catalogue\">"},
        {"MAILTO:coins@example.com", "<A HREF=\"MAILTO:coins@example.com\">"},
        {"ftp://ftp.example.com/list.txt", "<A HREF=\"ftp://ftp.example.com/list.txt\">"},
        {"certs/ngc-12.pdf", "<A HREF=\"certs/ngc-12.pdf\">"},
    };
    // A fresh site per case keeps each generated page and prompt history apart.
    for (const Case &c : cases) {
        HtmlSite site;
        site.add({Coin(c.target, 5)});
        site.select({"Cost"});
        // Each entry pairs the field that becomes the link with the field whose text gives its
        // target.
        site.definition.links.push_back({"Cost", "Description"});
        ASSERT_TRUE(site.generate().generated) << c.target;
        const QString index = site.page();
        // A link wraps the formatted value; without one, the value still stands alone on its own
        // line.
        if (c.link)
            EXPECT_TRUE(index.contains(QString(c.link) + "5.00</A>")) << c.target;
        else
            EXPECT_TRUE(!index.contains("<A HREF") && index.contains("\n5.00\n")) << c.target;
    }
}

// Two levels with groups A (two records), B and C give a1, a3 and a5, each written as a file
// beside index.htm.
TEST(HtmlGenerator, PageNamesFollowTheGroupCounters)
{
    HtmlSite two;
    two.add({Coin("A", 1, "2001-01-01"), Coin("A", 2, "2002-01-01"), Coin("B", 3, "2001-01-01"),
             Coin("C", 4, "2003-01-01")});
    two.select({"Description", "Cost"});
    two.definition.levels = ReportLevels::Two;
    two.definition.groupBy1 = ByDescription;
    ASSERT_TRUE(two.generate().generated);
    EXPECT_EQ(listedPages(two.page()), (QStringList{"a1.htm", "a3.htm", "a5.htm"}));
    EXPECT_EQ(two.files(), (QStringList{"a1.htm", "a3.htm", "a5.htm", "index.htm"}));
    EXPECT_EQ(count(two.page("a1.htm"), "<TR>"), 3);

    // For three levels, first-level pages here are a1 to a3. Second-level page numbers keep
    // counting across the parent groups, so a2 lists b5 and a3 lists b7. That makes eight files:
    // the index, three a pages and four b pages.
    HtmlSite three;
    three.add({Coin("A", 1, "2001-01-01"), Coin("A", 2, "2001-01-01"), Coin("A", 3, "2002-01-01"),
               Coin("B", 4, "2002-01-01"), Coin("C", 5, "2003-01-01")});
    three.select({"Cost"});
    three.definition.levels = ReportLevels::Three;
    three.definition.groupBy1 = ByDescription;
    three.definition.groupBy2 = ByBought;
    three.definition.body.displayGroupHeader = true;
    ASSERT_TRUE(three.generate().generated);
    EXPECT_EQ(listedPages(three.page()), (QStringList{"a1.htm", "a2.htm", "a3.htm"}));
    EXPECT_EQ(listedPages(three.page("a1.htm")), (QStringList{"b1.htm", "b3.htm"}));
    EXPECT_EQ(listedPages(three.page("a2.htm")), QStringList{"b5.htm"});
    EXPECT_EQ(listedPages(three.page("a3.htm")), QStringList{"b7.htm"});
    EXPECT_TRUE(three.page("a1.htm").contains("<A HREF=\"b1.htm\">01/01/2001</A>"));
    EXPECT_EQ(count(three.page("b1.htm"), "<TR>"), 3);
    EXPECT_TRUE(three.page("b1.htm").contains("\nA<BR>\n"));
    EXPECT_TRUE(three.page("b1.htm").contains("\n01/01/2001\n"));
    EXPECT_EQ(three.files().size(), 8);

    // Letter 0 (or anything but a letter) leaves the letter out.
    HtmlSite bare;
    bare.add({Coin("A"), Coin("B")});
    bare.select({"Cost"});
    bare.definition.levels = ReportLevels::Two;
    bare.definition.groupBy1 = ByDescription;
    // '/' is not a letter, so the page names are numbers only.
    bare.definition.secondLevelLetter = '/';
    ASSERT_TRUE(bare.generate().generated);
    EXPECT_EQ(listedPages(bare.page()), (QStringList{"1.htm", "3.htm"}));
}

// liftRange makes an extra record visible, and processEvents moves the table to its last record in
// the middle of the walk. The page must still hold each of the four records exactly once (four
// rows plus one), and lift and restore must each be called once, in that order.
TEST(HtmlGenerator, TheWalkLiftsTheLetterRangeAndKeepsItsPlace)
{
    HtmlSite site;
    site.add({Coin("Alpha"), Coin("Beta"), Coin("Gamma")});
    site.select({"Description"});
    QStringList calls;
    // Lifting the range shows the walk records it did not show before.
    site.liftRange = [&] {
        calls << "lift";
        site.add({Coin("Other letter")});
    };
    site.restoreRange = [&] { calls << "restore"; };
    // A record list repainting on the same handle moves it.
    site.processEvents = [&] { site.table.last(); };
    ASSERT_TRUE(site.generate().generated);
    EXPECT_EQ(calls, (QStringList{"lift", "restore"}));
    const QString index = site.page();
    EXPECT_EQ(count(index, "<TR>"), 5);
    for (const char *description : {"\nAlpha\n", "\nBeta\n", "\nGamma\n", "\nOther letter\n"})
        EXPECT_EQ(count(index, description), 1) << description;
}

// With the main page body left out, grouping produces no lower pages and the index holds no links.
TEST(HtmlGenerator, AMainPageWithoutBodyHasNoLowerPages)
{
    HtmlSite site;
    site.add({Coin("A"), Coin("B")});
    site.select({"Description"});
    site.definition.levels = ReportLevels::Two;
    site.definition.groupBy1 = ByDescription;
    site.definition.mainPage.include.body = false;
    const HtmlReportResult result = site.generate();
    ASSERT_TRUE(result.generated);
    EXPECT_EQ(site.files(), QStringList{"index.htm"});
    EXPECT_FALSE(site.page().contains("<A HREF"));
}

// The markers use mixed case and one has text before its keyword. The test expects header text
// after the h marker, the record inside the div after the B marker, and footer text after the f
// marker.
TEST(HtmlGenerator, TemplatePagesReceiveThePartsTheirMarkersName)
{
    HtmlSite site;
    site.add({Coin("Denarius")});
    site.select({"Description"});
    const QString templatePath = QDir(site.output.path()).filePath("frame.html");
    QFile frame(templatePath);
    ASSERT_TRUE(frame.open(QIODevice::WriteOnly));
    frame.write("<html><body>\n<!-- brenlow:h -->\n<div>\n<!--x BRENLOW:B-->\n</div>\n<!-- BRENLOW:f -->\n"
                "<p>Caf\xE9</p>\n</body></html>\n");
    frame.close();
    site.definition.mainPage.templatePage = templatePath;
    site.definition.mainPage.header.title = "Coins";
    site.definition.mainPage.footer.lines = QStringList{"Bye"};
    ASSERT_TRUE(site.generate().generated);
    const QString index = site.page();
    // No "A" marker: no page start from the generator, and no page end.
    EXPECT_FALSE(index.contains("<BODY"));
    EXPECT_FALSE(index.contains("</HTML>"));
    EXPECT_TRUE(index.startsWith("<html><body>\n<!-- brenlow:h -->\n"));
    EXPECT_LT(index.indexOf("Coins"), index.indexOf("<!--x BRENLOW:B-->"));
    EXPECT_LT(index.indexOf("<!--x BRENLOW:B-->"), index.indexOf("Denarius"));
    EXPECT_LT(index.indexOf("Denarius"), index.indexOf("</div>"));
    EXPECT_LT(index.indexOf("<!-- BRENLOW:f -->"), index.indexOf("Bye"));
    // The template is not UTF-8, so it was read as Windows-1252; the page is UTF-8.
    EXPECT_TRUE(index.endsWith(QString::fromUtf8("<p>Caf\u00e9</p>\n</body></html>\n")));

    // A missing template still counts as a run that generated, but the error is told and the page
    // stays empty.
    site.definition.mainPage.templatePage = QDir(site.output.path()).filePath("gone.html");
    ASSERT_TRUE(site.generate().generated);
    EXPECT_EQ(site.prompt.texts().last(), site.definition.mainPage.templatePage + " file could not be opened!");
    EXPECT_TRUE(site.page().isEmpty());
}

// The prolog setting and the A marker decide the page start. If the template lacks a document
// type, the generator's type goes on the template's first line. If the template brings its own
// type, it is kept alone. With the prolog off, no type is added. With no A marker, the template is
// copied from its start. No case may end up with two types.
TEST(HtmlGenerator, APageWhoseStartTheTemplateLeavesToTheGeneratorOpensWithTheDocumentType)
{
    const QString doctype = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
    struct Case {
        const char *name;
        QByteArray frame;
        bool prolog;
        const char *pageStart; // what the page begins with
    };
    const Case cases[] = {
        {"marker A", "<!-- My coins -->\n<!-- BRENLOW:A -->\n<!-- BRENLOW:B -->\n", true,
         "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<!-- My coins -->\n<!-- BRENLOW:A -->\n<HTML>\n"},
        {"own type", "<!doctype html public \"-//W3C//DTD HTML 4.01//EN\">\n<!-- BRENLOW:A -->\n<!-- BRENLOW:B -->\n", true,
         "<!doctype html public \"-//W3C//DTD HTML 4.01//EN\">\n<!-- BRENLOW:A -->\n<HTML>\n"},
        {"no prolog", "<!-- BRENLOW:A -->\n<!-- BRENLOW:B -->\n", false, "<!-- BRENLOW:A -->\n<BODY "},
        {"no marker A", "<html><body>\n<!-- BRENLOW:B -->\n</body></html>\n", true, "<html><body>\n"},
    };
    for (const Case &c : cases) {
        HtmlSite site;
        site.add({Coin("Denarius")});
        site.select({"Description"});
        const QString templatePath = QDir(site.output.path()).filePath("frame.html");
        QFile frame(templatePath);
        ASSERT_TRUE(frame.open(QIODevice::WriteOnly));
        frame.write(c.frame);
        frame.close();
        site.definition.mainPage.templatePage = templatePath;
        site.definition.mainPage.attributes.prologEpilog = c.prolog;
        ASSERT_TRUE(site.generate().generated) << c.name;
        const QString index = site.page();
        EXPECT_TRUE(index.startsWith(c.pageStart)) << c.name << ":\n" << index.toStdString();
        // Upper-casing first makes the count catch a lower-case doctype too.
        EXPECT_LE(count(index.toUpper(), "<!DOCTYPE"), 1) << c.name;
    }
}

// CRLF, LF and a lone CR each become one <BR> and a newline, and an empty line becomes a <BR> of
// its own. Both body formats must do this and must escape the text.
TEST(HtmlGenerator, NotesKeepTheirLineBreaks)
{
    for (const BodyFormat format : {BodyFormat::Tabular, BodyFormat::Plain}) {
        HtmlSite site;
        site.add({Coin("Denarius", 1, {}, "Found 1998\r\nin <Trier> & cleaned\n\nsold\rback")});
        site.select({"Notes"});
        site.definition.body.format = format;
        ASSERT_TRUE(site.generate().generated);
        EXPECT_TRUE(site.page().contains("Found 1998<BR>\nin &lt;Trier&gt; &amp; cleaned<BR>\n<BR>\nsold<BR>\nback"))
            << site.page().toStdString();
    }
}

TEST(HtmlGenerator, HeaderAndFooterFilesAreCopiedAsTheyAre)
{
    HtmlSite site;
    site.add({Coin("Denarius")});
    site.select({"Description"});
    const QString header = QDir(site.output.path()).filePath("header.html");
    QFile file(header);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The header file's markup is copied without escaping, and its CRLF line ends come out as LF.
    file.write("<H1>Mine & <i>yours</H1>\r\nsecond line\r\n");
    file.close();
    PageDefinition &main = site.definition.mainPage;
    main.header.source = main.footer.source = HeaderFooterSource::HtmlFile;
    main.header.htmlFileName = header;
    // A folder in the footer file's place exists but cannot be read; a missing file is
    // no error.
    main.footer.htmlFileName = site.output.path();
    ASSERT_TRUE(site.generate().generated);
    EXPECT_EQ(site.prompt.texts(), QStringList{site.output.path() + " file could not be opened!"});
    EXPECT_EQ(site.prompt.shown[0].kind, MessageKind::Error);
    EXPECT_TRUE(site.page().contains(">\n\n<H1>Mine & <i>yours</H1>\nsecond line\n"));

    main.footer.htmlFileName = QDir(site.output.path()).filePath("gone.html");
    ScriptedPrompt quiet;
    // Replacing the prompt clears the recorded messages, so the emptiness check covers only the
    // second run, whose footer file simply does not exist.
    site.prompt = quiet;
    ASSERT_TRUE(site.generate().generated);
    EXPECT_TRUE(site.prompt.shown.empty());
}

// One of the two records has a picture, so one file is written. The image tag carries the chosen
// letter and the JPEG extension.
TEST(HtmlGenerator, PictureFilesAreNamedByFieldAndRecordInEveryRun)
{
    HtmlSite site;
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    site.add({Coin("No picture")});
    site.addPicture(Coin("Aureus"), picture);
    site.select({"Description", "Picture"});
    site.definition.imageFormat = ImageFormat::Jpeg;
    site.definition.imageLetter = 'p';
    HtmlReportResult result = site.generate();
    ASSERT_TRUE(result.generated);
    EXPECT_EQ(result.pictures, 1);
    EXPECT_TRUE(site.page().contains("<IMG SRC=\"p6_2.jpg\" ALT=\"\">"));
    QFile first(QDir(site.folder()).filePath("p6_2.jpg"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray bytes = first.readAll();
    first.close();
    // The written bytes must decode as an image.
    EXPECT_FALSE(QImage::fromData(bytes).isNull());

    ASSERT_TRUE(QFile::remove(first.fileName()));
    // After the file is removed, a second run writes the same name with the same bytes.
    ASSERT_TRUE(site.generate().generated);
    QFile second(first.fileName());
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), bytes);

    // With image files turned off, the tag still names the file, but no file is written and the
    // count is zero.
    site.definition.generateImageFiles = false;
    ASSERT_TRUE(QFile::remove(first.fileName()));
    result = site.generate();
    EXPECT_TRUE(site.page().contains("<IMG SRC=\"p6_2.jpg\" ALT=\"\">"));
    EXPECT_FALSE(QFile::exists(first.fileName()));
    EXPECT_EQ(result.pictures, 0);
}

TEST(HtmlGenerator, DamagedValuesAreCountedInTheWarning)
{
    HtmlSite site;
    site.add({Coin("One", 1, {}, "first note"), Coin("Two", 2, {}, "second note")});
    // The table is closed before its memo file is cut to 512 bytes, then reopened so the shortened
    // file is what gets read.
    site.table.close();
    // Cut the memo file after its header: both notes point past its end.
    const QString memoPath = QDir(site.data.path()).filePath("coins.dbt");
    ASSERT_TRUE(QFile::resize(memoPath, 512));
    numora::test::openTable(site.table, site.data.path());
    site.select({"Description", "Notes"});
    const HtmlReportResult result = site.generate();
    ASSERT_TRUE(result.generated);
    // Each unreadable note counts once, so two damaged notes give 2. The single warning joins its
    // two lines with a carriage return, and the record's other fields are still written.
    EXPECT_EQ(result.databaseErrors, 2);
    ASSERT_EQ(site.prompt.shown.size(), 1u);
    EXPECT_EQ(site.prompt.shown[0].text,
              "Warning! Database Errors were encountered (some records may be corrupted).\rNumber of Errors: 2");
    EXPECT_EQ(site.prompt.shown[0].kind, MessageKind::Warning);
    EXPECT_TRUE(site.page().contains("\nTwo\n"));
}

// Each way a run stops before writing a page, with what the user is told.
TEST(HtmlGenerator, RefusalsWriteNoPage)
{
    // arrange sets up one refusal on a site that already has records. A "%1" in a message is
    // replaced with the report folder the site ends with.
    struct Case {
        const char *name;
        std::function<void(HtmlSite &)> arrange;
        QStringList messages;
    };
    const QString blocker = "blocker";
    const Case cases[] = {
        {"unsortedGroupingDeclined",
         [](HtmlSite &site) {
             site.definition.groupBy1 = ByDescription;
             site.prompt.answer(Button::No);
         },
         {kSortQuestion}},
        {"saveDialogCancelled", [](HtmlSite &site) { site.mainPage.clear(); }, {}},
        {"folderCannotBeMade",
         [&](HtmlSite &site) {
             QFile file(QDir(site.output.path()).filePath(blocker));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             site.definition.reportFolder = QDir(file.fileName()).filePath("site");
         },
         {"%1 directory could not be created!"}},
        {"missingGraphic",
         [](HtmlSite &site) { site.definition.mainPage.attributes.backgroundGraphic = "/nowhere/paper.png"; },
         {kGraphicNotSavedMessage, kMissingGraphicsMessage}},
        {"graphicWithoutName",
         [](HtmlSite &site) { site.definition.mainPage.header.pictureFile = "C:\\pictures\\.."; },
         {kGraphicNotSavedMessage, kMissingGraphicsMessage}},
        {"sameLevelLetters",
         [](HtmlSite &site) {
             site.definition.levels = ReportLevels::Three;
             site.definition.groupBy1 = ByDescription;
             site.definition.groupBy2 = ByCost;
             // The third-level letter stays at its default 'b', which now equals the second-level
             // letter.
             site.definition.secondLevelLetter = 'b';
         },
         {kSortQuestion, kSameLevelLettersMessage}},
        {"bothLettersNone",
         [](HtmlSite &site) {
             site.definition.levels = ReportLevels::Three;
             site.definition.groupBy1 = ByDescription;
             site.definition.groupBy2 = ByCost;
             // Neither 0 nor '1' is a letter, so both levels would have no letter and their names
             // would clash.
             site.definition.secondLevelLetter = 0;
             site.definition.thirdLevelLetter = '1';
         },
         {kSortQuestion, kSameLevelLettersMessage}},
        {"mainPageNamedLikeAGroupPage",
         [](HtmlSite &site) {
             site.definition.levels = ReportLevels::Two;
             site.definition.groupBy1 = ByDescription;
             // Two groups produce a1.htm and a3.htm, so this main page name would collide with a
             // group page.
             site.mainPage = "a3.htm";
         },
         {kSortQuestion, "The Main Page cannot be named a3.htm: the report gives this name to one of its own pages!"}},
    };
    // Every case starts from the same two records and selected field, and no file may appear in
    // the report folder.
    for (const Case &c : cases) {
        HtmlSite site;
        site.add({Coin("A"), Coin("B")});
        site.select({"Description"});
        c.arrange(site);
        const HtmlReportResult result = site.generate();
        EXPECT_FALSE(result.generated) << c.name;
        QStringList expected;
        for (const QString &message : c.messages)
            expected << QString(message).replace("%1", site.definition.reportFolder);
        EXPECT_EQ(site.prompt.texts(), expected) << c.name;
        EXPECT_TRUE(site.files().isEmpty()) << c.name;
    }
}

TEST(HtmlGenerator, APageMeetingAFullDiskIsSaidAndTheOneThereBeforeStays)
{
    HtmlSite site;
    site.add({Coin("A")});
    site.select({"Description"});
    ASSERT_TRUE(QDir().mkpath(site.folder()));
    const QString index = QDir(site.folder()).filePath("index.htm");
    const QByteArray old = "last year's page";
    // The first lambda puts back the old page and runs the report, and it reports a plain success
    // only if no message was shown. The second lambda checks the outcome after a failed write: the
    // old bytes stay, one message names the page, and index.htm is still the only file.
    numora::test::failEachChange(index, [&] {
        numora::test::writeFileBytes(index, old);
        site.prompt.shown.clear();
        return site.generate().generated && site.prompt.shown.empty();
    }, [&] {
        EXPECT_EQ(numora::test::fileBytes(index), old);
        EXPECT_EQ(site.prompt.texts(), QStringList{"index.htm file could not be created!"});
        EXPECT_EQ(site.files(), QStringList{"index.htm"});
    });
}

TEST(HtmlGenerator, PagesReplaceLinksInsteadOfWritingThroughThem)
{
    HtmlSite site;
    site.add({Coin("A")});
    site.select({"Description"});
    ASSERT_TRUE(QDir().mkpath(site.folder()));
    const QString outside = QDir(site.output.path()).filePath("precious.txt");
    QFile precious(outside);
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.write("keep");
    precious.close();
    // index.htm starts as a symbolic link to a file outside the report folder.
    ASSERT_TRUE(QFile::link(outside, QDir(site.folder()).filePath("index.htm")));
    ASSERT_TRUE(site.generate().generated);
    // The link must be replaced by a regular file while the outside file keeps its text, and no
    // temporary file may be left behind.
    EXPECT_FALSE(QFileInfo(QDir(site.folder()).filePath("index.htm")).isSymLink());
    ASSERT_TRUE(precious.open(QIODevice::ReadOnly));
    EXPECT_EQ(precious.readAll(), "keep");
    EXPECT_TRUE(site.page().contains("\nA\n"));
    EXPECT_EQ(site.files(), QStringList{"index.htm"}); // no temporary file left

    // A folder in a page's place cannot be replaced: the page is skipped and said so.
    HtmlSite blocked;
    blocked.add({Coin("A")});
    blocked.select({"Description"});
    // A folder named index.htm cannot be replaced, so the page is told as not created and the page
    // count is zero.
    ASSERT_TRUE(QDir().mkpath(QDir(blocked.folder()).filePath("index.htm")));
    const HtmlReportResult result = blocked.generate();
    EXPECT_EQ(blocked.prompt.texts(), QStringList{"index.htm file could not be created!"});
    EXPECT_EQ(result.pages, 0);
}

} // namespace
} // namespace numora::html
