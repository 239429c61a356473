#include "search/widgets/filter_dialog.h"

#include "core/help_topics.h"
#include "core/prompt.h"
#include "database/record_schema.h"
#include "mainwin/filter_check_mark.h"
#include "mainwin/template_saving.h"
#include "search/widgets/load_filters_dialog.h"
#include "platform/help_window.h"
#include "platform/screen_centre.h"
#include "search/filter_templates.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace numora::search {

namespace {

constexpr int kColumnRole = Qt::UserRole;
constexpr int kEditedRole = Qt::UserRole + 1;

// "Fields Used In Filter:": an edited condition's name follows a check mark, red, or
// yellow with white text on the selected row.
class ConditionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        const int markWidth = option.rect.height();
        if (index.data(kEditedRole).toBool()) {
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setPen(QPen(selected ? Qt::yellow : Qt::red, 2));
            const std::array<QPoint, 3> mark = mainwin::filterCheckMark(option.rect);
            painter->drawPolyline(mark.data(), int(mark.size()));
        }
        painter->setPen(selected ? QColor(Qt::white) : option.palette.color(QPalette::Text));
        painter->drawText(option.rect.adjusted(markWidth + 2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

bool canBeFiltered(store::FieldType type)
{
    return type != store::FieldType::Memo && type != store::FieldType::Binary;
}

QPushButton *button(const QString &caption, const QString &hint, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

} // namespace

TFilterDlg::TFilterDlg(const FilterDialogContext &context, database::FilterState scope, QWidget *parent)
    : QDialog(parent), context_(context), allFields_(new QListWidget(this)), usedFields_(new QListWidget(this)),
      add_(button(QStringLiteral("&Add"), QStringLiteral("Add Selected Field To The Filter"), this)),
      remove_(button(QStringLiteral("&Remove"), QStringLiteral("Remove Selected Field From The Filter"), this)),
      removeAll_(button(QStringLiteral("Re&move All"), QStringLiteral("Remove All Fields From The Filter"), this)),
      edit_(button(QStringLiteral("&Edit"), QStringLiteral("Edit The Condition Of The Selected Field"), this)),
      save_(button(QStringLiteral("&Save"), QStringLiteral("Save Filter As Template"), this)),
      load_(button(QStringLiteral("&Load"), QStringLiteral("Load Filter From Template"), this)),
      apply_(button(QStringLiteral("A&pply"),
                    QStringLiteral("Close and Apply Filter - Use ONLY After You Have Modified The Filter"), this)),
      ok_(button(QStringLiteral("&OK"), QStringLiteral("Close and Update Filter Scope"), this))
{
    setWindowTitle(QStringLiteral("Set Filter"));
    allFields_->setToolTip(QStringLiteral("All Fields That Can Be Used In Filters"));
    usedFields_->setToolTip(QStringLiteral("Fields Used In Filter"));
    usedFields_->setItemDelegate(new ConditionDelegate(usedFields_));

    auto *scopeBox = new QGroupBox(QStringLiteral("Filter Scope"), this);
    auto *scopeLayout = new QVBoxLayout(scopeBox);
    const QStringList scopeCaptions = {QStringLiteral("All Records"), QStringLiteral("Normal Filter"),
                                       QStringLiteral("Reversed Filter")};
    for (int state = 0; state < int(scopes_.size()); ++state) {
        scopes_[size_t(state)] = new QRadioButton(scopeCaptions[state], scopeBox);
        scopeLayout->addWidget(scopes_[size_t(state)]);
    }
    scopeButton(scope)->setChecked(true);

    auto *applyNote = new QLabel(QStringLiteral("Use it ONLY after you have modified the Filter and want the new "
                                                "filter to take effect or after Non-Stop Search."),
                                 this);
    applyNote->setWordWrap(true);
    ok_->setDefault(true);
    QPushButton *help = button(QStringLiteral("&Help"), {}, this);

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton *b : {add_, remove_, removeAll_, edit_})
        middle->addWidget(b);
    middle->addStretch();
    auto *allLabel = new QLabel(QStringLiteral("All Fields:"), this);
    auto *usedLabel = new QLabel(QStringLiteral("Fields Used In Filter:"), this);
    allLabel->setBuddy(allFields_);
    usedLabel->setBuddy(usedFields_);
    auto *grid = new QGridLayout;
    grid->addWidget(allLabel, 0, 0);
    grid->addWidget(usedLabel, 0, 2);
    grid->addWidget(allFields_, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(usedFields_, 1, 2);
    auto *side = new QVBoxLayout;
    side->addWidget(scopeBox);
    side->addWidget(save_);
    side->addWidget(load_);
    side->addStretch();
    grid->addLayout(side, 1, 3);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(apply_);
    bottom->addWidget(applyNote, 1);
    bottom->addWidget(ok_);
    bottom->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(bottom);

    connect(add_, &QPushButton::clicked, this, &TFilterDlg::addSelectedField);
    connect(allFields_, &QListWidget::itemDoubleClicked, this, &TFilterDlg::addSelectedField);
    connect(remove_, &QPushButton::clicked, this, &TFilterDlg::removeSelectedCondition);
    connect(removeAll_, &QPushButton::clicked, this, &TFilterDlg::removeAllConditions);
    connect(edit_, &QPushButton::clicked, this, &TFilterDlg::editSelectedCondition);
    connect(usedFields_, &QListWidget::itemDoubleClicked, this, &TFilterDlg::editSelectedCondition);
    connect(save_, &QPushButton::clicked, this, &TFilterDlg::saveAsTemplate);
    connect(load_, &QPushButton::clicked, this, &TFilterDlg::loadTemplate);
    connect(apply_, &QPushButton::clicked, this, [this] { done(Applied); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this] {
        platform::showHelp(this, help::SetFilter);
    });

    listAllFields();
    listConditions(0);
    resize(minimumSizeHint().expandedTo(QSize(620, 360)));
    platform::centreOnScreen(*this);
}

database::FilterState TFilterDlg::scope() const
{
    for (int state = 0; state < int(scopes_.size()); ++state)
        if (scopes_[size_t(state)]->isChecked())
            return database::FilterState(state);
    return database::FilterState::AllRecords;
}

QString TFilterDlg::fieldName(int column) const
{
    const int field = column - database::record_column::FirstField;
    if (field >= 0 && field < context_.fieldNames.size())
        return context_.fieldNames[field];
    return context_.filter.recordFields().at(size_t(column)).name;
}

void TFilterDlg::listAllFields()
{
    const store::FieldList &fields = context_.filter.recordFields();
    for (int column = database::record_column::FirstField; column < int(fields.size()); ++column) {
        if (!canBeFiltered(fields[size_t(column)].type))
            continue;
        auto *item = new QListWidgetItem(fieldName(column), allFields_);
        item->setData(kColumnRole, column);
    }
    allFields_->setCurrentRow(0);
}

void TFilterDlg::listConditions(int row)
{
    usedFields_->clear();
    const FilterList &filter = context_.filter;
    for (int position = 0; position < filter.count(); ++position) {
        const FilterCondition &condition = *filter.at(position);
        auto *item = new QListWidgetItem(fieldName(condition.column()), usedFields_);
        item->setData(kColumnRole, condition.column());
        item->setData(kEditedRole, !condition.isUnset());
    }
    usedFields_->setCurrentRow(std::min(row, usedFields_->count() - 1));
    updateButtons();
}

void TFilterDlg::updateButtons()
{
    edit_->setEnabled(usedFields_->count() > 0);
    apply_->setEnabled(context_.filter.canApply());
}

void TFilterDlg::addSelectedField()
{
    const QListWidgetItem *item = allFields_->currentItem();
    if (!item)
        return;
    listConditions(context_.filter.add(item->data(kColumnRole).toInt()));
}

void TFilterDlg::removeSelectedCondition()
{
    const int row = usedFields_->currentRow();
    if (row < 0)
        return;
    context_.filter.remove(row);
    listConditions(row);
}

void TFilterDlg::removeAllConditions()
{
    context_.filter.clear();
    listConditions(0);
}

void TFilterDlg::editSelectedCondition()
{
    const int row = usedFields_->currentRow();
    const FilterCondition *condition = context_.filter.at(row);
    if (!condition)
        return;
    FieldFilterSetup setup;
    setup.fieldName = fieldName(condition->column());
    if (context_.lookupValues)
        setup.lookupValues = context_.lookupValues(condition->column());
    setup.dateOrderChanged = context_.dateOrderChanged;
    TFieldFilterDlg dialog(context_.filter, row, setup, context_.prompt, this);
    dialog.exec();
    listConditions(row);
}

void TFilterDlg::saveAsTemplate()
{
    const QString name = QInputDialog::getText(this, QStringLiteral("Save Filter As Template"),
                                               QStringLiteral("Template Name:"));
    if (name.isEmpty())
        return;
    (void)mainwin::saveAsTemplate(context_.templates, name, context_.prompt); // the user was told
}

void TFilterDlg::loadTemplate()
{
    const std::optional<QString> name = chooseFilterTemplate(context_.templates, context_.prompt, this);
    if (!name)
        return;
    // A template that cannot be read brings filter.dat back; the user was told.
    (void)loadFilterTemplate(context_.templates, *name, context_.filter, context_.prompt);
    listConditions(0);
}

} // namespace numora::search
