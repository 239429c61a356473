// What the record form shows: the found field's mark, the labels, date formats, fonts
// and colours from the settings, the lookup lists, and the order of its pages.

#include "mainwin/widgets/record_form_pages.h"

#include "database/database_manager.h"
#include "editors/date_edit_text.h"
#include "editors/widgets/currency_edit.h"
#include "editors/widgets/date_edit.h"
#include "editors/widgets/lookup.h"
#include "mainwin/field_fonts.h"
#include "mainwin/field_kinds.h"
#include "mainwin/found_field_colours.h"
#include "mainwin/page_order.h"
#include "search/search_text.h"
#include "settings/colour_scheme.h"
#include "settings/startup_settings.h"
#include "store/table.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTabBar>

#include <map>

namespace numora::mainwin {

namespace {

void paintTextAndBase(QWidget *widget, const QColor &text, const QColor &base)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, base);
    widget->setPalette(palette);
}

void paintControl(const FormField &field, const QColor &text, const QColor &background)
{
    if (field.kind == ControlKind::Picture)
        return;
    if (auto *edit = qobject_cast<editors::TMyBtnEdit *>(field.control))
        edit->setNormalColours(text, background);
    else
        paintTextAndBase(field.control, text, background);
}

} // namespace

// Showing fields

QWidget *RecordFormPages::showField(int position)
{
    if (position < 0 || position >= fieldCount())
        return nullptr;
    setCurrentWidget(tabOf(field(position).page));
    return field(position).control;
}

void RecordFormPages::highlightFoundField(int position, const QString &foundText)
{
    if (!editable_ || position < 0 || position >= fieldCount())
        return;
    if (highlighted_)
        if (const int previous = positionOf(highlighted_); previous >= 0)
            applyFieldColours(field(previous));
    const FormField &found = field(position);
    showField(position);
    found.control->setFocus(Qt::OtherFocusReason);
    // A currency edit draws its text in its colours for positive and negative values; the
    // mark keeps them where they read on it. Unmarking gives every colour back.
    auto *currency = qobject_cast<editors::TCurrencyEdit *>(found.control);
    const FoundFieldColours marked =
        foundFieldColours(fieldTraits(found.kind).style, currency ? currency->plusColour() : QColor(),
                          currency ? currency->negColour() : QColor());
    if (currency) {
        currency->setPlusColour(marked.text);
        currency->setNegColour(marked.negativeText);
    }
    paintControl(found, marked.text, marked.background);
    highlighted_ = found.control;
    if (auto *memo = qobject_cast<QPlainTextEdit *>(found.control); memo && !foundText.isEmpty())
        selectFoundText(*memo, foundText);
}

