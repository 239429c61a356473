#pragma once
// The "Fields" page's list editor of the report and label dialogs: "All Fields:" (the
// field-name list) beside "Included Fields:" (the entries, a joined one as "+ " and its
// name), with the buttons between them. The rules live in FieldListEditor; this widget
// applies a button to it and redraws. The second column of "Included Fields:" shows each
// entry's width (report dialog) or its line number (label dialog).

#include "reports/field_list_editor.h"

#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;
class QTreeWidget;

namespace numora::reports {

enum class IncludedColumn { Width, Line };

class FieldListEditorWidget : public QWidget {
    Q_OBJECT
public:
    // `fieldNames` is the field-name list; `decimalSeparator` shows widths.
    FieldListEditorWidget(QStringList fieldNames, FieldListEditor editor, IncludedColumn column,
                          QChar decimalSeparator = u'.', QWidget *parent = nullptr);

    const FieldListEditor &editor() const { return editor_; }
    // Changes the model from outside (entries of a loaded template, a width typed, a unit
    // change) and redraws; `entriesChanged` follows.
    void edit(const std::function<void(FieldListEditor &)> &change);

    QListWidget *allFields() const { return allFields_; }
    QTreeWidget *includedFields() const { return includedFields_; }
    QPushButton *includeButton() const { return include_; }
    QPushButton *includeInSameLineButton() const { return includeInSameLine_; }
    QPushButton *includeAllButton() const { return includeAll_; }
    QPushButton *excludeButton() const { return exclude_; }
    QPushButton *excludeAllButton() const { return excludeAll_; }
    QPushButton *moveUpButton() const { return moveUp_; }
    QPushButton *moveDownButton() const { return moveDown_; }

signals:
    // After every change of the entries or of the selected entry.
    void entriesChanged();

private:
    QPushButton *makeButton(const QString &text, const QString &objectName,
                            const std::function<void(FieldListEditor &)> &operation);
    void redraw();
    void enableButtons();
    QString columnText(int entry) const;

    QStringList fieldNames_;
    FieldListEditor editor_;
    IncludedColumn column_;
    QChar decimalSeparator_;
    QListWidget *allFields_;
    QTreeWidget *includedFields_;
    QPushButton *include_ = nullptr;
    QPushButton *includeInSameLine_ = nullptr;
    QPushButton *includeAll_ = nullptr;
    QPushButton *exclude_ = nullptr;
    QPushButton *excludeAll_ = nullptr;
    QPushButton *moveUp_ = nullptr;
    QPushButton *moveDown_ = nullptr;
    bool redrawing_ = false;
};

} // namespace numora::reports
