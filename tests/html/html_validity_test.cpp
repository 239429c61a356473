// Every page the generator writes is valid HTML 4.01 Transitional, checked by the W3C
// DTD validator (onsgmls), and every file a page refers to is in the report folder.

#include "html_site.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>

#include <functional>

namespace numora::html {
namespace {

using namespace numora::html::test;

// Placed in front of pages that lack an HTML element, so the validator knows which DTD to check
// them against.
const QString kDoctype = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";

// The validator's complaints about `page`. A page with its own HTML element is checked
// as it is; one without (prolog and epilog left out, to be embedded elsewhere) inside the
// smallest document around it.
QString validationErrors(const QString &page, const QString &scratch)
{
    // The search ignores case, so "<html" counts as well as "<HTML".
    const bool whole = page.contains("<HTML", Qt::CaseInsensitive);
    // The TITLE is added because HTML 4.01 requires one in every document. The fragment then falls
    // into the implied body.
    const QString document = whole ? page : kDoctype + "\n<TITLE>part</TITLE>\n" + page;
    QFile file(scratch);
    // A write failure is returned as the error text itself, so the caller's comparison with an
    // empty string fails and shows the reason.
    if (!file.open(QIODevice::WriteOnly))
        return "cannot write " + scratch;
    file.write(document.toUtf8());
    file.close();
    QProcess validator;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These two variables make OpenSP read the file as UTF-8, matching how it was written above.
    environment.insert("SP_CHARSET_FIXED", "1");
    environment.insert("SP_ENCODING", "utf-8");
    validator.setProcessEnvironment(environment);
    // -s suppresses the parsed output so only complaints remain. -c names the catalog that maps
    // the public identifier to the DTD files.
    validator.start("onsgmls", {"-s", "-c", "/usr/share/xml/w3c-sgml-lib/schema/dtd/sgml.soc", scratch});
    // Waits up to 30 seconds. A validator that is absent or hangs produces a non-empty message, so
    // the test fails instead of passing silently.
    if (!validator.waitForFinished(30000))
        return "onsgmls did not run (install opensp and w3c-sgml-lib)";
    // Both streams are joined, so an empty result means the validator said nothing at all.
    return QString::fromUtf8(validator.readAllStandardError()) + QString::fromUtf8(validator.readAllStandardOutput());
}

// References of `page` that name no file of the folder.
QStringList danglingReferences(const QString &page, const QStringList &files)
{
    // Only double-quoted HREF, SRC and BACKGROUND values are caught. The captured value is
    // compared, exactly as written, with plain file names. Anything carrying a folder part
    // therefore counts as dangling unless it is listed.
    static const QRegularExpression reference(QStringLiteral("(?:HREF|SRC|BACKGROUND)=\"([^\"]*)\""));
    QStringList dangling;
    for (const QRegularExpressionMatch &match : reference.globalMatch(page))
        if (!files.contains(match.captured(1)))
            dangling << match.captured(1);
    return dangling;
}

// Writes a small, single-colour picture in the given format. A failed save ends only this helper.
void writePicture(const QString &path, const char *format)
{
    QImage picture(24, 18, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(path, format));
}

void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Every look shares one colour, so the settings differ only in style, size, font and the four
// flags.
TextLook look(quint8 style, quint8 size, bool bold, bool italic, bool underlined, bool centred,
              const QString &font = {})
{
    TextLook result;
    result.colour = 0x336699;
    result.style = style;
    result.fontSize = size;
    result.fontName = font;
    result.bold = bold;
    result.italic = italic;
    result.underlined = underlined;
    result.centered = centred;
    return result;
}

// One named report arrangement. arrange receives a site that already holds the records and all six
// fields, plus the folder holding the pictures and templates.
struct Setting {
    const char *name;
    std::function<void(HtmlSite &, const QString &graphics)> arrange;
};

// Turns on both menus in a page embedded in a table, with coloured margins. Each menu gets three
// items: a linked item whose text and hint contain characters that need escaping, a picture-only
// item, and a default empty item.
void menusWithPictures(PageDefinition &page, const QString &graphics)
{
    page.attributes.embedInTable = true;
    page.attributes.menu = PageMenuChoice::Both;
    page.attributes.useLeftMarginColour = page.attributes.useTopMarginColour = true;
    page.attributes.leftMargin = 120;
    page.attributes.topMargin = 40;
    for (PageMenu *menu : {&page.horizontalMenu, &page.verticalMenu}) {
        menu->look = look(3, 0, true, true, true, false, "Liberation Sans");
        MenuItem linked;
        linked.text = "Home & <away>";
        linked.hint = "Go \"home\"";
        linked.url = "index.htm";
        linked.pictureFile = graphics + "/menu.jpg";
        MenuItem plain;
        plain.pictureFile = graphics + "/button.png";
        plain.showText = false;
        menu->items = {linked, plain, MenuItem()};
    }
}

// Header and footer get the same content. titleStyle gives the title a heading style and the text
// a size, or the reverse, so both combinations are exercised. One text line carries an entity that
// is already escaped.
void headerAndFooter(PageDefinition &page, const QString &graphics, PictureAlignment alignment, bool titleStyle)
{
    for (HeaderFooterDefinition *part : {&page.header, &page.footer}) {
        part->title = "Roman <coins>";
        part->titleLook = look(titleStyle ? 2 : 0, titleStyle ? 0 : 5, true, true, true, true);
        part->pictureFile = graphics + "/logo.bmp";
        part->pictureAlignment = alignment;
        part->textLook = look(titleStyle ? 0 : 4, titleStyle ? 3 : 0, true, false, true, !titleStyle);
        part->lines = QStringList{"First line", "Second &amp; last"};
    }
}

// Each entry sets up one report shape. The test below generates each one on a fresh site and
// validates every page it writes.
const Setting kSettings[] = {
    {"oneLevelTableReportWide",
     [](HtmlSite &site, const QString &graphics) {
         RecordBodySettings &body = site.definition.body;
         body.dataLook = look(3, 0, true, true, true, true, "Liberation Serif");
         body.labelLook = look(0, 4, true, true, true, true);
         body.groupHeaderLook = look(2, 0, true, false, true, true);
         body.displayGroupHeader = true;
         body.borderWidth = 2;
         body.transparentTable = false;
         body.dataBackground = 0xEEEEEE;
         body.tableWidth = TableWidth::PercentOfScreen;
         body.percentOfScreen = 80;
         body.alternateRowColours = true;
         site.definition.groupBy1 = ByDescription;
         site.definition.groupBy2 = ByBought;
         // After select, index 1 is Cost, so a total is requested on a numeric column.
         site.definition.fields.at(1).total = true;
         site.definition.links.push_back({"Cost", "Description"});
         PageDefinition &main = site.definition.mainPage;
         main.attributes.title = "Coins & more";
         main.attributes.backgroundGraphic = graphics + "/paper.png";
         main.keywords = QStringList{"coins", "\"rare\""};
         main.description = QStringList{"A collection", "of <coins>"};
         headerAndFooter(main, graphics, PictureAlignment::Left, true);
     }},
    {"oneLevelTableIndividual",
     [](HtmlSite &site, const QString &graphics) {
         RecordBodySettings &body = site.definition.body;
         body.individualFieldLooks = true;
         body.tableCentered = false;
         body.tableWidth = TableWidth::Pixels;
         body.columnHeaders = true;
         for (int position = 0; position < site.definition.fields.count(); ++position) {
             FieldDefinition &field = site.definition.fields.at(position);
             // Widths differ per column: 40 to 45 for the six fields.
             field.width = 40 + position;
             // Modular arithmetic spreads the looks over the columns. Style position % 7 runs 0 to
             // 5 here; labels are bold on even positions and centred on positions 0 and 3.
             field.labelLook = look(quint8(position % 7), 0, position % 2 == 0, true, false, position % 3 == 0);
             field.dataLook = look(0, quint8(position % 8), false, position % 2 == 1, true, position % 2 == 0);
             field.labelBackground = 0x00FFFF;
             field.dataBackground = position % 2 == 0 ? 0xFFFFFF : kSilver;
             field.total = true;
         }
         headerAndFooter(site.definition.mainPage, graphics, PictureAlignment::Right, false);
     }},
    {"oneLevelPlainWithLabels",
     [](HtmlSite &site, const QString &graphics) {
         RecordBodySettings &body = site.definition.body;
         body.format = BodyFormat::Plain;
         body.labelLook = look(0, 2, true, true, true, false, "Courier");
         body.dataLook = look(4, 0, false, true, false, true);
         body.groupHeaderLook = look(0, 6, false, false, false, true);
         body.displayGroupHeader = true;
         site.definition.groupBy1 = ByDescription;
         site.definition.links.push_back({"Bought", "Description"});
         headerAndFooter(site.definition.mainPage, graphics, PictureAlignment::AboveTitle, true);
     }},
    {"oneLevelPlainHeadingAndCentredLabels",
     [](HtmlSite &site, const QString &) {
         RecordBodySettings &body = site.definition.body;
         body.format = BodyFormat::Plain;
         body.individualFieldLooks = true;
         for (int position = 0; position < site.definition.fields.count(); ++position) {
             FieldDefinition &field = site.definition.fields.at(position);
             field.labelLook = look(quint8(position % 3), 0, true, false, false, position % 3 == 0);
             // position % 2 * 3 gives style 0 to even positions and style 3 to odd ones. Only the
             // second field's data is centred.
             field.dataLook = look(quint8(position % 2 * 3), 0, false, true, false, position == 1);
         }
     }},
    {"oneLevelPlainWithoutLabels",
     [](HtmlSite &site, const QString &graphics) {
         RecordBodySettings &body = site.definition.body;
         body.format = BodyFormat::Plain;
         body.includeLabels = false;
         body.separateWithRule = false;
         site.definition.fields.at(0).dataLook = look(2, 0, true, false, true, true);
         headerAndFooter(site.definition.mainPage, graphics, PictureAlignment::BelowTitle, false);
         // With prolog and epilog off, the page has no HTML element, so validationErrors wraps it
         // in the smallest document.
         site.definition.mainPage.attributes.prologEpilog = false;
     }},
    {"oneLevelPlainIndividual",
     [](HtmlSite &site, const QString &) {
         RecordBodySettings &body = site.definition.body;
         body.format = BodyFormat::Plain;
         body.includeLabels = false;
         body.individualFieldLooks = true;
         for (int position = 0; position < site.definition.fields.count(); ++position)
             site.definition.fields.at(position).dataLook =
                 look(quint8(position % 3), quint8(position % 2 == 0 ? 3 : 0), true, true, false, position == 1);
         // The main page's attributes part is left out entirely.
         site.definition.mainPage.include.attributes = false;
     }},
    {"twoLevelListsAndMenus",
     [](HtmlSite &site, const QString &graphics) {
         site.definition.levels = ReportLevels::Two;
         site.definition.groupBy1 = ByDescription;
         site.definition.imageFormat = ImageFormat::Jpeg;
         // Levels 0 and 1 are the main and second-level pages. Both take their footer from a
         // hand-written HTML file instead of the title and lines.
         for (int level : {0, 1}) {
             PageDefinition &page = site.definition.page(level);
             menusWithPictures(page, graphics);
             headerAndFooter(page, graphics, PictureAlignment::Left, level == 0);
             page.footer.source = HeaderFooterSource::HtmlFile;
             page.footer.htmlFileName = graphics + "/footer.html";
         }
         GroupListLook &list = site.definition.mainPage.groupList;
         list.columns = 0;
         list.look = look(2, 3, true, true, false, true, "Liberation Sans");
     }},
    {"twoLevelColumnsAndTemplates",
     [](HtmlSite &site, const QString &graphics) {
         site.definition.levels = ReportLevels::Two;
         site.definition.groupBy1 = ByDescription;
         GroupListLook &list = site.definition.mainPage.groupList;
         list.columns = 3;
         list.transparentTable = false;
         list.tableBackground = 0x0000FF;
         list.look = look(0, 0, false, true, false, true);
         // A template of the user's own, which leaves the document type to the generator.
         site.definition.secondLevelPages.templatePage = graphics + "/own.htm";
         headerAndFooter(site.definition.secondLevelPages, graphics, PictureAlignment::Right, true);
         // frame.htm brings its own doctype, unlike own.htm.
         site.definition.mainPage.templatePage = graphics + "/frame.htm";
         menusWithPictures(site.definition.mainPage, graphics);
     }},
    {"threeLevelWithPictures",
     [](HtmlSite &site, const QString &graphics) {
         site.definition.levels = ReportLevels::Three;
         site.definition.groupBy1 = ByDescription;
         site.definition.groupBy2 = ByBought;
         site.definition.mainPage.groupList.columns = 0;
         site.definition.secondLevelPages.groupList.columns = 3;
         site.definition.secondLevelPages.groupList.look = look(5, 0, true, false, false, false);
         site.definition.thirdLevelPages.attributes.prologEpilog = false;
         site.definition.body.displayGroupHeader = true;
         site.definition.body.groupHeaderLook = look(1, 0, true, true, true, true);
         site.definition.fields.at(1).total = true;
         for (int level : {0, 1, 2})
             headerAndFooter(site.definition.page(level), graphics, PictureAlignment(level), level != 1);
     }},
};

TEST(HtmlValidity, TheValidatorFindsTheFaultsOfTheOldFragments)
{
    numora::test::TempFolder scratch;
    // These checks test the checker: a heading inside FONT and an IMG without ALT must both be
    // reported. That way, an empty result later really means a valid page.
    EXPECT_TRUE(validationErrors("<FONT COLOR=\"#000000\">\n<H2>\nx\n</H2>\n</FONT>", scratch.file("check.htm"))
                    .contains("does not allow element \"H2\" here"));
    EXPECT_FALSE(validationErrors("<IMG SRC=\"a.gif\">", scratch.file("check.htm")).isEmpty());
}

TEST(HtmlValidity, EveryPageValidatesAndEveryReferenceIsInTheFolder)
{
    // Each setting gets a fresh site, so files from one run cannot satisfy the references of
    // another.
    for (const Setting &setting : kSettings) {
        HtmlSite site;
        // Pictures and templates go into the output folder beside the report folder "site", not
        // inside it. A page that still refers to a source file there therefore shows up as
        // dangling.
        const QString graphics = site.output.path();
        writePicture(graphics + "/paper.png", "PNG");
        writePicture(graphics + "/menu.jpg", "JPG");
        writePicture(graphics + "/button.png", "PNG");
        writePicture(graphics + "/logo.bmp", "BMP");
        writeText(graphics + "/footer.html", "<P>Made by hand</P>\n");
        writeText(graphics + "/frame.htm",
                  kDoctype.toUtf8() + "\n<!-- BRENLOW:A -->\n<!-- BRENLOW:H -->\n<DIV>\n<!-- BRENLOW:B -->\n</DIV>\n"
                                      "<!-- BRENLOW:F -->\n");
        writeText(graphics + "/own.htm",
                  "<!-- Coins of Rome -->\n<!-- BRENLOW:A -->\n<P>Our coins</P>\n<!-- BRENLOW:B -->\n"
                  "<!-- BRENLOW:F -->\n");
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        // The records cover text that needs escaping, a repeated group value, an empty
        // description, a note with a blank line, and a description that looks like a web address.
        site.add({Coin("Alpha & <Omega>", 1.5, "2001-02-03", "note\n\nwith \"blank\" line"), Coin("Alpha & <Omega>", 2),
                  Coin("", 3, "2001-02-03"), Coin("www.coins.example", 1234.25, "2004-05-06")});
        site.addPicture(Coin("Zeta", 9, "2004-05-06"), picture);
        site.select(HtmlSite::fieldNames());
        setting.arrange(site, graphics);
        const HtmlReportResult result = site.generate();
        // On failure, the prompt's messages are printed to show why the generator refused.
        ASSERT_TRUE(result.generated) << setting.name << ": " << site.prompt.texts().join(" | ").toStdString();
        const QStringList files = site.files();
        // The count of pages the run reports must match the .htm files found in the folder.
        EXPECT_EQ(result.pages, files.filter(".htm").size()) << setting.name;
        for (const QString &name : files) {
            if (!name.endsWith(".htm"))
                continue;
            const QString page = site.page(name);
            EXPECT_EQ(validationErrors(page, site.output.file("check.htm")), QString())
                << setting.name << " " << name.toStdString();
            // Records link to what their target field holds when it is an address.
            const QStringList recordLinks{"http://www.coins.example"};
            const QStringList dangling = danglingReferences(page, files + recordLinks);
            EXPECT_TRUE(dangling.isEmpty()) << setting.name << " " << name.toStdString() << ": "
                                            << dangling.join(", ").toStdString();
        }
    }
}

} // namespace
} // namespace numora::html
