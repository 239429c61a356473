#pragma once
// "Filter For <field>" ("TFieldFilterDlg"): edits the condition of one field of the
// filter. The sentence reads "Select Records For Which Value Of <field> Is <operator>
// THAN/TO <value>", "... Between <value> AND <value>", or lists the values of "One Of"
// one per line. The editors follow the column's type: text edits for text, currency
// edits for numbers, date edits in the filter date order for dates. OK writes the
// condition into the filter at once.

#include "search/filter_list.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace numora {
class Prompt;
}

namespace numora::search {

inline const QString kEmptyFilterExpression = QStringLiteral("The Field expression cannot be Empty!");

struct FieldFilterSetup {
    QString fieldName;
    // The values of the field's lookup list; nothing for a field without one.
    std::optional<QStringList> lookupValues;
    // The user chose another date order in a date editor; the filter has it already.
    std::function<void(settings::DateFormat)> dateOrderChanged;
};

class TFieldFilterDlg : public QDialog {
    Q_OBJECT
public:
    // Edits the condition at `position` of `filter`; both and `prompt` must outlive the
    // dialog.
    TFieldFilterDlg(FilterList &filter, int position, const FieldFilterSetup &setup, Prompt &prompt,
                    QWidget *parent = nullptr);

    QRadioButton *operatorButton(FilterOperator op) const { return operators_.at(size_t(op)); }
    // A TFilterEdit, TCurrencyEdit or TDateEdit after the field's type.
    QWidget *firstEditor() const { return editors_[0]; }
    QWidget *secondEditor() const { return editors_[1]; }
    QLabel *operatorWord() const { return word_; }
    QLabel *andWord() const { return and_; }
    QPlainTextEdit *valueList() const { return list_; }
    QPushButton *removeLineButton() const { return removeLine_; }
    // "&Populate" for a lookup field, "&Add" for a date field, hidden otherwise.
    QPushButton *fillButton() const { return fill_; }

    // OK: the condition's rules, then the filter takes it.
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FilterOperator chosenOperator() const;
    void showOperator(FilterOperator op);
    QString editorText(int editor) const;
    void setEditorText(int editor, const QString &text);
    void changeDateOrder(settings::DateFormat order);
    void removeCaretLine();
    void fillList();
    void addCalendarDates();

    FilterList &filter_;
    int position_;
    FieldFilterSetup setup_;
    Prompt &prompt_;
    quint8 kind_;
    std::array<QRadioButton *, 7> operators_{};
    std::array<QWidget *, 2> editors_{};
    QLabel *word_;
    QLabel *and_;
    QPlainTextEdit *list_;
    QWidget *listPanel_ = nullptr; // the list and its buttons, shown for "One Of"
    QPushButton *removeLine_;
    QPushButton *fill_;
};

} // namespace numora::search
