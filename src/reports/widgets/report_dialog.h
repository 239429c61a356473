#pragma once
// TReportDlg, "Print Report": shapes the current report definition on five pages
// ("Fields", "Options", "Page", "Fonts", "Title"), saves and loads report templates,
// chooses the destination and hands a print or preview job to its creator. Closing it
// by any button stores what it shows into the current definition. Like "Print Labels", it
// stays open after a print, finished or cancelled, until the user closes it: a second copy
// or a corrected printout is one click away.
//
// The dialog does not run printouts: "&Print" and "Pre&view" hand the job over through
// the callbacks the main window gives it, which put it on the status window, a PDF file
// or a printer, and the preview. The rules behind the controls are the core functions of
// report_dialog_rules.h and the FieldListEditor.

#include "reports/report_definition.h"
#include "reports/report_entries.h"
#include "reports/report_printer.h"
#include "reports/widgets/colour_button.h"

#include <QDialog>
#include <QFont>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace numora {
class Prompt;
}

namespace numora::reports {

class DestinationChooser;
class FieldListEditorWidget;
class PrintDestinations;
struct PrintTarget;

struct ReportDialogContext {
    ReportDefinition &current;         // the run's current definition
    QString settingsFolder;            // holds report.dat
    QStringList fieldNames;            // the field-name list
    std::vector<EntryKind> fieldKinds; // the kind of each field, e.g. fieldKindsOf(...)
    QChar decimalSeparator = u'.';
    bool oneRecord = false;          // "Print Record": only the current record
    PrintDestinations &destinations; // the run's, kept beyond the dialog
    Prompt &prompt;
    // "&Print": the job to the target the user chose (a printer or a PDF file).
    std::function<void(const ReportJob &, const PrintTarget &)> print;
    // "Pre&view": the job to the preview.
    std::function<void(const ReportJob &)> preview;
};

class TReportDlg : public QDialog {
    Q_OBJECT
public:
    enum Page { FieldsPage, OptionsPage, PagePage, FontsPage, TitlePage, PageCount };

    // The context's references must outlive the dialog.
    explicit TReportDlg(ReportDialogContext context, QWidget *parent = nullptr);
    ~TReportDlg() override;

    // Stores the controls into the current definition on every way out.
    void done(int result) override;

    // What the controls show, as a definition (the current one's other fields kept).
    ReportDefinition shown() const;
    int currentPage() const;
    void showPage(int page);

    // Questions the dialog asks through windows of its own; tests replace them.
    // The template name ("Save Report Template", "Enter Report Name:"); nothing on Cancel.
    std::function<std::optional<QString>()> askTemplateName;
    // The font dialog, preset with `font`; nothing on Cancel.
    std::function<std::optional<QFont>(const QFont &font)> chooseFont;
    // "Change Colour": the colour dialog, preset with the font's colour; nothing on Cancel.
    ColourChooser chooseColour = chooseColourOnScreen;

    FieldListEditorWidget *fieldList() const { return fieldList_; }
    QLineEdit *widthEdit() const { return width_; }
    QLabel *widthLabel() const { return widthLabel_; }
    QButtonGroup *fieldNamesChoice() const { return fieldNames_; }
    QButtonGroup *layoutChoice() const { return layout_; }
    QButtonGroup *gridChoice() const { return grid_; }
    QGroupBox *gridBox() const { return gridBox_; }
    QButtonGroup *unitChoice() const { return unit_; }
    QGroupBox *totalsBox() const { return totalsBox_; }
    QButtonGroup *totalsChoice() const { return totals_; }
    QLineEdit *leftMargin() const { return left_; }
    QLineEdit *rightMargin() const { return right_; }
    QLineEdit *topMargin() const { return top_; }
    QLineEdit *bottomMargin() const { return bottom_; }
    QLineEdit *pageWidth() const { return pageWidth_; }
    QLineEdit *pageHeight() const { return pageHeight_; }
    QButtonGroup *paperChoice() const { return paper_; }
    QButtonGroup *orientationChoice() const { return orientation_; }
    QLabel *fontName() const { return fontName_; }
    QLabel *fontStyle() const { return fontStyle_; }
    QLabel *fontSize() const { return fontSize_; }
    QLineEdit *title() const { return title_; }
    QButtonGroup *titleChoice() const { return titleOption_; }
    QButtonGroup *pageNumberChoice() const { return pageNumber_; }
    QPushButton *previousButton() const { return previous_; }
    QPushButton *nextButton() const { return next_; }
    QPushButton *printButton() const { return print_; }
    QPushButton *previewButton() const { return preview_; }
    QPushButton *saveButton() const { return save_; }
    QPushButton *loadButton() const { return load_; }
    QPushButton *closeButton() const { return close_; }
    DestinationChooser *destination() const { return destination_; }

private:
    QWidget *makeFieldsPage();
    QWidget *makeOptionsPage();
    QWidget *makePagePage();
    QWidget *makeFontsPage();
    QWidget *makeTitlePage();
    QGroupBox *makeChoices(const QString &title, const QStringList &texts, QButtonGroup *&group);
    QLineEdit *makeLengthEdit();

    void showDefinition(const ReportDefinition &definition);
    void showFont(const QString &name, quint8 style, int size);
    void showPaperSize();
    void showEntry();
    void layoutChosen();
    void unitChosen();
    void widthTyped(const QString &text);
    void changeFont();
    void storeIntoCurrent();
    std::optional<ReportJob> checkedJob();
    void printReport();
    void previewReport();
    void saveTemplate();
    void loadTemplate();
    void enableRunButtons();

    ReportDialogContext context_;
    MeasureUnit shownUnit_ = MeasureUnit::Inches; // what the lengths are in, between unit changes
    QString fontNameValue_;
    quint8 fontStyleValue_ = 0;
    int fontSizeValue_ = 10;
    ColourButton *fontColour_ = nullptr;
    bool filling_ = false;
    bool typingWidth_ = false;

    QStackedWidget *pages_;
    FieldListEditorWidget *fieldList_ = nullptr;
    QLabel *widthLabel_ = nullptr;
    QLineEdit *width_ = nullptr;
    QButtonGroup *fieldNames_ = nullptr;
    QButtonGroup *layout_ = nullptr;
    QButtonGroup *grid_ = nullptr;
    QGroupBox *gridBox_ = nullptr;
    QButtonGroup *unit_ = nullptr;
    QButtonGroup *totals_ = nullptr;
    QGroupBox *totalsBox_ = nullptr;
    QLineEdit *left_ = nullptr;
    QLineEdit *right_ = nullptr;
    QLineEdit *top_ = nullptr;
    QLineEdit *bottom_ = nullptr;
    QLineEdit *pageWidth_ = nullptr;
    QLineEdit *pageHeight_ = nullptr;
    QButtonGroup *paper_ = nullptr;
    QButtonGroup *orientation_ = nullptr;
    QWidget *sheetPicture_ = nullptr;
    QLabel *fontName_ = nullptr;
    QLabel *fontStyle_ = nullptr;
    QLabel *fontSize_ = nullptr;
    QLineEdit *title_ = nullptr;
    QButtonGroup *titleOption_ = nullptr;
    QButtonGroup *pageNumber_ = nullptr;
    QPushButton *previous_ = nullptr;
    QPushButton *next_ = nullptr;
    QPushButton *print_ = nullptr;
    QPushButton *preview_ = nullptr;
    QPushButton *save_ = nullptr;
    QPushButton *load_ = nullptr;
    QPushButton *close_ = nullptr;
    DestinationChooser *destination_ = nullptr;
};

} // namespace numora::reports
