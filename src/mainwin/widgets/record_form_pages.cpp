#include "mainwin/widgets/record_form_pages.h"

#include "mainwin/found_field_colours.h"

#include "editors/widgets/currency_edit.h"
#include "editors/widgets/date_edit.h"
#include "editors/date_edit_text.h"
#include "editors/paste_fitting.h"
#include "editors/widgets/edit_lists_window.h"
#include "editors/widgets/lookup.h"
#include "editors/widgets/multi_img_control.h"
#include "editors/widgets/multi_media_edit.h"
#include "mainwin/field_fonts.h"
#include "mainwin/field_label_rules.h"
#include "search/search_text.h"
#include "mainwin/widgets/field_menus.h"
#include "mainwin/field_kinds.h"
#include "mainwin/form_fit.h"
#include "mainwin/form_plan.h"
#include "mainwin/form_stretch.h"
#include "mainwin/page_order.h"
#include "mainwin/record_templates.h"
#include "mainwin/template_saving.h"
#include "core/help_topics.h"
#include "editors/currency_value.h"
#include "platform/line_edit_text.h"
#include "core/prompt.h"
#include "platform/help_key.h"
#include "settings/colour_scheme.h"
#include "settings/startup_settings.h"
#include "settings/template_list.h"
#include "database/database_manager.h"
#include "database/list_editor.h"
#include "database/record_schema.h"
#include "store/store_error.h"
#include "store/table.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QValidator>

#include <algorithm>
#include <map>

namespace numora::mainwin {

namespace {

const QString kLabelHint = QStringLiteral("Click to Display Popup Menu");
constexpr int kLabelPixelSize = 11;
constexpr QPoint kLabelMenuOffset{10, 10};

QFont labelFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kLabelPixelSize);
    return font;
}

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

// The widget the user right-clicks: a lookup's edit part rather than the combo box.
QWidget *menuTarget(QWidget *control)
{
    if (QLineEdit *edit = FormField::lineEditOf(control))
        return edit;
    return control;
}

} // namespace

struct RecordFormPages::Page {
    QScrollArea *scroll = nullptr; // the tab: the panel scrolls when its fields do not fit
    QWidget *panel = nullptr;
    int layoutPage = 0;
    int fieldCount = 0;
};

RecordFormPages::RecordFormPages(const RecordFormContext &context, const FormLayout &layout, QWidget *parent)
    : QTabWidget(parent), context_(context), designPageSize_(layout.designPageSize)
{
    askText = [this](const QString &caption, const QString &label, const QString &text) -> std::optional<QString> {
        bool ok = false;
        const QString answer = QInputDialog::getText(this, caption, label, QLineEdit::Normal, text, &ok);
        return ok ? std::optional<QString>(answer) : std::nullopt;
    };
    chooseLabelTemplate = [this](const QStringList &names) -> std::optional<QString> {
        bool ok = false;
        const QString name = QInputDialog::getItem(this, QStringLiteral("Load Labels From Template"),
                                                   QStringLiteral("Templates:"), names, 0, false, &ok);
        return ok && !name.isEmpty() ? std::optional<QString>(name) : std::nullopt;
    };
    chooseFont = [this](const QFont &font) -> std::optional<QFont> {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, this);
        return ok ? std::optional<QFont>(chosen) : std::nullopt;
    };
    editLists = [this](int index) {
        QStringList sources;
        for (const FormField &field : fields_) {
            while (sources.size() < field.number)
                sources << QString();
            sources[field.number - 1] = lookupSource(positionOf(field.control));
        }
        database::DatabaseManager &database = context_.database;
        editors::EditListsWindow window(context_.prompt, context_.progress, database.location.folder,
                                        database.location.tableFileName,
                                        database::listChoices(context_.settings.fieldNames.names(), sources), this);
        window.chooseList(index);
        window.exec();
    };

    tabBar()->setMovable(true); // pages are reordered by dragging their tabs
    buildPages(layout);
    design_ = arrangement();
    applyLabels();
    applyDateFormats();
    applyFieldFonts();
    applyColours();
    // A field the user reaches on a page that scrolls comes into view, however it got
    // the focus: a click, Tab, Find.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        for (const auto &page : pages_)
            if (now && page->panel->isAncestorOf(now))
                page->scroll->ensureWidgetVisible(now);
    });
}

