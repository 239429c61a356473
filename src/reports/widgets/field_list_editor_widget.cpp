/*
 * Edits a FieldListEditor model through a list of field names, a two-column tree of included
 * entries and a column of buttons between them. Each button runs one operation on the owned editor
 * through edit(), which then rebuilds the tree from the editor's entries, restores both
 * selections, refreshes which buttons are enabled and emits entriesChanged. A selection made by
 * the user goes the other way: it only tells the editor which field or entry is selected, without
 * rebuilding. The redrawing_ flag stops the selection handlers from echoing back to the editor the
 * selections that redraw() itself sets.
 */
#include "reports/widgets/field_list_editor_widget.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace numora::reports {

// Every button is created before the final redraw(), because redraw() ends in enableButtons(),
// which dereferences all seven button pointers.
FieldListEditorWidget::FieldListEditorWidget(QStringList fieldNames, FieldListEditor editor,
                                             IncludedColumn column, QChar decimalSeparator,
                                             QWidget *parent)
    : QWidget(parent), fieldNames_(std::move(fieldNames)), editor_(std::move(editor)),
      column_(column), decimalSeparator_(decimalSeparator), allFields_(new QListWidget(this)),
      includedFields_(new QTreeWidget(this))
{
    allFields_->setObjectName(QStringLiteral("allFields"));
    allFields_->addItems(fieldNames_);
    includedFields_->setObjectName(QStringLiteral("includedFields"));
    includedFields_->setRootIsDecorated(false);
    includedFields_->setColumnCount(2);
    includedFields_->setHeaderLabels(
        {tr("Field"), column_ == IncludedColumn::Width ? tr("Width") : tr("Line")});
    includedFields_->header()->setStretchLastSection(false);
    // The name column takes the spare width, and the width or line column is only as wide as its
    // contents.
    includedFields_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    includedFields_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    include_ = makeButton(tr("Include"), QStringLiteral("include"),
                          [](FieldListEditor &e) { e.include(); });
    // The result of includeInSameLine() is dropped; the redraw shows whatever it changed.
    includeInSameLine_ =
        makeButton(tr("Include In The Same Line"), QStringLiteral("includeInSameLine"),
                   [](FieldListEditor &e) { (void)e.includeInSameLine(); });
    includeAll_ = makeButton(tr("Include All"), QStringLiteral("includeAll"),
                             [](FieldListEditor &e) { e.includeAll(); });
    exclude_ = makeButton(tr("Exclude"), QStringLiteral("exclude"),
                          [](FieldListEditor &e) { e.exclude(); });
    excludeAll_ = makeButton(tr("Exclude All"), QStringLiteral("excludeAll"),
                             [](FieldListEditor &e) { e.excludeAll(); });
    moveUp_ =
        makeButton(tr("Move Up"), QStringLiteral("moveUp"), [](FieldListEditor &e) { e.moveUp(); });
    moveDown_ = makeButton(tr("Move Down"), QStringLiteral("moveDown"),
                           [](FieldListEditor &e) { e.moveDown(); });
    // Tab goes from the fields to the buttons that act on them and on to the included
    // fields, as the eye reads the window, so the keyboard reaches Include from the list.
    QWidget *previous = allFields_;
    // Buttons are laid out top to bottom in the same order as the tab chain allFields, include …
    // moveDown, includedFields, and the stretches before and after centre them vertically.
    for (QPushButton *button :
         {include_, includeInSameLine_, includeAll_, exclude_, excludeAll_, moveUp_, moveDown_}) {
        buttons->addWidget(button);
        setTabOrder(previous, button);
        previous = button;
    }
    setTabOrder(previous, includedFields_);
    buttons->addStretch();

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("All Fields:"), this), 0, 0);
    layout->addWidget(new QLabel(tr("Included Fields:"), this), 0, 2);
    layout->addWidget(allFields_, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->addWidget(includedFields_, 1, 2);

    // A click only moves a selection: the items stay, since the views are still handling
    // the click that changed them.
    connect(allFields_, &QListWidget::currentRowChanged, this, [this](int row) {
        // redraw() calls setCurrentRow and setCurrentItem, which emit these signals; without this
        // guard the editor would be told again the selection it has just reported.
        if (redrawing_)
            return;
        editor_.selectField(row);
        enableButtons();
    });
    connect(includedFields_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (redrawing_)
            return;
        // A null item, as after clear(), becomes -1 (no entry). Otherwise the top-level index is
        // the entry's position, since redraw() adds one item per entry in order.
        editor_.selectEntry(item ? includedFields_->indexOfTopLevelItem(item) : -1);
        enableButtons();
        // A change of the selected entry also emits entriesChanged, as the header promises; a
        // change of field selection does not.
        emit entriesChanged();
    });
    redraw();
}

