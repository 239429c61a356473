#pragma once
// TLabelDlg, "Print Labels": shapes the run's current label definition on six pages
// ("Fields", "Page", "Labels", "Body", "Header/Footer", "Logo"), saves it as a named
// template in label.dat or loads one, chooses where a print goes, and hands the print or
// preview to its creator. The rules that need no window live in label_dialog_rules.h and
// label_stock_choice.h; this class wires the controls to them.
//
// The dialog shows the current definition when it opens and stores every control back
// into it when it closes (by any path), before a print or preview and before "&Save".
// Lengths are shown in the definition's unit with the user's decimal separator; while the
// dialog fills its controls, a change of unit, orientation or stock is no user's change
// and converts, swaps or refills nothing.

#include "reports/label_definition.h"
#include "reports/label_dialog_rules.h"
#include "reports/widgets/label_font_box.h"

#include <QDialog>

#include <functional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace numora {
class Prompt;
}

namespace numora::reports {

class FieldListEditorWidget;
class PrintDestinations;
class TSpinEdit;
struct PrintTarget;
enum class EntryKind;

// What "&Print" and "Pre&view" hand over: the current definition, which the dialog has
// just stored its controls into, and "Copies:", which no definition keeps.
struct LabelPrintOrder {
    const LabelDefinition &definition;
    int copies = 1;
};

// Asks for a logo file starting from `current`; empty when the user cancels.
using LogoChooser = std::function<QString(QWidget *parent, const QString &current)>;
// "Select Logo File": Qt's own file dialog, whose "*.bmp" matches in any letter case.
QString chooseLogoFile(QWidget *parent, const QString &current);

struct LabelDialogSetup {
    LabelDefinition &current; // the run's current definition
    Prompt &prompt;
    PrintDestinations &destinations; // the run's print destination
    QString settingsFolder;          // label.dat
    QString programFolder;           // the stock files
    QStringList fieldNames;          // the field-name list
    std::vector<EntryKind> fieldKinds; // the kind of each of them
    QChar decimalSeparator = QLatin1Char('.');
    // The print to `target` (a printer or a PDF file the user has named) and the preview;
    // the creator runs the job, in one-record mode when it opened the dialog so.
    std::function<void(const LabelPrintOrder &, const PrintTarget &)> print;
    std::function<void(const LabelPrintOrder &)> preview;
    FontChooser chooseFont = chooseFontOnScreen;
    LogoChooser chooseLogo = chooseLogoFile;
    ColourChooser chooseColour = chooseColourOnScreen;
};

class TLabelDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLabelDlg(LabelDialogSetup setup, QWidget *parent = nullptr);
    ~TLabelDlg() override;

    // Stores the controls into the current definition, whichever way the dialog closes.
    void done(int result) override;

    // Commands, as their buttons run them.
    void printLabels();
    void previewLabels();
    void saveTemplate();
    void loadTemplate();
    void selectLogo();
    void showPage(int page);