RecordFormPages::~RecordFormPages() = default;

// ---------------------------------------------------------------------------
// Building the pages and the binding lists

void RecordFormPages::buildPages(const FormLayout &layout)
{
    const FormPlan plan = planForm(layout);
    for (const int p : plan.pages) {
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        auto *panel = new QWidget;
        panel->setObjectName(QStringLiteral("Part%1").arg(p + 1));
        panel->setAutoFillBackground(true);
        panel->resize(layout.designPageSize);
        scroll->setWidget(panel);
        scroll->viewport()->installEventFilter(this);
        addTab(scroll, layout.pageCaptions[p]);
        pages_.push_back(std::make_unique<Page>(Page{scroll, panel, p, 0}));
    }
    std::vector<FormField> made;
    for (const FieldLayout &field : plan.fields)
        made.push_back(addField(field));
    for (const int index : plan.dateFields)
        dateControls_ << static_cast<editors::TDateEdit *>(made[size_t(index)].control);
    fields_.resize(made.size());
    for (size_t i = 0; i < made.size(); ++i)
        fields_[size_t(plan.positions[i])] = made[i];
    for (const FormField &field : fields_)
        wireField(field);
}

FormField RecordFormPages::addField(const FieldLayout &layout)
{
    Page *page = nullptr;
    for (const auto &shown : pages_)
        if (shown->layoutPage == layout.page)
            page = shown.get();
    ++page->fieldCount;
    auto *label = new QLabel(layout.label, page->panel);
    label->setObjectName(QStringLiteral("L%1").arg(layout.number));
    label->setProperty("Tag", layout.number);
    label->setFont(labelFont());
    label->setToolTip(kLabelHint);
    label->move(layout.labelAt);
    label->adjustSize();
    label->installEventFilter(this);
    if (int(labels_.size()) < layout.number)
        labels_.resize(size_t(layout.number), nullptr);
    labels_[size_t(layout.number - 1)] = label;

    FormField field;
    field.number = layout.number;
    field.kind = layout.kind;
    field.control = FormField::createControl(layout, page->panel);
    field.label = label;
    field.page = page->panel;
    return field;
}

void RecordFormPages::wireField(const FormField &field)
{
    watchChanges(field);
    const auto *handOff = qobject_cast<const editors::THandOffEdit *>(field.control);
    platform::setHelpContext(*field.control,
                             handOff ? handOff->helpContext() : fieldTraits(field.kind).helpContext);
    switch (field.kind) {
    case ControlKind::Date:
        wireDateField(static_cast<editors::TDateEdit *>(field.control));
        return;
    case ControlKind::Picture:
        static_cast<editors::TDbMultiImgControl *>(field.control)->setPrompt(&context_.prompt);
        return;
    case ControlKind::Attachment:
        static_cast<editors::TMultiMediaEdit *>(field.control)->setSettingsFolder(
            [this] { return context_.settings.folders.settingsFolder; });
        [[fallthrough]];
    case ControlKind::Phone:
    case ControlKind::EMail:
    case ControlKind::Web:
        wireHandOffField(static_cast<editors::THandOffEdit *>(field.control));
        return;
    default:
        break;
    }
    QWidget *target = menuTarget(field.control);
    if (qobject_cast<QLineEdit *>(target))
        target->installEventFilter(this); // its paste key
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    QWidget *control = field.control;
    connect(target, &QWidget::customContextMenuRequested, this, [this, control, target](const QPoint &at) {
        if (auto menu = createFieldMenu(positionOf(control)))
            menu->exec(target->mapToGlobal(at));
    });
}

// Also the program's own changes (loading a record) count: they come with a new record
// shown, which is unsaved anyway.
void RecordFormPages::watchChanges(const FormField &field)
{
    QWidget *control = field.control;
    if (auto *line = qobject_cast<QLineEdit *>(control))
        connect(line, &QLineEdit::textChanged, this, &RecordFormPages::valuesChanged);
    else if (auto *lookup = qobject_cast<QComboBox *>(control))
        connect(lookup, &QComboBox::editTextChanged, this, &RecordFormPages::valuesChanged);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        connect(memo, &QPlainTextEdit::textChanged, this, &RecordFormPages::valuesChanged);
    else if (auto *picture = qobject_cast<editors::TMultiImgControl *>(control))
        connect(picture, &editors::TMultiImgControl::pictureChanged, this, &RecordFormPages::valuesChanged);
}

