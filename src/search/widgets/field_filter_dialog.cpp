/*
 * Edits one condition of the filter list: the user picks an operator and fills one editor, two
 * editors or a list of values one per line, and OK writes them all back through the filter's edit.
 * The constructor builds both value editors of the kind the condition's column calls for (number,
 * date or text) and loads the condition's values into every editor and the list. showOperator then
 * only switches visibility, so what was typed for one operator is still there after switching to
 * another. Dates are read and written in the filter's text format; a date order picked in an
 * editor is stored into the filter and passed on through the setup's hook.
 */
#include "search/widgets/field_filter_dialog.h"

#include "core/help_topics.h"
#include "core/prompt.h"
#include "editors/widgets/calendar_popup.h"
#include "editors/widgets/currency_edit.h"
#include "editors/widgets/date_edit.h"
#include "editors/widgets/filter_edit.h"
#include "platform/help_window.h"
#include "platform/screen_centre.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace numora::search {

namespace {

// The order follows FilterOperator's values: each radio button's id in the group is its index
// here, and chosenOperator and the idClicked handler cast that index straight back to the
// operator.
const std::array<QString, 7> kOperatorCaptions = {
    QStringLiteral("<"),  QStringLiteral("<="),      QStringLiteral("="),     QStringLiteral(">="),
    QStringLiteral(">"), QStringLiteral("Between"), QStringLiteral("One Of")};

// The date editors show no year-only pattern: a filter date is always a whole day.
settings::DateFormat editorDateOrder(settings::DateFormat order)
{
    return order == settings::DateFormat::Year ? settings::DateFormat::MonthDayYear : order;
}

// A number editor shows the column's decimals: the condition takes the editor's text, so
// fewer would round "0.7734" to "0.77" and the condition would mark other records.
QString numberFormatFor(int decimals)
{
    // A column with two decimals gives ",0.00"; one without decimals gives ",0".
    return decimals > 0 ? QStringLiteral(",0.") + QString(decimals, u'0') : QStringLiteral(",0");
}

// Any kind other than Number or Date, text included, gets a filter edit; editorText and
// setEditorText reach it as a QLineEdit.
QWidget *makeEditor(quint8 kind, const store::FieldDescriptor &field, settings::DateFormat dateOrder, Prompt &prompt,
                    QWidget *parent)
{
    if (kind == field_kind::Number) {
        auto *edit = new editors::TCurrencyEdit(parent);
        edit->setDisplayFormat(numberFormatFor(field.decimals));
        return edit;
    }
    if (kind == field_kind::Date) {
        auto *edit = new editors::TDateEdit(parent);
        edit->setDateFormat(editorDateOrder(dateOrder));
        edit->hideFontAndColourItems();
        edit->setPrompt(&prompt);
        return edit;
    }
    return new editors::TFilterEdit(parent);
}

// Lines holding only blanks are dropped, but a kept line keeps its own blanks: "a\n  \nb" gives
// "a" and "b".
QStringList nonBlankLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines;
}

} // namespace

