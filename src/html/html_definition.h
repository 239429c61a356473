#pragma once
// An HTML report definition (THtmlData): everything the HTML report wizard needs to turn
// the records of the open database into a set of web pages. The wizard edits one current
// definition, kept in html1.dat of the settings folder; named copies are the HTML
// templates (htmls1.dat, see html_templates.h). Plain values throughout: a copy is a deep
// copy, and a default-constructed definition has every default.
//
// Stored as the file signature (the short text "@x9*3^" and a version byte 1), then name,
// report folder, the picture and level options as bytes, the record body block, the three
// page definitions, the selected fields, the link fields, their targets and the
// description lines. A reader keeps every member read before damage.

#include "html/field_definition.h"
#include "html/page_definition.h"
#include "html/record_body.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace numora {
class ValueReader;
class ValueWriter;
} // namespace numora

namespace numora::html {

inline constexpr char kCurrentHtmlFile[] = "html1.dat";
inline constexpr char kHtmlTemplatesFile[] = "htmls1.dat";
// Under the settings folder, where reports go until the user picks a folder.
inline constexpr char kDefaultReportFolderName[] = "html";

enum class ImageFormat : quint8 { Gif = 0, Jpeg = 1 };
enum class ReportLevels : quint8 { One = 0, Two = 1, Three = 2 };

// What html1.dat and htmls1.dat start with.
struct HtmlFileSignature {
    static void write(ValueWriter &writer);
    // True when the signature is there; the version byte after it is read and ignored.
    static bool read(ValueReader &reader);
};

// A field whose value becomes the link target of another field's value ("Use As a URL
// Link:" and "Target for URL Link:"). Stored as two lists paired by position.
struct LinkPair {
    QString field;
    QString target;

    friend bool operator==(const LinkPair &, const LinkPair &) = default;
};

// A file-name letter of a stored definition ("Start ... Names With (a..z):") as the
// start of a generated file name: the letter, or nothing for 0 and for any byte that is
// not a letter a to z in either case, so a damaged or hand-made definition can never put
// a separator or a dot into a file name.
QString nameLetter(quint8 stored);

struct HtmlReportDefinition {
    QString name;         // template name
    QString reportFolder; // "Generate HTML Report in this directory:"
    ImageFormat imageFormat = ImageFormat::Gif;
    bool generateImageFiles = true; // stored inverted: 1 "Do Not Generate Image Files"
    quint8 imageLetter = 'a';       // "Start Image Names With (a..z):"; 0 none
    ReportLevels levels = ReportLevels::One;
    // Positions in the group-by choice list (group_choices.h), 0 "NONE". Positions, not
    // names, as the stored files have them; a position past today's list means "NONE".
    quint8 groupBy1 = 0;
    quint8 groupBy2 = 0;
    quint8 secondLevelLetter = 'a'; // "Start File Names With (a..z):"; 0 none
    quint8 thirdLevelLetter = 'b';
    RecordBodySettings body;
    PageDefinition mainPage;
    PageDefinition secondLevelPages;
    PageDefinition thirdLevelPages;
    FieldDefinitionList fields;
    std::vector<LinkPair> links;
    QStringList description; // the template's description lines

    // 0 the main page, 1 and 2 the lower levels.
    const PageDefinition &page(int level) const;
    PageDefinition &page(int level);
    // The level whose pages hold the records (the others hold group lists).
    int recordLevel() const { return int(levels); }

    // Drops every selected field and every link pair naming a field that is not in
    // `fieldNames`; when anything was dropped grouping is reset to "NONE", as positions
    // in the choice list may have moved with the names. True when anything was dropped.
    bool dropVanishedFields(const QStringList &fieldNames);
    // An empty report folder becomes "html" in `settingsFolder`.
    void useDefaultFolderIfEmpty(const QString &settingsFolder);

    void write(ValueWriter &writer) const;
    // Reads into this definition, member by member; throws StreamError at damage.
    void read(ValueReader &reader);

    // html1.dat in `settingsFolder`. True when the file was there with its signature and
    // read whole; a missing, foreign or damaged file leaves the definition as far as it
    // was read, and nothing is reported.
    bool loadCurrent(const QString &settingsFolder);
    [[nodiscard]] bool saveCurrent(const QString &settingsFolder) const;

    friend bool operator==(const HtmlReportDefinition &, const HtmlReportDefinition &) = default;
};

} // namespace numora::html