void RecordFormPages::wireDateField(editors::TDateEdit *edit)
{
    edit->setHelpContext(help::FieldEditing);
    edit->setPrompt(&context_.prompt);
    connect(edit, &editors::TDateEdit::OnSetFont, this, [this] { editFont(false); });
    connect(edit, &editors::TDateEdit::OnSetColor, this, [this] { runColourGroup(ColourGroup::SingleLineFields); });
    connect(edit, &editors::TDateEdit::OnSetFormat, this,
            [this, edit](settings::DateFormat format) { changeDateFormat(edit, int(format)); });
    connect(edit, &editors::TDateEdit::helpRequested, this, &RecordFormPages::helpRequested);
}

// The address and attachment fields bring their own menus and help pages; their font
// and colour items change what every one-line field shows, as the date field's do.
void RecordFormPages::wireHandOffField(editors::THandOffEdit *edit)
{
    edit->setPrompt(&context_.prompt);
    connect(edit, &editors::THandOffEdit::OnSetFont, this, [this] { editFont(false); });
    connect(edit, &editors::THandOffEdit::OnSetColor, this, [this] { runColourGroup(ColourGroup::SingleLineFields); });
    connect(edit, &editors::THandOffEdit::helpRequested, this, &RecordFormPages::helpRequested);
}

QLabel *RecordFormPages::fieldLabel(int position) const
{
    return position >= 0 && position < int(labels_.size()) ? labels_[size_t(position)] : nullptr;
}

int RecordFormPages::fieldCountOnPage(int layoutPage) const
{
    for (const auto &page : pages_)
        if (page->layoutPage == layoutPage)
            return page->fieldCount;
    return 0;
}

int RecordFormPages::positionOf(const QWidget *control) const
{
    for (size_t p = 0; p < fields_.size(); ++p)
        if (fields_[p].control == control)
            return int(p);
    return -1;
}

// ---------------------------------------------------------------------------
// Moving values

