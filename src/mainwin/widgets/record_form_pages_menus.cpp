// The record form's popups: the field menu with its font, colour, date format, list and
// paste items, and the label menu with its text, colour and template items.

#include "mainwin/widgets/record_form_pages.h"

#include "core/prompt.h"
#include "editors/paste_fitting.h"
#include "editors/widgets/date_edit.h"
#include "mainwin/field_fonts.h"
#include "mainwin/field_kinds.h"
#include "mainwin/field_label_rules.h"
#include "mainwin/template_saving.h"
#include "mainwin/widgets/field_menus.h"
#include "settings/startup_settings.h"
#include "settings/template_list.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QValidator>

namespace numora::mainwin {

namespace {

// Where the label popup opens, in the label's own coordinates: popUpLabelMenu maps it to global,
// so the menu appears just inside the label's top-left corner rather than where it was clicked.
constexpr QPoint kLabelMenuOffset{10, 10};

} // namespace

// Field menus

std::unique_ptr<QMenu> RecordFormPages::createFieldMenu(int position)
{
    if (position < 0 || position >= fieldCount())
        return nullptr;
    const FormField &target = field(position);
    // The field's kind picks the menu: Memo gives the multi-line menu and the memo font, Lookup
    // adds the list and auto-fill items, and every other kind gets the one-line menu.
    const bool multiLine = target.kind == ControlKind::Memo;
    const bool lookup = target.kind == ControlKind::Lookup;
    FieldMenuActions actions;
    actions.font = [this, multiLine] { editFont(multiLine); };
    // The colour item is filled in only when an editColours hook is set; it then opens the colour
    // group of the field's kind.
    if (editColours)
        actions.colour = [this, group = fieldTraits(target.kind).colourGroup] { runColourGroup(group); };
    actions.help = [this, context = fieldTraits(target.kind).helpContext] { emit helpRequested(context); };
    if (lookup) {
        actions.editList = [this, position] { openEditLists(position); };
        // Flips the shared database option in place and writes nothing to disk; autoFillOn below
        // records the state as it was when the menu was built.
        actions.toggleAutoFill = [this] {
            bool &autoFill = context_.settings.databaseOptions.autoFill;
            autoFill = !autoFill;
        };
        actions.autoFillOn = context_.settings.databaseOptions.autoFill;
    }
    // Paste is offered only when the control's menu target is a QLineEdit; the lambda keeps a raw
    // pointer to it, so the edit must outlive the menu.
    if (auto *edit = qobject_cast<QLineEdit *>(menuTarget(target.control)))
        actions.paste = [this, edit] { pasteWhatFits(*edit); };
    const FieldMenuKind kind = multiLine ? FieldMenuKind::MultiLine
                               : lookup  ? FieldMenuKind::Lookup
                                         : FieldMenuKind::OneLine;
    return mainwin::createFieldMenu(target.control, kind, actions);
}

// Memo fields share one font setting and all other fields another. No chooseFont hook, or a
// cancelled choice, leaves everything as it was; otherwise the setting is replaced before the
// fields' fonts are applied and fontsChanged is emitted.
void RecordFormPages::editFont(bool multiLine)
{
    settings::DatabaseOptions &options = context_.settings.databaseOptions;
    settings::FontSetting &setting = multiLine ? options.memoEditFont : options.lineEditFont;
    const auto chosen = chooseFont ? chooseFont(toQFont(setting)) : std::nullopt;
    if (!chosen)
        return;
    setting = toFontSetting(*chosen);
    applyFieldFonts();
    emit fontsChanged();
}

void RecordFormPages::runColourGroup(ColourGroup group)
{
    // A missing hook, or one that returns false, leaves the colours as they are and emits nothing.
    if (!editColours || !editColours(group))
        return;
    applyColours();
    emit coloursChanged();
}

void RecordFormPages::changeDateFormat(editors::TDateEdit *edit, int format)
{
    // The format list is kept in the order of dateControls_, so an edit that is not among them has
    // no format to change.
    const qsizetype index = dateControls_.indexOf(edit);
    if (index < 0)
        return;
    settings::DateFormatList &formats = context_.settings.dateFormats;
    // Worked case: three date controls and a saved list of one. complete is filled for three,
    // entry 0 is copied across, entries 1 and 2 keep what fillIfEmpty gave them, and index may
    // then be up to 2.
    if (formats.formats().size() <= index) {
        // A date.dat written for fewer date fields: the missing ones start from the
        // first format, the known ones keep theirs.
        settings::DateFormatList complete;
        complete.fillIfEmpty(int(dateControls_.size()));
        for (qsizetype i = 0; i < formats.formats().size() && i < dateControls_.size(); ++i)
            complete.setFormat(int(i), formats.formats()[i]);
        formats = complete;
    }
    // The new format is stored, shown in the edit, saved to the settings folder with any problem
    // reported through the prompt, and a list refresh is requested.
    formats.setFormat(int(index), settings::dateFormatFromCode(format));
    edit->setDateFormat(formats.formats()[index]);
    formats.save(context_.settings.folders.settingsFolder, context_.prompt);
    emit listRefreshRequested();
}

void RecordFormPages::openEditLists(int position)
{
    // The edit-list hook counts lookup fields only, so the ordinal is how many Lookup fields come
    // before this position: kinds Lookup, Text, Lookup, Lookup at position 3 give ordinal 2.
    int ordinal = 0;
    for (int p = 0; p < position; ++p)
        if (field(p).kind == ControlKind::Lookup)
            ++ordinal;
    if (editLists)
        editLists(ordinal);
    reloadLookupLists();
}

void RecordFormPages::pasteWhatFits(QLineEdit &edit)
{
    const QString pasted = QGuiApplication::clipboard()->text();
    if (edit.isReadOnly() || !edit.isEnabled() || pasted.isEmpty())
        return;
    const QValidator *validator = edit.validator();
    // With a selection, the pasted text goes in at the selection's start and the selection's
    // length counts as removed, matching QLineEdit::insert, which replaces the selection.
    const int at = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    const int removed = edit.hasSelectedText() ? int(edit.selectedText().size()) : 0;
    const QString part = editors::fittingPart(edit.text(), at, removed, pasted, [validator](QString candidate) {
        // A candidate is refused only when the validator calls it Invalid, so Intermediate text
        // still counts; with no validator every candidate is accepted.
        int position = 0;
        return !validator || validator->validate(candidate, position) != QValidator::Invalid;
    });
    edit.insert(part);
    // The user hears of any cut: 12 characters pasted with 8 kept reports 4 of its 12 left out.
    if (part.size() < pasted.size())
        context_.prompt.inform(QStringLiteral("The pasted text does not fit the field: %1 of its %2 characters "
                                              "were left out.")
                                   .arg(pasted.size() - part.size())
                                   .arg(pasted.size()),
                               MessageKind::Information);
}

// Label menu

std::unique_ptr<QMenu> RecordFormPages::createLabelMenu(int fieldNumber)
{
    // The menu belongs to the caller. fieldNumber is one-based, as changeLabelText subtracts one
    // from it, and the colour item is disabled when no editColours hook is set.
    auto menu = std::make_unique<QMenu>();
    menu->addAction(QStringLiteral("&Text..."), this, [this, fieldNumber] { changeLabelText(fieldNumber); });
    menu->addAction(QStringLiteral("&Color..."), this, &RecordFormPages::editLabelColours)
        ->setEnabled(editColours != nullptr);
    menu->addAction(QStringLiteral("&Load From Template..."), this, &RecordFormPages::loadLabelsFromTemplate);
    menu->addAction(QStringLiteral("&Save As Template..."), this, &RecordFormPages::saveLabelsAsTemplate);
    return menu;
}

void RecordFormPages::popUpLabelMenu(QLabel *label)
{
    auto menu = createLabelMenu(label->property("Tag").toInt());
    menu->exec(label->mapToGlobal(kLabelMenuOffset));
}

void RecordFormPages::changeLabelText(int fieldNumber)
{
    QLabel *label = fieldLabel(fieldNumber - 1);
    if (!label || !askText)
        return;
    settings::FieldNameList &fieldNames = context_.settings.fieldNames;
    QStringList names = fieldNames.names();
    const auto text = askText(QStringLiteral("Change Label Text"), QStringLiteral("Enter New Text:"), label->text());
    if (!text)
        return;
    if (const LabelCheck check = checkLabelText(*text, names); check != LabelCheck::Accepted) {
        context_.prompt.inform(labelRefusalMessage(check), MessageKind::Error);
        return;
    }
    // The name list may be shorter than the fields, so empty names pad it until the index exists:
    // five names and field 8 append three empties and then set index 7.
    while (names.size() < fieldNumber)
        names << QString();
    names[fieldNumber - 1] = *text;
    fieldNames.setNames(names);
    // The labels are shown first and then stored, so a user whose labels.dat is read-only still
    // sees the new text.
    applyLabels();
    storeLabels();
    emit labelsChanged();
}

void RecordFormPages::editLabelColours() { runColourGroup(ColourGroup::Labels); }

void RecordFormPages::loadLabelsFromTemplate()
{
    settings::LabelTemplateList &templates = context_.labelTemplates;
    QStringList names;
    for (int i = 0; i < templates.count(); ++i)
        names << templates.item(i).name;
    const auto chosen = chooseLabelTemplate ? chooseLabelTemplate(names) : std::nullopt;
    if (!chosen || chosen->isEmpty())
        return;
    const QString &folder = context_.settings.folders.settingsFolder;
    templates.setSettingsFolder(folder);
    const bool loaded = templates.load(*chosen);
    // A failed load has read labels.dat again: the labels show that.
    applyLabels();
    if (loaded)
        storeLabels();
    else
        context_.prompt.inform(QStringLiteral("Error Loading Template."), MessageKind::Error);
    emit labelsChanged();
}

// labels.dat belongs to every user of the database: a user who may only read it sees
// his labels for this run and leaves the file as he found it.
void RecordFormPages::storeLabels()
{
    // Whether the file is read-only is taken from the label template list, not from the field name
    // list.
    if (!context_.labelTemplates.readOnly())
        context_.settings.fieldNames.saveLabels(context_.settings.folders.settingsFolder, context_.prompt);
}

void RecordFormPages::saveLabelsAsTemplate()
{
    const auto name = askText ? askText(QStringLiteral("Save Labels As Template"), QStringLiteral("Template Name:"), {})
                              : std::nullopt;
    if (!name || name->isEmpty())
        return;
    settings::LabelTemplateList &templates = context_.labelTemplates;
    const QString &folder = context_.settings.folders.settingsFolder;
    templates.setSettingsFolder(folder);
    (void)saveAsTemplate(templates, *name, context_.prompt); // the user was told
}

} // namespace numora::mainwin
