#pragma once
// The record form: the form pages ("Part 1" ...) of the main window with one label and
// one field control per record field, built from a product layout. It binds the controls
// to the record's fields by field number (the Tag of label and control), moves a record's
// values into the controls and back for the editing rules (RecordSession), and carries
// what the user does to the form itself: the field and label menus, Tab across pages,
// the stretch with the pane, and the page order kept in the settings folder.
//
// What the layout decides (pages, binding, date order) is planForm(); the class is
// defined over files by job: record_form_pages.cpp (building, wiring, Tab), _values
// (RecordForm), _display (found-field mark, settings, lookups, page order), _menus
// (field and label menus), _fit (room for fonts and labels).
//
// Field 24 (attachment) is a plain button edit showing the file name until the
// multimedia edit exists.

#include "mainwin/coin_layout.h"
#include "mainwin/widgets/form_field.h"
#include "mainwin/form_fit.h"
#include "mainwin/record_session.h"
#include "settings/colour_editing.h"
#include "settings/database_options.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QScrollArea;

namespace numora {
class Prompt;
}
namespace numora::editors {
class TDateEdit;
class THandOffEdit;
}
namespace numora::platform {
class ProgressWindow;
}
namespace numora::settings {
class ColourScheme;
class LabelTemplateList;
struct RunSettings;
}
namespace numora::database {
class DatabaseManager;
class LookupList;
}

namespace numora::mainwin {

using settings::ColourGroup;

// What the form works with; everything must outlive it.
struct RecordFormContext {
    settings::RunSettings &settings; // field names, date formats, fonts, Auto-Fill, folders
    Prompt &prompt;
    platform::ProgressWindow &progress; // the Edit Lists window's "Update Lists"
    const settings::ColourScheme &colours;
    database::DatabaseManager &database; // the open database's folders and record table
    settings::LabelTemplateList &labelTemplates;
};

class RecordFormPages : public QTabWidget, public RecordForm {
    Q_OBJECT
public:
    explicit RecordFormPages(const RecordFormContext &context, const FormLayout &layout = coinLayout(),
                             QWidget *parent = nullptr);
    ~RecordFormPages() override;

    // RecordForm. Loading stops at damaged memo or picture data after saying so.
    bool loadFrom(const store::Table &table) override;
    [[nodiscard]] bool writeTo(store::Table &table) override;
    // Pictures too are written whatever was done to them.
    [[nodiscard]] bool copyTo(store::Table &table) override;
    bool loadTemplate(const store::Table &table, QDate today) override;
    void clear() override;
    bool isEmpty() const override;
    bool requiredFieldsFilled() const override;
    [[nodiscard]] bool checkValues() override;
    void setEditable(bool editable) override;
    void focusFirstField() override;


    // Field positions (0-based) that must be filled before a record is saved, and those
    // whose empty date is stored as today. Both are empty in this product.
    QList<int> requiredFields;
    QList<int> todayDefaultFields;

    // The binding: position p holds the field control of the p-th field number present.
    int fieldCount() const { return int(fields_.size()); }
    const FormField &field(int position) const { return fields_.at(size_t(position)); }
    QWidget *fieldControl(int position) const { return field(position).control; }
    // The label of field `position + 1`; null when the layout has no such field.
    QLabel *fieldLabel(int position) const;
    const QList<editors::TDateEdit *> &dateControls() const { return dateControls_; }
    // Field controls on the form page `page` in layout order.
    int fieldCountOnPage(int layoutPage) const;

    // Shows the page that holds the field and returns its control.
    QWidget *showField(int position);
    // Find's mark on the field it found: red background, yellow text, the focus, and for
    // a multi-line field `foundText` selected. The previous mark is taken off.
    void highlightFoundField(int position, const QString &foundText = {});

    // Binds the lookup fields to the open database's lists (again after another database
    // was opened).
    void attachDatabase();
    // The field-name list into the labels; the window then updates the list's captions.
    void applyLabels();
    void applyDateFormats();
    // A date of the record table's `column` as its date field shows it.
    QString dateText(int column, const QDate &date) const;
    // Multi-line fields take the multi-line font, the others the one-line font; the pages
    // make room for them, and scroll when the pane is too small for what they need. The
    // window then lays itself out again (fontsChanged).
    void applyFieldFonts();
    // Normal colours, or the read-only ones while the form is not editable.
    void applyColours();
    void reloadLookupLists();
    // For a lookup field its list and its source file ("list1.dbf"); null and empty for
    // other fields.
    const database::LookupList *lookupData(int position) const;
    QString lookupSource(int position) const;