// A damaged field is reported once and left empty; the other fields are still loaded, so
// that no field keeps the previous record's value and writes it into this one.
bool RecordFormPages::loadFrom(const store::Table &table)
{
    highlighted_ = nullptr;
    applyColours();
    bool whole = true;
    for (const FormField &field : fields_) {
        const auto damaged = [&] {
            field.clearValue();
            if (whole)
                reportDamagedRecord(table);
            whole = false;
        };
        try {
            field.loadValue(table);
        } catch (const store::EngineError &) {
            damaged();
        } catch (const store::DatabaseError &) {
            damaged();
        }
        // Painting goes on during a long load; the user's input waits until it is done.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return whole;
}

bool RecordFormPages::loadTemplate(const store::Table &table, QDate today)
{
    const bool whole = loadFrom(table);
    for (const FormField &field : fields_) {
        if (field.kind == ControlKind::Date && table.fields()[size_t(field.column())].type == store::FieldType::Date
            && table.date(field.column()) == kTodayMarker)
            static_cast<editors::TDateEdit *>(field.control)->setDate(today);
    }
    return whole;
}

bool RecordFormPages::writeTo(store::Table &table) { return writeFields(table, PictureWrite::WhenChanged); }

bool RecordFormPages::copyTo(store::Table &table) { return writeFields(table, PictureWrite::Always); }

bool RecordFormPages::writeFields(store::Table &table, PictureWrite pictures)
{
    takeTypedNumbers();
    for (size_t p = 0; p < fields_.size(); ++p) {
        try {
            fields_[p].writeValue(table, pictures, todayDefaultFields.contains(int(p)));
        } catch (const store::EngineError &) {
            reportDamagedRecord(table);
            return false;
        }
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

void RecordFormPages::reportDamagedRecord(const store::Table &table)
{
    // Field 2 names the record in the engine's layouts.
    QString title;
    try {
        title = table.text(database::record_column::fieldColumn(2));
    } catch (const store::EngineError &) {
    } catch (const store::DatabaseError &) {
    }
    context_.prompt.ask(QStringLiteral("Corrupt Memo Field!!! You should delete record: ") + title + u'\r'
                            + QStringLiteral("You may have to use Advanced/Maintenance/Repair Data File function."),
                        MessageKind::Error, Button::Ok | Button::Help, help::CorruptMemoField);
}

void RecordFormPages::clear()
{
    for (const FormField &field : fields_)
        field.clearValue();
}

bool RecordFormPages::isEmpty() const
{
    return std::none_of(fields_.begin(), fields_.end(), [](const FormField &field) { return field.isFilled(); });
}

bool RecordFormPages::requiredFieldsFilled() const
{
    return std::all_of(requiredFields.begin(), requiredFields.end(), [this](int position) {
        return position < 0 || position >= fieldCount() || field(position).hasRequiredValue();
    });
}

// A command may run with the caret still in a number field (its key, a menu, the speed
// bar): what the field shows is what the user means to store, and what decides whether
// the record is empty.
void RecordFormPages::takeTypedNumbers()
{
    for (const FormField &field : fields_)
        field.takeTypedText();
}

bool RecordFormPages::checkValues()
{
    takeTypedNumbers();
    for (editors::TDateEdit *edit : dateControls_) {
        if (edit->isReadable())
            continue;
        showField(positionOf(edit));
        edit->setFocus(Qt::OtherFocusReason);
        return edit->checkDate();
    }
    return true;
}

void RecordFormPages::setEditable(bool editable)
{
    editable_ = editable;
    for (const FormField &field : fields_)
        field.setEditable(editable);
    applyColours();
}

void RecordFormPages::focusFirstField()
{
    if (QWidget *control = showField(0))
        control->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------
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
        palette.setColor(QPalette::WindowText,
                         scheme.colour(settings::SchemeElement::FormLabelsText).toQColor(palette));
        palette.setColor(QPalette::Window,
                         scheme.colour(settings::SchemeElement::FormLabelsBackground).toQColor(palette));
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
        return std::pair{pair.text.toQColor(palette), pair.background.toQColor(palette)};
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

// ---------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------
// Keyboard movement

int RecordFormPages::focusedPosition() const
{
    const QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return -1;
    for (size_t p = 0; p < fields_.size(); ++p)
        if (fields_[p].control == focus || fields_[p].control->isAncestorOf(focus))
            return int(p);
    return -1;
}

// Only Tab and Backtab from a field the user can see turn the page. Qt also asks here
// when it takes the focus off a field it is hiding (its page is leaving, the tab bar has
// already moved on) or disabling (the record went into use); turning the page then
// would leave the tab bar and the page showing different pages.
bool RecordFormPages::focusNextPrevChild(bool next)
{
    const int position = focusedPosition();
    if (position < 0)
        return QTabWidget::focusNextPrevChild(next);
    const QWidget *focus = QApplication::focusWidget();
    if (!focus->isVisible() || !focus->isEnabled())
        return QTabWidget::focusNextPrevChild(next);
    return moveFocus(position, next);
}

// In field order within the page; past its last (first) field, to the first (last)
// field of the next (previous) page, the pages wrapping round.
bool RecordFormPages::moveFocus(int from, bool next)
{
    QWidget *page = field(from).page;
    const int step = next ? 1 : -1;
    for (int p = from + step; p >= 0 && p < fieldCount(); p += step) {
        if (field(p).page == page && field(p).takesTabFocus()) {
            field(p).control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    const int target = (indexOf(tabOf(page)) + step + count()) % count();
    setCurrentIndex(target);
    for (const auto &shown : pages_)
        if (shown->scroll == widget(target))
            focusOnPage(shown->panel, next);
    return true;
}

void RecordFormPages::focusOnPage(QWidget *page, bool first)
{
    const int step = first ? 1 : -1;
    for (int p = first ? 0 : fieldCount() - 1; p >= 0 && p < fieldCount(); p += step) {
        if (field(p).page == page && field(p).takesTabFocus()) {
            field(p).control->setFocus(first ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Field menus

std::unique_ptr<QMenu> RecordFormPages::createFieldMenu(int position)
{
    if (position < 0 || position >= fieldCount())
        return nullptr;
    const FormField &target = field(position);
    const bool multiLine = target.kind == ControlKind::Memo;
    const bool lookup = target.kind == ControlKind::Lookup;
    FieldMenuActions actions;
    actions.font = [this, multiLine] { editFont(multiLine); };
    if (editColours)
        actions.colour = [this, group = fieldTraits(target.kind).colourGroup] { runColourGroup(group); };
    actions.help = [this, context = fieldTraits(target.kind).helpContext] { emit helpRequested(context); };
    if (lookup) {
        actions.editList = [this, position] { openEditLists(position); };
        actions.toggleAutoFill = [this] {
            bool &autoFill = context_.settings.databaseOptions.autoFill;
            autoFill = !autoFill;
        };
        actions.autoFillOn = context_.settings.databaseOptions.autoFill;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(menuTarget(target.control)))
        actions.paste = [this, edit] { pasteWhatFits(*edit); };
    const FieldMenuKind kind = multiLine ? FieldMenuKind::MultiLine
                               : lookup  ? FieldMenuKind::Lookup
                                         : FieldMenuKind::OneLine;
    return mainwin::createFieldMenu(target.control, kind, actions);
}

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
    if (!editColours || !editColours(group))
        return;
    applyColours();
    emit coloursChanged();
}

void RecordFormPages::changeDateFormat(editors::TDateEdit *edit, int format)
{
    const qsizetype index = dateControls_.indexOf(edit);
    if (index < 0)
        return;
    settings::DateFormatList &formats = context_.settings.dateFormats;
    if (formats.formats().size() <= index) {
        // A date.dat written for fewer date fields: the missing ones start from the
        // first format, the known ones keep theirs.
        settings::DateFormatList complete;
        complete.fillIfEmpty(int(dateControls_.size()));
        for (qsizetype i = 0; i < formats.formats().size() && i < dateControls_.size(); ++i)
            complete.setFormat(int(i), formats.formats()[i]);
        formats = complete;
    }
    formats.setFormat(int(index), settings::dateFormatFromCode(format));
    edit->setDateFormat(formats.formats()[index]);
    formats.save(context_.settings.folders.settingsFolder, context_.prompt);
    emit listRefreshRequested();
}

void RecordFormPages::openEditLists(int position)
{
    int ordinal = 0;
    for (int p = 0; p < position; ++p)
        if (field(p).kind == ControlKind::Lookup)
            ++ordinal;
    if (editLists)
        editLists(ordinal);
    reloadLookupLists();
}

// ---------------------------------------------------------------------------
// Label menu

std::unique_ptr<QMenu> RecordFormPages::createLabelMenu(int fieldNumber)
{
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
    while (names.size() < fieldNumber)
        names << QString();
    names[fieldNumber - 1] = *text;
    fieldNames.setNames(names);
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

// ---------------------------------------------------------------------------
// Events

void RecordFormPages::pasteWhatFits(QLineEdit &edit)
{
    const QString pasted = QGuiApplication::clipboard()->text();
    if (edit.isReadOnly() || !edit.isEnabled() || pasted.isEmpty())
        return;
    const QValidator *validator = edit.validator();
    const int at = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    const int removed = edit.hasSelectedText() ? int(edit.selectedText().size()) : 0;
    const QString part = editors::fittingPart(edit.text(), at, removed, pasted, [validator](QString candidate) {
        int position = 0;
        return !validator || validator->validate(candidate, position) != QValidator::Invalid;
    });
    edit.insert(part);
    if (part.size() < pasted.size())
        context_.prompt.inform(QStringLiteral("The pasted text does not fit the field: %1 of its %2 characters "
                                              "were left out.")
                                   .arg(pasted.size() - part.size())
                                   .arg(pasted.size()),
                               MessageKind::Information);
}

bool RecordFormPages::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
            pasteWhatFits(*edit);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto *label = qobject_cast<QLabel *>(watched); label && label->property("Tag").toInt() > 0) {
            popUpLabelMenu(label);
            return true;
        }
    }
    if (event->type() == QEvent::Resize) {
        // The tab widget resizes only the page it shows; the others take the same size, so
        // each shows at once as it will stay.
        for (const auto &page : pages_)
            if (page->scroll->viewport() == watched)
                placeAll(page->scroll->viewport()->size());
    }
    return QTabWidget::eventFilter(watched, event);
}

QWidget *RecordFormPages::tabOf(QWidget *panel) const
{
    for (const auto &page : pages_)
        if (page->panel == panel)
            return page->scroll;
    return nullptr;
}

// What each field of a page needs of it in the fonts it shows now: its label whole, and
// a number or date box wide enough for a value of its format.
std::vector<FieldNeeds> RecordFormPages::needsOn(const QWidget *panel) const
{
    std::vector<FieldNeeds> needs;
    for (const FormField &field : fields_) {
        if (field.page != panel)
            continue;
        FieldNeeds &need = needs.emplace_back();
        need.labelWidth = field.label->sizeHint().width();
        if (const QString sample = typicalValue(field); !sample.isEmpty())
            need.boxWidth = platform::widthToShow(*static_cast<QLineEdit *>(field.control), sample);
    }
    return needs;
}

// Three whole digits and every decimal the format shows ("888.8888" for weights); a
// date in its field's pattern. Empty for fields whose text may run on.
QString RecordFormPages::typicalValue(const FormField &field)
{
    if (field.kind == ControlKind::Currency) {
        editors::CurrencyValue value(editors::NumberSeparators::of(QLocale()));
        value.setDisplayFormat(static_cast<editors::TCurrencyEdit *>(field.control)->displayFormat());
        value.setValue(888.8888);
        return value.shownText();
    }
    if (field.kind == ControlKind::Date) {
        const QString system = QLocale().dateFormat(QLocale::ShortFormat);
        editors::DateEditText text(static_cast<editors::TDateEdit *>(field.control)->datePattern(),
                                   editors::separatorFromSystemFormat(system));
        text.setDate(QDate(2000, 12, 28));
        return text.text();
    }
    return {};
}

// The pages are always fitted from the layout's own arrangement, so no sequence of font
// or label changes, nor of resizes (a hidden page is even sized 0 x 0), can wear the
// fields' places away.
void RecordFormPages::fit()
{
    if (design_.empty())
        return; // still building the pages
    int lineHeight = 0;
    for (const FormField &field : fields_)
        if (fieldTraits(field.kind).stretch == StretchKind::OneLine)
            lineHeight = std::max({lineHeight, field.control->sizeHint().height(), field.control->minimumHeight()});
    fitted_.clear();
    for (size_t p = 0; p < pages_.size() && p < design_.size(); ++p)
        fitted_.push_back(fitPage(design_[p], needsOn(pages_[p]->panel), lineHeight, designPageSize_));
    if (auto *shown = qobject_cast<QScrollArea *>(currentWidget()))
        placeAll(shown->viewport()->size());
}

void RecordFormPages::placeAll(QSize viewport)
{
    if (viewport.isEmpty())
        return;
    for (size_t p = 0; p < pages_.size() && p < fitted_.size(); ++p) {
        pages_[p]->panel->resize(shownPageSize(fitted_[p], viewport));
        arrange(p, placePage(fitted_[p], viewport));
    }
}

std::vector<StretchPage> RecordFormPages::arrangement() const
{
    std::vector<StretchPage> pages;
    for (const auto &page : pages_) {
        StretchPage &fields = pages.emplace_back();
        for (const FormField &field : fields_)
            if (field.page == page->panel)
                fields.push_back({fieldTraits(field.kind).stretch, field.control->geometry(), field.label->geometry()});
    }
    return pages;
}

void RecordFormPages::arrange(size_t page, const StretchPage &fields)
{
    auto placed = fields.begin();
    for (const FormField &field : fields_) {
        if (field.page != pages_[page]->panel || placed == fields.end())
            continue;
        field.control->setGeometry(placed->control);
        field.label->setGeometry(placed->label);
        ++placed;
    }
}

} // namespace numora::mainwin