QPushButton *
FieldListEditorWidget::makeButton(const QString &text, const QString &objectName,
                                  const std::function<void(FieldListEditor &)> &operation)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(objectName);
    // Without this, a button with focus in the enclosing dialog would become the default and take
    // the Enter key.
    button->setAutoDefault(false);
    // operation is captured by value because the referenced argument no longer exists once
    // makeButton returns.
    connect(button, &QPushButton::clicked, this, [this, operation] { edit(operation); });
    return button;
}

void FieldListEditorWidget::edit(const std::function<void(FieldListEditor &)> &change)
{
    // The model changes first, then the view is rebuilt, then listeners are told, so a slot on
    // entriesChanged sees both up to date.
    change(editor_);
    redraw();
    emit entriesChanged();
}

QString FieldListEditorWidget::columnText(int entry) const
{
    // In line mode, lineNumbers is computed over all entries and indexed by this entry, because a
    // line number depends on the entries before it.
    if (column_ == IncludedColumn::Line)
        return QString::number(lineNumbers(editor_.entries())[size_t(entry)]);
    const FieldListEntry &included = editor_.entries()[size_t(entry)];
    // A joined entry shows no width; the others are formatted with the widget's decimal separator.
    return included.joined ? QString() : widthText(included.width, decimalSeparator_);
}

void FieldListEditorWidget::redraw()
{
    // The previous flag is saved and restored, so a redraw nested inside another leaves the guard
    // set until the outer one finishes.
    const bool wasRedrawing = redrawing_;
    redrawing_ = true;
    // clear() emits currentItemChanged with a null item; the guard set above keeps that from
    // clearing the editor's selection.
    includedFields_->clear();
    for (int entry = 0; entry < editor_.entryCount(); ++entry) {
        const FieldListEntry &included = editor_.entries()[size_t(entry)];
        // QStringList::value gives an empty name for an index outside the list, so a bad index
        // does not crash.
        const QString name = fieldNames_.value(included.fieldIndex);
        includedFields_->addTopLevelItem(new QTreeWidgetItem(
            {included.joined ? QStringLiteral("+ ") + name : name, columnText(entry)}));
    }
    // A negative current entry means nothing is selected, so the freshly cleared tree is left
    // without a current item.
    if (editor_.currentEntry() >= 0)
        includedFields_->setCurrentItem(includedFields_->topLevelItem(editor_.currentEntry()));
    allFields_->setCurrentRow(editor_.currentField());
    redrawing_ = wasRedrawing;
    // Buttons are enabled after the flag is restored, from the editor's state after the rebuild.
    enableButtons();
}

void FieldListEditorWidget::enableButtons()
{
    // One enabling snapshot from the editor sets all seven buttons, so they always agree with each
    // other.
    const FieldListEnabling enabling = editor_.enabling();
    include_->setEnabled(enabling.include);
    includeInSameLine_->setEnabled(enabling.includeInSameLine);
    includeAll_->setEnabled(enabling.includeAll);
    exclude_->setEnabled(enabling.exclude);
    excludeAll_->setEnabled(enabling.excludeAll);
    moveUp_->setEnabled(enabling.moveUp);
    moveDown_->setEnabled(enabling.moveDown);
}

} // namespace numora::reports