    // Controls, for tests and for the keyboard order.
    QStackedWidget *pages() const { return pages_; }
    QPushButton *previousButton() const { return previous_; }
    QPushButton *nextButton() const { return next_; }
    QPushButton *printButton() const { return print_; }
    QPushButton *previewButton() const { return preview_; }
    QPushButton *saveButton() const { return save_; }
    QPushButton *loadButton() const { return load_; }
    FieldListEditorWidget *fields() const { return fields_; }
    QRadioButton *paperButton(LabelPaper paper) const;
    QRadioButton *orientationButton(print::Orientation orientation) const;
    QRadioButton *unitButton(MeasureUnit unit) const;
    QRadioButton *labelTypeButton(LabelType type) const;
    QRadioButton *shapeButton(LabelShape shape) const;
    QComboBox *stockList() const { return stock_; }
    QLineEdit *pageWidth() const { return pageWidth_; }
    QLineEdit *pageHeight() const { return pageHeight_; }
    // In the order of SheetGeometryText: width, height, the pitches, the margins, across, down.
    const std::vector<QLineEdit *> &geometryFields() const { return geometry_; }
    TSpinEdit *printFromSpinner() const { return printFrom_; }
    TSpinEdit *copiesSpinner() const { return copies_; }
    TSpinEdit *recordsPerLabelSpinner() const { return recordsPerLabel_; }
    QLineEdit *bodyLeft() const { return bodyLeft_; }
    QLineEdit *bodyTop() const { return bodyTop_; }
    LabelFontBox *bodyFont() const { return bodyFont_; }
    QPlainTextEdit *headerText() const { return headerText_; }
    QLineEdit *headerLeft() const { return headerLeft_; }
    QLineEdit *headerTop() const { return headerTop_; }
    LabelFontBox *headerFont() const { return headerFont_; }
    QLineEdit *logoFile() const { return logoFile_; }
    QLineEdit *logoLeft() const { return logoLeft_; }
    QLineEdit *logoTop() const { return logoTop_; }

private:
    QWidget *makeFieldsPage();
    QWidget *makePagePage();
    QWidget *makeLabelsPage();
    QWidget *makeBodyPage();
    QWidget *makeHeaderPage();
    QWidget *makeLogoPage();
    QLineEdit *lengthField();
    QLineEdit *countField();

    void showDefinition(const LabelDefinition &definition);
    void storeInto(LabelDefinition &definition) const;

    SheetGeometryText shownGeometry() const;
    void showGeometry(const SheetGeometryText &geometry);
    // The controls that hold a length, apart from the sheet's geometry and page size.
    std::vector<QLineEdit *> insideLengths() const;

    void labelTypeChosen(LabelType type);
    void stockChosen();
    void fillFromStock(LabelType type, const QString &wanted);
    void paperChosen();
    void orientationChosen();
    void unitChosen();
    void enableControls();
    void reportTemplatesNotSaved();
    int copies() const;
    // The dialog stored into the current definition, and the sheet checked as the label
    // job will check it, before anything is asked of the user (a PDF file's name).
    bool readyToPrint();

    LabelType labelType() const;
    LabelPaper paper() const;
    print::Orientation orientation() const;
    MeasureUnit unit() const;

    LabelDialogSetup setup_;
    QChar separator_;
    bool filling_ = false;
    MeasureUnit shownUnit_ = MeasureUnit::Inches;
    print::Orientation shownOrientation_ = print::Orientation::Portrait;

    QStackedWidget *pages_;
    QPushButton *previous_;
    QPushButton *next_;
    QPushButton *print_;
    QPushButton *preview_;
    QPushButton *save_;
    QPushButton *load_;
    FieldListEditorWidget *fields_ = nullptr;
    QButtonGroup *paper_ = nullptr;
    QButtonGroup *orientation_ = nullptr;
    QButtonGroup *unit_ = nullptr;
    QButtonGroup *labelType_ = nullptr;
    QButtonGroup *shape_ = nullptr;
    QLineEdit *pageWidth_ = nullptr;
    QLineEdit *pageHeight_ = nullptr;
    QComboBox *stock_ = nullptr;
    std::vector<QLineEdit *> geometry_;
    TSpinEdit *printFrom_ = nullptr;
    TSpinEdit *copies_ = nullptr;
    TSpinEdit *recordsPerLabel_ = nullptr;
    QLineEdit *bodyLeft_ = nullptr;
    QLineEdit *bodyTop_ = nullptr;
    LabelFontBox *bodyFont_ = nullptr;
    QPlainTextEdit *headerText_ = nullptr;
    QLineEdit *headerLeft_ = nullptr;
    QLineEdit *headerTop_ = nullptr;
    LabelFontBox *headerFont_ = nullptr;
    QLineEdit *logoFile_ = nullptr;
    QLineEdit *logoLeft_ = nullptr;
    QLineEdit *logoTop_ = nullptr;
};

} // namespace numora::reports
