#pragma once
// The "HTML Report Wizard" (THtmlRepDlg): four pages that edit the current HTML report
// definition ("General Settings", "Data", "Report Elements", "Hyperlinks"), the template
// window, "Define Attributes", and "&Go", which writes the pages and offers the main page
// to the browser. Every control writes through to the definition as it is changed and
// the whole window is redrawn from it, so "store the controls" never has anything left
// to do and the rules between controls live in wizard_rules.h.
//
// The wizard hides itself while it generates and while "Define Attributes" is open, so
// it runs in an event loop of its own (run()): a dialog in exec() would end on hiding.

#include "html/html_definition.h"
#include "html/wizard_rules.h"
#include "settings/date_formats.h"
#include "web/browser_hand_off.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <utility>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;

namespace numora {
class Prompt;
}

namespace numora::platform {
class ProgressWindow;
}

namespace numora::store {
class Table;
}

namespace numora::html {

class ColourBox;
class GroupByChoices;
class LookEditor;
class THtmlAttributesDlg;

inline constexpr char kSettingsNotWrittenMessage[] = "The HTML report settings could not be written to %1!";
// After a report is written, the browser gets the main page this much later.
inline constexpr int kBrowserDelayMs = 3000;

// What the wizard works on; all must outlive it.
struct HtmlReportSources {
    store::Table &table;
    QStringList fieldNames;
    std::function<settings::DateFormat(int column)> dateFormatOf;
    QString settingsFolder;
    // Folders "&Delete" never empties: program, settings, data and database folders and
    // the folders they keep data in.
    QStringList protectedFolders;
    QString homeFolder;
    // Around the walk: the letter tab's range lifted and put back.
    std::function<void()> liftRange;
    std::function<void()> restoreRange;
    web::UrlOpener openUrl = web::desktopUrlOpener();
    // "View in Browser": kept for the run by the caller.
    bool &viewInBrowser;
};

class THtmlRepDlg : public QDialog {
    Q_OBJECT
public:
    enum Page { GeneralSettings, Data, ReportElements, Hyperlinks };

    // Loads html1.dat of the settings folder. `prompt` must outlive the wizard.
    THtmlRepDlg(HtmlReportSources sources, Prompt &prompt, QWidget *parent = nullptr);
    ~THtmlRepDlg() override;

    // Shows the wizard modally until it closes.
    void run();

    const HtmlReportDefinition &definition() const { return definition_; }

    // The save dialog of the main page; tests answer it themselves.
    void setMainPageChooser(std::function<std::optional<QString>(const QString &folder)> chooser);
    // How "Define Attributes" is run: exec() unless a test steps in.
    void setAttributesRunner(std::function<int(THtmlAttributesDlg &)> runner);

    void showStep(int page);
    int step() const;
    void go();
    void defineAttributes(int level, PagePart part);

    QPushButton *previousButton() const { return previous_; }
    QPushButton *nextButton() const { return next_; }
    QCheckBox *viewInBrowserBox() const { return viewInBrowser_; }
    QLineEdit *folderEdit() const { return folder_; }
    QListWidget *allFields() const { return allFields_; }
    QListWidget *selectedFields() const { return selected_; }
    QLineEdit *displayNameEdit() const { return displayName_; }
    QPushButton *includeButton() const { return include_; }
    QPushButton *includeAllButton() const { return includeAll_; }
    QPushButton *excludeButton() const { return exclude_; }
    QPushButton *excludeAllButton() const { return excludeAll_; }
    QPushButton *moveUpButton() const { return moveUp_; }
    QPushButton *moveDownButton() const { return moveDown_; }
    QComboBox *groupBy1Box() const { return groupBy1_; }
    QComboBox *groupBy2Box() const { return groupBy2_; }
    QGroupBox *fieldAttributesBox() const { return fieldAttributes_; }
    QGroupBox *numericAttributesBox() const { return numericAttributes_; }
    QCheckBox *individualBox() const { return individual_; }
    QRadioButton *dataAttributesButton() const { return dataAttributes_; }
    LookEditor *lookEditor() const { return look_; }
    ColourBox *tableBackgroundBox() const { return tableBackground_; }
    QComboBox *levelsBox() const { return levels_; }
    QGroupBox *levelBox(int level) const { return levelBoxes_[level]; }
    QPushButton *defineButton(int level, PagePart part) const;
    QCheckBox *includeBox(int level, PagePart part) const;
    QComboBox *linkFieldBox() const { return linkField_; }
    QComboBox *linkTargetBox() const { return linkTarget_; }
    QPushButton *addLinkButton() const { return addLink_; }
    QPushButton *deleteLinkButton() const { return deleteLink_; }
    QTreeWidget *linkPairs() const { return pairs_; }
    QPushButton *deleteFilesButton() const { return deleteFiles_; }
    QPushButton *clearButton() const { return clear_; }

