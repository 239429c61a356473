#pragma once
// What the colour windows do to the run's scheme, kept free of widgets so tests reach it:
// the element groups the "Set Colors" window edits, the scheme as a window found it (to
// say whether it changed and to put it back), and saving and taking colour templates.
// The Set Colors window, the Load Color Template window and the Options window's Colors
// page use it.

#include "settings/colour_scheme.h"

#include <QString>

#include <optional>
#include <vector>

namespace numora {
class Prompt;
}

namespace numora::settings {

// The groups of elements the "Set Colors" window edits, one per command that opens it.
enum class ColourGroup { RecordButtons, SingleLineFields, MultiLineFields, CurrencyFields, Labels };

struct ColourChoice {
    QString caption;
    SchemeElement element;
};

struct ColourGroupChoices {
    QString caption;
    std::vector<ColourChoice> choices; // the first is preselected
};

const ColourGroupChoices &colourGroupChoices(ColourGroup group);

// The indexes a window found when it opened.
class SchemeSnapshot {
public:
    explicit SchemeSnapshot(ColourScheme &scheme) : scheme_(scheme), found_(scheme.indexes()) {}

    bool changed() const { return scheme_.indexes() != found_; }
    // Only the group's elements count: another element can differ only through a
    // window that re-applies the scheme itself.
    bool changed(const ColourGroupChoices &group) const;
    void restore() { scheme_.setIndexes(found_); }

private:
    ColourScheme &scheme_;
    SchemeIndexes found_;
};

inline const QString kDuplicateColourTemplate = QStringLiteral("Duplicate name - template not saved!");

// Adds the scheme's indexes as template `name` to color_t.tml in `settingsFolder` and
// writes the file. An empty name does nothing; a taken name is refused with
// "Duplicate name - template not saved!" and leaves the file untouched. Every failure
// has been shown through `prompt`, so the caller has nothing left to report.
void saveSchemeAsTemplate(const ColourScheme &scheme, const QString &name, const QString &settingsFolder,
                          Prompt &prompt);

// The template at `chosen`, if any, becomes the scheme; nothing is written.
void chooseColourTemplate(const ColourTemplateList &templates, std::optional<int> chosen, ColourScheme &scheme);

// What the Load Color Template window closed with OK: `templates` (after its deletions)
// replaces color_t.tml, and the template at `chosen`, if any, becomes the scheme. With
// nothing chosen the scheme stays as it is. A file that cannot be written is reported
// through `prompt`; the scheme has been taken all the same.
void takeColourTemplate(const ColourTemplateList &templates, std::optional<int> chosen, ColourScheme &scheme,
                        const QString &settingsFolder, Prompt &prompt);

// Writes color.lst into the database folder; a failure is shown through `prompt`.
void saveSchemeFile(const ColourScheme &scheme, const QString &databaseFolder, Prompt &prompt);

} // namespace numora::settings