// The search compares a to z without case and every other letter as it is; the selection
// follows the same rule, so it marks the occurrence the search found.
void RecordFormPages::selectFoundText(QPlainTextEdit &memo, const QString &foundText)
{
    const qsizetype at = search::upperAscii(memo.toPlainText()).indexOf(search::upperAscii(foundText));
    if (at < 0)
        return;
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(int(at));
    cursor.setPosition(int(at + foundText.size()), QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
}

// Applying settings

void RecordFormPages::attachDatabase()
{
    if (const store::Table &records = context_.database.recordTable(); records.isOpen())
        for (const FormField &field : fields_)
            field.limitToColumn(records.fields());
    const editors::LookupEnvironment environment{
        context_.database.location.folder, context_.database.programFolder, &context_.prompt,
        [this] { return context_.settings.databaseOptions.autoFill; }, context_.database.readOnlyForUser};
    // Lookups on one list are twins: what one learns, the other offers at once.
    std::map<QString, editors::TLookup *> firstOnList;
    for (const FormField &field : fields_) {
        auto *lookup = qobject_cast<editors::TLookup *>(field.control);
        if (!lookup)
            continue;
        const QString source = lookup->source().toLower();
        if (const auto twin = firstOnList.find(source); twin != firstOnList.end()) {
            lookup->setTwin(twin->second);
            twin->second->setTwin(lookup);
        } else {
            firstOnList.emplace(source, lookup);
        }
        lookup->attach(environment);
    }
}

void RecordFormPages::applyLabels()
{
    const QStringList &names = context_.settings.fieldNames.names();
    for (size_t p = 0; p < labels_.size() && p < size_t(names.size()); ++p) {
        if (!labels_[p])
            continue;
        labels_[p]->setText(names[qsizetype(p)]);
        labels_[p]->adjustSize();
        nameByLabel(labels_[p]);
    }
    fit();
}

void RecordFormPages::applyDateFormats()
{
    const QList<settings::DateFormat> &formats = context_.settings.dateFormats.formats();
    for (qsizetype i = 0; i < dateControls_.size(); ++i)
        dateControls_[i]->setDateFormat(i < formats.size() ? formats[i] : settings::DateFormat::MonthDayYear);
    fit();
}

QString RecordFormPages::dateText(int column, const QDate &date) const
{
    const QList<settings::DateFormat> &formats = context_.settings.dateFormats.formats();
    for (qsizetype i = 0; i < dateControls_.size(); ++i) {
        if (fields_.at(size_t(positionOf(dateControls_[i]))).column() != column)
            continue;
        const QString system = QLocale().dateFormat(QLocale::ShortFormat);
        editors::DateEditText text(
            editors::patternOf(i < formats.size() ? formats[i] : settings::DateFormat::MonthDayYear),
            editors::separatorFromSystemFormat(system));
        text.setDate(date);
        return text.isEmpty() ? QString() : text.text();
    }
    return QLocale().toString(date, QLocale::ShortFormat);
}

void RecordFormPages::applyFieldFonts()
{
    const settings::DatabaseOptions &options = context_.settings.databaseOptions;
    const QFont oneLine = toQFont(options.lineEditFont);
    const QFont multiLine = toQFont(options.memoEditFont);
    for (const FormField &field : fields_)
        if (field.kind != ControlKind::Picture)
            field.control->setFont(field.kind == ControlKind::Memo ? multiLine : oneLine);
    fit();
}

void RecordFormPages::applyColours()
{
    for (const FormField &field : fields_)
        applyFieldColours(field);
    const settings::ColourScheme &scheme = context_.colours;
    for (QLabel *label : labels_) {
        if (!label)
            continue;
        QPalette palette = label->palette();
        const QColor background =
            scheme.colour(settings::SchemeElement::FormLabelsBackground).toQColor(palette);
        palette.setColor(QPalette::WindowText,
                         settings::readableShadeOn(
                             scheme.colour(settings::SchemeElement::FormLabelsText).toQColor(palette),
                             background));
        palette.setColor(QPalette::Window, background);
        label->setPalette(palette);
    }
}

void RecordFormPages::applyFieldColours(const FormField &field)
{
    const settings::ColourScheme &scheme = context_.colours;
    const settings::FieldStyle style = fieldTraits(field.kind).style;
    // System colours come from the style's palette: the control's own has been painted
    // over, and its grey text would be the scheme's text colour by now.
    const QPalette palette = QApplication::palette(field.control);
    const auto colours = [&](bool negative, bool editable) {
        const settings::ColourPair pair = settings::fieldColours(scheme, style, negative, editable);
        const QColor background = pair.background.toQColor(palette);
        return std::pair{settings::readableShadeOn(pair.text.toQColor(palette), background), background};
    };
    const auto [text, background] = colours(false, true);
    const auto [readOnlyText, readOnlyBackground] = colours(false, false);
    if (auto *currency = qobject_cast<editors::TCurrencyEdit *>(field.control)) {
        currency->setPlusColour(text);
        currency->setNegColour(colours(true, true).first);
    }
    if (auto *edit = qobject_cast<editors::TMyBtnEdit *>(field.control)) {
        edit->setNormalColours(text, background);
        edit->setReadOnlyColours(readOnlyText, readOnlyBackground);
    } else if (editable_) {
        paintControl(field, text, background);
    } else {
        paintControl(field, readOnlyText, readOnlyBackground);
    }
}

void RecordFormPages::reloadLookupLists()
{
    for (const FormField &field : fields_)
        if (auto *lookup = qobject_cast<editors::TLookup *>(field.control))
            lookup->reloadItems();
}

const database::LookupList *RecordFormPages::lookupData(int position) const
{
    if (position < 0 || position >= fieldCount())
        return nullptr;
    const auto *lookup = qobject_cast<const editors::TLookup *>(field(position).control);
    return lookup ? lookup->list() : nullptr;
}

QString RecordFormPages::lookupSource(int position) const
{
    if (position < 0 || position >= fieldCount())
        return {};
    const auto *lookup = qobject_cast<const editors::TLookup *>(field(position).control);
    return lookup ? lookup->source() : QString();
}

// Page order

void RecordFormPages::readPageOrder()
{
    const auto line = mainwin::readPageOrder(context_.settings.folders.settingsFolder,
                                             context_.database.location.tableFileName);
    if (line) {
        QStringList captions;
        for (int i = 0; i < count(); ++i)
            captions << tabText(i);
        const QStringList ordered = orderedPageCaptions(captions, *line);
        for (int i = 0; i < ordered.size(); ++i)
            for (int from = i; from < count(); ++from)
                if (tabText(from) == ordered[i]) {
                    tabBar()->moveTab(from, i);
                    break;
                }
    }
    setCurrentIndex(0);
}

bool RecordFormPages::writePageOrder() const
{
    QStringList captions;
    for (int i = 0; i < count(); ++i)
        captions << tabText(i);
    return mainwin::writePageOrder(context_.settings.folders.settingsFolder, context_.database.location.tableFileName,
                                   pageOrderLine(captions));
}

} // namespace numora::mainwin
