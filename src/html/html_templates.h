#pragma once
// The HTML templates (THtmlList, htmls1.dat) and what the template window ("Load
// Template", "Save Template", THtmlDlg) does with them. The window works on the list as it
// was when it opened; only "&OK" writes it back, so deletions before "&Cancel" are lost
// on purpose.

#include "core/definition_list.h"
#include "core/prompt.h"
#include "html/html_definition.h"

#include <QString>
#include <QStringList>

namespace numora::html {

inline constexpr char kEnterTemplateNameMessage[] = "You must enter Template Name!";
inline constexpr char kReplaceTemplateMessage[] = "Template already exists! Do you want to Replace it?";
inline constexpr char kDeleteTemplateMessage[] = "Are you sure you want to Delete selected Template?";

using HtmlTemplateList = DefinitionList<HtmlReportDefinition, kHtmlTemplatesFile, HtmlFileSignature>;

class HtmlTemplateSession {
public:
    // Reads htmls1.dat of `settingsFolder`.
    explicit HtmlTemplateSession(const QString &settingsFolder);

    const HtmlTemplateList &templates() const { return templates_; }

    // Load mode, "&OK": the template at `position` replaces `current`, without its
    // description lines. False when no template is there.
    bool loadInto(int position, HtmlReportDefinition &current) const;
    // Save mode, "&OK": appends a copy of `current` named `name` with `description`. An
    // empty name is refused, and a template of the same name in any letter case is
    // replaced only after the user agrees; the copy then comes last. False when the window
    // stays open.
    bool saveAs(const QString &name, const QStringList &description,
                const HtmlReportDefinition &current, Prompt &prompt);
    // "&Delete", after the user agrees; true when removed.
    bool remove(int position, Prompt &prompt);
    // Closing with "&OK": writes the list back.
    [[nodiscard]] bool commit() const;

private:
    QString settingsFolder_;
    HtmlTemplateList templates_;
};

// The lines of "View Template Details" for `definition`.
QStringList templateDetails(const HtmlReportDefinition &definition);

} // namespace numora::html