TFieldFilterDlg::TFieldFilterDlg(FilterList &filter, int position, const FieldFilterSetup &setup,
                                 Prompt &prompt, QWidget *parent)
    : QDialog(parent), filter_(filter), position_(position), setup_(setup), prompt_(prompt),
      kind_(fieldKindForColumn(filter.recordFields(), filter.at(position)->column())),
      word_(new QLabel(this)), and_(new QLabel(QStringLiteral("AND"), this)), list_(new QPlainTextEdit(this)),
      removeLine_(new QPushButton(QStringLiteral("&Remove"), this)), fill_(new QPushButton(this))
{
    const FilterCondition &condition = *filter.at(position);
    setWindowTitle(QStringLiteral("Filter For ") + setup.fieldName);

    auto *field = new QLabel(setup.fieldName, this);
    QFont bold = field->font();
    bold.setBold(true);
    field->setFont(bold);
    auto *sentence = new QHBoxLayout;
    sentence->addWidget(new QLabel(QStringLiteral("Select Records For Which Value Of"), this));
    sentence->addWidget(field);
    sentence->addStretch();

    auto *is = new QGroupBox(QStringLiteral("Is"), this);
    auto *isLayout = new QVBoxLayout(is);
    auto *group = new QButtonGroup(this);
    for (int op = 0; op <= kLastFilterOperator; ++op) {
        operators_[size_t(op)] = new QRadioButton(kOperatorCaptions[size_t(op)], is);
        group->addButton(operators_[size_t(op)], op);
        isLayout->addWidget(operators_[size_t(op)]);
    }

    // Both editors are built whatever the operator, so switching to Between later needs no new
    // widget.
    for (int editor = 0; editor < 2; ++editor)
        editors_[size_t(editor)] = makeEditor(kind_, filter.recordFields().at(size_t(condition.column())),
                                              filter.format().dateOrder, prompt, this);
    auto *values = new QHBoxLayout;
    values->addWidget(word_);
    values->addWidget(editors_[0]);
    values->addWidget(and_);
    values->addWidget(editors_[1]);
    values->addStretch();

    list_->setToolTip(QStringLiteral("Enter One Value Per Line Here"));
    // The list's focus events drive whether Remove is enabled; see eventFilter.
    list_->installEventFilter(this);
    removeLine_->setToolTip(QStringLiteral("Remove Current Line"));
    removeLine_->setEnabled(false);
    removeLine_->setFocusPolicy(Qt::NoFocus); // a click must leave the caret's line in the list
    // Without lookup values or a date column the fill button keeps an empty caption, which
    // showOperator reads as hidden.
    if (setup.lookupValues) {
        fill_->setText(QStringLiteral("&Populate"));
        fill_->setToolTip(QStringLiteral("Fill The List With All Values"));
    } else if (kind_ == field_kind::Date) {
        fill_->setText(QStringLiteral("&Add"));
        fill_->setToolTip(QStringLiteral("Add Dates From Calendar"));
    }
    // One panel: hidden, it takes no room, and the editors stay level with the
    // operators between the stretches.
    listPanel_ = new QWidget(this);
    auto *listButtons = new QVBoxLayout;
    listButtons->addWidget(removeLine_);
    listButtons->addWidget(fill_);
    listButtons->addStretch();
    auto *listRow = new QHBoxLayout(listPanel_);
    listRow->setContentsMargins(0, 0, 0, 0);
    listRow->addWidget(list_, 1);
    listRow->addLayout(listButtons);

    auto *right = new QVBoxLayout;
    right->addStretch();
    right->addLayout(values);
    right->addStretch();
    right->addWidget(listPanel_, 1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(is);
    middle->addLayout(right, 1);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    QPushButton *help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFieldFilterDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFieldFilterDlg::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        platform::showHelp(this, help::FieldFilter);
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sentence);
    layout->addLayout(middle, 1);
    layout->addWidget(buttons);

    // The editors and the list are all filled regardless of the operator, and the button is
    // checked before showOperator runs so the visible widgets match it from the start.
    setEditorText(0, condition.value1());
    setEditorText(1, condition.value2());
    list_->setPlainText(condition.values().join(u'\n'));
    operatorButton(condition.op())->setChecked(true);
    showOperator(condition.op());
    connect(group, &QButtonGroup::idClicked, this, [this](int op) { showOperator(FilterOperator(op)); });
    connect(removeLine_, &QPushButton::clicked, this, &TFieldFilterDlg::removeCaretLine);
    connect(fill_, &QPushButton::clicked, this, &TFieldFilterDlg::fillList);
    // Only date editors report a changed date order; both editors have the same kind, so either
    // both are connected or none.
    for (QWidget *editor : editors_)
        if (auto *date = qobject_cast<editors::TDateEdit *>(editor))
            connect(date, &editors::TDateEdit::OnSetFormat, this, &TFieldFilterDlg::changeDateOrder);
    resize(minimumSizeHint().expandedTo(QSize(520, 300)));
    platform::centreOnScreen(*this);
}

// When no button is checked the result is Less.
FilterOperator TFieldFilterDlg::chosenOperator() const
{
    for (int op = 0; op <= kLastFilterOperator; ++op)
        if (operators_[size_t(op)]->isChecked())
            return FilterOperator(op);
    return FilterOperator::Less;
}

// Less and Greater read "THAN", the others "TO". One Of shows only the list panel, Between shows
// both editors joined by "AND", and the rest show the word and the first editor, so ">=" reads
// "TO" followed by one editor.
void TFieldFilterDlg::showOperator(FilterOperator op)
{
    const bool oneOf = op == FilterOperator::OneOf;
    const bool between = op == FilterOperator::Between;
    word_->setText(op == FilterOperator::Less || op == FilterOperator::Greater ? QStringLiteral("THAN")
                                                                               : QStringLiteral("TO"));
    word_->setVisible(!oneOf && !between);
    editors_[0]->setVisible(!oneOf);
    and_->setVisible(between);
    editors_[1]->setVisible(between);
    listPanel_->setVisible(oneOf);
    fill_->setVisible(!fill_->text().isEmpty());
}

