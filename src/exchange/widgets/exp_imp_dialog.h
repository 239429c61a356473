#pragma once
// TExpImpDlg, "Export Options" or "Import Options": which fields, in which order, how
// they are separated and delimited, and the file's encoding. Export offers the older
// memo markers, import the learning of lookup values. Nothing is remembered between
// runs: the window always opens with TABs, Nothing and no fields chosen. OK is offered
// only while fields are chosen and the separator and delimiter can be read back.

#include "exchange/layout_choice.h"
#include "exchange/record_exchange.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace numora::exchange {

// One entry of "All Fields:": the field's name, its record table column and that
// column's name (a header line may use either name).
struct ExchangeField {
    QString name;
    int column = 0;
    QString columnName;
};

// The file an import reads: its path and its first bytes (exchange/header_line).
struct ImportFile {
    QString path;
    QByteArray head;
};

class TExpImpDlg : public QDialog {
    Q_OBJECT
public:
    enum class Direction { Export, Import };

    // `fields`: every field but pictures, in field-number order. An import shows the
    // first lines of `file` and whether its first line is taken for a header.
    TExpImpDlg(Direction direction, QList<ExchangeField> fields, const ImportFile &file = {},
               QWidget *parent = nullptr);

    Direction direction() const { return direction_; }
    // The choice as it stands; layout() is empty while it cannot be used.
    std::optional<TextLayout> layout() const;
    ColumnList columns() const;
    QStringList chosenNames() const;
    bool byteOrderMark() const;    // export
    bool memoMarkers() const;      // export
    ImportEncoding encoding() const; // import
    bool learnLookups() const;     // import
    bool firstLineIsHeader() const; // import

    // The controls, for tests.
    QListWidget *allFields() const { return source_; }
    QListWidget *includedFields() const { return included_; }
    QToolButton *includeButton() const { return include_; }
    QToolButton *excludeButton() const { return exclude_; }
    QToolButton *includeAllButton() const { return includeAll_; }
    QToolButton *excludeAllButton() const { return excludeAll_; }
    QToolButton *moveUpButton() const { return moveUp_; }
    QToolButton *moveDownButton() const { return moveDown_; }
    QRadioButton *tabsButton() const { return tabs_; }
    QRadioButton *commasButton() const { return commas_; }
    QRadioButton *otherSeparatorButton() const { return otherSeparator_; }
    QLineEdit *otherSeparatorEdit() const { return separatorEdit_; }
    QRadioButton *nothingButton() const { return nothing_; }
    QRadioButton *quotesButton() const { return quotes_; }
    QRadioButton *otherDelimiterButton() const { return otherDelimiter_; }
    QLineEdit *otherDelimiterEdit() const { return delimiterEdit_; }
    QComboBox *encodingBox() const { return encoding_; }
    QCheckBox *optionBox() const { return option_; }
    QPlainTextEdit *preview() const { return preview_; }
    QCheckBox *headerBox() const { return header_; }
    QPushButton *okButton() const { return ok_; }

private:
    void includeSelected();
    void excludeSelected();
    void includeAll();
    void excludeAll();
    void moveSelected(int by);
    void updateControls();
    QWidget *makeFileView(const ImportFile &file);
    // The preview in the chosen encoding, and the header box's guess until the user ticks
    // or unticks it himself.
    void showFileStart();

    Direction direction_;
    QList<ExchangeField> fields_;
    QList<ExchangeField> chosen_;
    QListWidget *source_;
    QListWidget *included_;
    QToolButton *include_;
    QToolButton *exclude_;
    QToolButton *includeAll_;
    QToolButton *excludeAll_;
    QToolButton *moveUp_;
    QToolButton *moveDown_;
    QRadioButton *tabs_;
    QRadioButton *commas_;
    QRadioButton *otherSeparator_;
    QLineEdit *separatorEdit_;
    QRadioButton *nothing_;
    QRadioButton *quotes_;
    QRadioButton *otherDelimiter_;
    QLineEdit *delimiterEdit_;
    QComboBox *encoding_;
    QCheckBox *option_;
    QPushButton *ok_;
    QByteArray head_;
    QPlainTextEdit *preview_ = nullptr;
    QCheckBox *header_ = nullptr;
    bool headerChosen_ = false;
};

} // namespace numora::exchange
