#include "mainwin/widgets/record_form_pages.h"

#include "core/help_topics.h"
#include "database/database_manager.h"
#include "database/list_editor.h"
#include "editors/widgets/date_edit.h"
#include "editors/widgets/edit_lists_window.h"
#include "editors/widgets/multi_img_control.h"
#include "editors/widgets/multi_media_edit.h"
#include "mainwin/field_kinds.h"
#include "mainwin/form_plan.h"
#include "platform/help_key.h"
#include "settings/startup_settings.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>

namespace numora::mainwin {

namespace {

const QString kLabelHint = QStringLiteral("Click to Display Popup Menu");
constexpr int kLabelPixelSize = 11;

QFont labelFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kLabelPixelSize);
    return font;
}

} // namespace

QWidget *RecordFormPages::menuTarget(QWidget *control)
{
    if (QLineEdit *edit = FormField::lineEditOf(control))
        return edit;
    return control;
}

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
    label->setBuddy(field.control);
    nameByLabel(label);
    field.label = label;
    field.page = page->panel;
    return field;
}

void RecordFormPages::nameByLabel(const QLabel *label)
{
    if (QWidget *control = label->buddy())
        control->setAccessibleName(label->text());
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
    case ControlKind::Picture: {
        auto *picture = static_cast<editors::TDbMultiImgControl *>(field.control);
        picture->setPrompt(&context_.prompt);
        picture->setSettingsFolder([this] { return context_.settings.folders.settingsFolder; });
        return;
    }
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

QWidget *RecordFormPages::tabOf(QWidget *panel) const
{
    for (const auto &page : pages_)
        if (page->panel == panel)
            return page->scroll;
    return nullptr;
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

} // namespace numora::mainwin