// An empty date editor yields an empty string, which accept treats as nothing typed; a date is
// written in the filter's current format.
QString TFieldFilterDlg::editorText(int editor) const
{
    QWidget *widget = editors_[size_t(editor)];
    if (auto *date = qobject_cast<editors::TDateEdit *>(widget))
        return date->isEmpty() ? QString() : writeFilterDate(date->date(), filter_.format());
    return static_cast<QLineEdit *>(widget)->text();
}

void TFieldFilterDlg::setEditorText(int editor, const QString &text)
{
    QWidget *widget = editors_[size_t(editor)];
    if (auto *date = qobject_cast<editors::TDateEdit *>(widget)) {
        // A text the filter format cannot read as a date leaves the editor holding a null date.
        date->setDate(readFilterDate(text, filter_.format()).value_or(QDate()));
    } else if (auto *number = qobject_cast<editors::TCurrencyEdit *>(widget)) {
        number->setText(text);
        number->refresh();
    } else {
        static_cast<QLineEdit *>(widget)->setText(text);
    }
}

// Both editors and the filter's own reading follow the order the user chose, so a date
// typed afterwards means the day it shows.
void TFieldFilterDlg::changeDateOrder(settings::DateFormat order)
{
    // Only date editors connect here, so both editors are date editors and the casts hold.
    for (QWidget *editor : editors_)
        static_cast<editors::TDateEdit *>(editor)->setDateFormat(editorDateOrder(order));
    FilterTextFormat format = filter_.format();
    format.dateOrder = order;
    filter_.setFormat(format);
    if (setup_.dateOrderChanged)
        setup_.dateOrderChanged(order);
}

void TFieldFilterDlg::removeCaretLine()
{
    const int line = list_->textCursor().blockNumber();
    QStringList lines = list_->toPlainText().split(u'\n');
    if (line >= lines.size())
        return;
    lines.removeAt(line);
    list_->setPlainText(lines.join(u'\n'));
    const QTextBlock next = list_->document()->findBlockByNumber(std::min(line, int(lines.size()) - 1));
    if (next.isValid())
        list_->setTextCursor(QTextCursor(next));
}

void TFieldFilterDlg::fillList()
{
    // Populate replaces the whole list with the lookup values; Add for dates only appends.
    if (setup_.lookupValues)
        list_->setPlainText(setup_.lookupValues->join(u'\n'));
    else
        addCalendarDates();
}

void TFieldFilterDlg::addCalendarDates()
{
    // The calendar reopens after every pick, starting at the date just chosen, and each accepted
    // date is appended in the filter's format; cancelling ends the loop, and the dates picked so
    // far stay.
    QDate start = QDate::currentDate();
    for (;;) {
        editors::TfrmCalPop calendar(start, static_cast<editors::TMyBtnEdit *>(editors_[0]));
        if (calendar.exec() != QDialog::Accepted)
            return;
        start = calendar.selectedDate();
        list_->appendPlainText(writeFilterDate(start, filter_.format()));
    }
}

void TFieldFilterDlg::accept()
{
    const FilterOperator op = chosenOperator();
    const QStringList lines = nonBlankLines(list_->toPlainText());
    const QString value1 = editorText(0);
    const QString value2 = editorText(1);
    // One Of needs at least one non-blank line and Between needs both values, or an error is shown
    // and the dialog stays open. Any other operator with an empty first value cancels quietly
    // instead, keeping the old condition. All three values go to the filter whatever the operator.
    if (op == FilterOperator::OneOf) {
        if (lines.isEmpty()) {
            prompt_.inform(kEmptyFilterExpression, MessageKind::Error);
            return;
        }
    } else if (value1.isEmpty()) {
        reject(); // nothing typed: the condition stays as it was
        return;
    } else if (op == FilterOperator::Between && value2.isEmpty()) {
        prompt_.inform(kEmptyFilterExpression, MessageKind::Error);
        return;
    }
    if (filter_.edit(position_, kind_, op, value1, value2, lines))
        QDialog::accept();
    else
        reject(); // the condition went away under the dialog: nothing to set
}

bool TFieldFilterDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Remove is enabled only while the list has focus; its NoFocus policy keeps a click on it from
    // moving focus away, so the list keeps focus and Remove stays enabled.
    if (watched == list_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        removeLine_->setEnabled(event->type() == QEvent::FocusIn);
    return QDialog::eventFilter(watched, event);
}

} // namespace numora::search