    // The page order file of the open database in the settings folder.
    void readPageOrder();
    [[nodiscard]] bool writePageOrder() const;

    // The popups as they open now; the caller runs them.
    std::unique_ptr<QMenu> createFieldMenu(int position);
    std::unique_ptr<QMenu> createLabelMenu(int fieldNumber);
    // The label menu's commands.
    void changeLabelText(int fieldNumber);
    void editLabelColours();
    void loadLabelsFromTemplate();
    void saveLabelsAsTemplate();

    // Replaceable for tests. Asks one line of text (caption, prompt, starting text);
    // none when cancelled.
    std::function<std::optional<QString>(const QString &, const QString &, const QString &)> askText;
    // The "Load Labels From Template" choice among the template names; none for Cancel.
    std::function<std::optional<QString>(const QStringList &)> chooseLabelTemplate;
    std::function<std::optional<QFont>(const QFont &)> chooseFont;
    // The "Set Colors" window for a group; true when OK changed the scheme. Without it
    // the colour items are disabled.
    std::function<bool(ColourGroup)> editColours;
    // The "Edit Lists" window preset to list `index`.
    std::function<void(int index)> editLists;

signals:
    // A control's value changed, by the user or by loading a record.
    void valuesChanged();
    void labelsChanged();
    void fontsChanged();
    void coloursChanged();
    // A date format changed: the record list shows dates anew.
    void listRefreshRequested();
    void helpRequested(int context);

protected:
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Page {
        QScrollArea *scroll = nullptr; // the tab: the panel scrolls when its fields do not fit
        QWidget *panel = nullptr;
        int layoutPage = 0;
        int fieldCount = 0;
    };

    static void selectFoundText(QPlainTextEdit &memo, const QString &foundText);
    // The widget the user right-clicks: a lookup's edit part rather than the combo box.
    static QWidget *menuTarget(QWidget *control);
    void storeLabels();

    void buildPages(const FormLayout &layout);
    // The field's label and control on its page, not bound yet.
    FormField addField(const FieldLayout &layout);
    // A screen reader names the field by its label, also once the user renamed it: a
    // combo box's own name would otherwise be its value.
    static void nameByLabel(const QLabel *label);
    void wireField(const FormField &field);
    void watchChanges(const FormField &field);
    // Pastes as much of the clipboard's text as the field's column holds, and says what
    // was left out.
    void pasteWhatFits(QLineEdit &edit);
    void takeTypedNumbers();
    void wireDateField(editors::TDateEdit *edit);
    void wireHandOffField(editors::THandOffEdit *edit);
    [[nodiscard]] bool writeFields(store::Table &table, PictureWrite pictures);
    void reportDamagedRecord(const store::Table &table);
    int positionOf(const QWidget *control) const;
    int focusedPosition() const;
    bool moveFocus(int from, bool next);
    void focusOnPage(QWidget *page, bool first);
    void editFont(bool multiLine);
    void runColourGroup(ColourGroup group);
    void changeDateFormat(editors::TDateEdit *edit, int format);
    void openEditLists(int position);
    void applyFieldColours(const FormField &field);
    QWidget *tabOf(QWidget *panel) const;
    std::vector<FieldNeeds> needsOn(const QWidget *panel) const;
    static QString typicalValue(const FormField &field);
    // Fits the pages to the fonts and labels shown now, and places them in the viewport.
    void fit();
    void placeAll(QSize viewport);
    // Where the controls and labels stand, page by page in field order, and placing them.
    std::vector<StretchPage> arrangement() const;
    void arrange(size_t page, const StretchPage &fields);
    void popUpLabelMenu(QLabel *label);

    RecordFormContext context_;
    std::vector<FormField> fields_;
    std::vector<QLabel *> labels_;
    QList<editors::TDateEdit *> dateControls_;
    std::vector<std::unique_ptr<Page>> pages_;
    QSize designPageSize_;
    // The controls as the layout places them on a page of the design size, and as they
    // fit the fonts and labels shown now.
    std::vector<StretchPage> design_;
    std::vector<FittedPage> fitted_;
    bool editable_ = true;
    QPointer<QWidget> highlighted_;
};

} // namespace numora::mainwin