    void done(int result) override;

private:
    void fitTexts();
    void fitLargestPage();
    QWidget *makeGeneralPage();
    QWidget *makeDataPage();
    QWidget *makeReportElementsPage();
    QWidget *makeHyperlinksPage();
    QWidget *makeLevelBox(int level);
    // Runs `change` on the definition, then redraws every control from it.
    void edit(const std::function<void(HtmlReportDefinition &)> &change);
    void present();
    void presentFieldAttributes();
    FieldDefinition *chosenField();
    // What the look controls edit: the report-wide label or data settings, or with
    // individual attributes the chosen field's own (nothing while no field is chosen).
    TextLook *editedLook();
    ColourValue *editedBackground();
    template <typename Value>
    Value *editedMember(std::pair<Value RecordBodySettings::*, Value RecordBodySettings::*> reportWide,
                        std::pair<Value FieldDefinition::*, Value FieldDefinition::*> fieldOwn);
    void deleteFiles();
    void clearSettings();
    void loadTemplate();
    void saveTemplate();
    platform::ProgressWindow &progressWindow();

    HtmlReportSources sources_;
    Prompt &prompt_;
    HtmlReportDefinition definition_;
    std::unique_ptr<GroupByChoices> groupChoices_;
    std::function<std::optional<QString>(const QString &)> chooseMainPage_;
    std::function<int(THtmlAttributesDlg &)> runAttributes_;
    std::unique_ptr<platform::ProgressWindow> progress_;
    // Redraw one control each; filled as the controls are made.
    std::vector<std::function<void()>> presenters_;
    bool presenting_ = false;
    int chosenField_ = -1;

    QStackedWidget *pages_;
    QPushButton *previous_;
    QPushButton *next_;
    QCheckBox *viewInBrowser_;
    QPushButton *clear_;
    QLineEdit *folder_;
    QPushButton *deleteFiles_;
    QListWidget *allFields_;
    QListWidget *selected_;
    QPushButton *include_;
    QPushButton *includeAll_;
    QPushButton *exclude_;
    QPushButton *excludeAll_;
    QPushButton *moveUp_;
    QPushButton *moveDown_;
    QComboBox *groupBy1_;
    QComboBox *groupBy2_;
    QGroupBox *fieldAttributes_;
    QLineEdit *displayName_;
    QSpinBox *width_;
    QGroupBox *numericAttributes_;
    QSpinBox *decimals_;
    QCheckBox *total_;
    QCheckBox *individual_;
    QRadioButton *labelAttributes_;
    QRadioButton *dataAttributes_;
    LookEditor *look_;
    QWidget *tableBackgroundRow_;
    ColourBox *tableBackground_;
    QComboBox *levels_;
    QGroupBox *levelBoxes_[3] = {};
    QCheckBox *includeBoxes_[3][4] = {};
    QPushButton *defineButtons_[3][4] = {};
    QComboBox *linkField_;
    QComboBox *linkTarget_;
    QPushButton *addLink_;
    QPushButton *deleteLink_;
    QTreeWidget *pairs_;
};

} // namespace numora::html
