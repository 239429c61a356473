#pragma once
// "Define Attributes" (THtmlAttributesDlg): the look of one part of one page level of the
// HTML report definition. It edits copies of the whole definition and of the level's page
// definition; the wizard copies both back after "&OK", the page definition last, and
// "&Cancel" leaves its own definition untouched. The menu page is a page of its own
// inside the dialog: its "&OK" and "&Cancel" keep or drop the menu edits and return to
// "Page Attributes:".

#include "html/html_definition.h"
#include "html/wizard_rules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace numora {
class Prompt;
}

namespace numora::html {

class ColourBox;
class HtmlTextEdit;
class LookEditor;
class PictureBox;

struct AttributesSource {
    const HtmlReportDefinition &definition;
    int level = 0; // 0 main page, 1 and 2 the lower levels
    PagePart part = PagePart::Attributes;
    // Where changed pictures are kept (attribute_rules.h).
    QString settingsFolder;
};

class THtmlAttributesDlg : public QDialog {
    Q_OBJECT
public:
    // `prompt` must outlive the dialog.
    THtmlAttributesDlg(const AttributesSource &source, Prompt &prompt, QWidget *parent = nullptr);
    ~THtmlAttributesDlg() override;

    // The copies, as "&OK" left them.
    const HtmlReportDefinition &definition() const { return definition_; }
    const PageDefinition &page() const { return page_; }

    AttributesPage shownPage() const;
    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }

    // Page "Page Attributes:".
    QCheckBox *embedBox() const { return embed_; }
    QComboBox *pageMenuBox() const { return pageMenu_; }
    QPushButton *editMenuButton() const { return editMenu_; }
    PictureBox *backgroundPicture() const { return background_; }
    QLineEdit *titleEdit() const { return pageTitle_; }
    // Header and footer page.
    LookEditor *titleLook() const { return titleLook_; }
    HtmlTextEdit *headerText() const { return text_; }
    PictureBox *headerPicture() const { return headerPicture_; }
    // Menu page.
    QComboBox *menuChoice() const { return menuChoice_; }
    QListWidget *menuItems() const { return items_; }
    QPushButton *addItemButton() const { return addItem_; }
    QLineEdit *itemTextEdit() const { return itemText_; }

    void accept() override;
    void reject() override;

private:
    QWidget *makePageAttributesPage();
    QWidget *makeHeaderFooterPage();
    QWidget *makeRecordBodyPage();
    QWidget *makeGroupBodyPage();
    QWidget *makeMenuPage();
    void showPage(AttributesPage page);
    void showPageAttributes();
    void storePageAttributes();
    void showHeaderFooter();
    void storeHeaderFooter();
    void showRecordBody();
    void storeRecordBody();
    void showGroupBody();
    void storeGroupBody();
    void openMenuPage();
    void showMenu();
    void storeMenu();
    void showItem(int row);
    void storeItem();
    void showItemList(int selected);
    void leaveMenuPage(bool keep);
    void showEmbedding();
    // Asks about a changed picture; on Yes keeps a copy and returns its name.
    QString pictureToStore(PictureBox &box);
    HeaderFooterDefinition &headerFooter();

    HtmlReportDefinition definition_;
    PageDefinition page_;
    AttributesSource opened_;
    Prompt &prompt_;
    // The menus while the menu page is open; copied back on its "&OK".
    PageMenu horizontalEdit_;
    PageMenu verticalEdit_;
    PageMenu *shownMenu_ = nullptr;
    int shownItem_ = -1;

    QStackedWidget *pages_;
    QPushButton *ok_;
    QPushButton *cancel_;
    // Page attributes.
    ColourBox *backgroundColour_;
    QLineEdit *pageTitle_;
    PictureBox *background_;
    QPlainTextEdit *keywords_;
    QPlainTextEdit *description_;
    QCheckBox *prolog_;
    ColourBox *link_;
    ColourBox *visited_;
    ColourBox *active_;
    QCheckBox *embed_;
    QGroupBox *embedding_;
    QSpinBox *leftMargin_;
    QSpinBox *topMargin_;
    ColourBox *leftColour_;
    ColourBox *topColour_;
    QCheckBox *useLeftColour_;
    QCheckBox *useTopColour_;
    QComboBox *pageMenu_;
    QPushButton *editMenu_;
    // Header and footer.
    QLabel *headerFooterTitle_;
    QComboBox *source_;
    QWidget *htmlFileRow_;
    QLineEdit *htmlFile_;
    QWidget *definedAttributes_;
    QLineEdit *title_;
    LookEditor *titleLook_;
    PictureBox *headerPicture_;
    QComboBox *alignment_;
    HtmlTextEdit *text_;
    LookEditor *textLook_;
    // Record body.
    QComboBox *format_;
    QGroupBox *plainOptions_;
    QCheckBox *includeLabels_;
    QCheckBox *separate_;
    QGroupBox *tableOptions_;
    QSpinBox *border_;
    QCheckBox *columnHeaders_;
    QRadioButton *asNeeded_;
    QRadioButton *percent_;
    QRadioButton *pixels_;
    QSpinBox *percentWidth_;
    QSpinBox *pixelWidth_;
    QCheckBox *transparent_;
    QCheckBox *centered_;
    QCheckBox *alternate_;
    QGroupBox *groupHeader_;
    LookEditor *groupHeaderLook_;
    QCheckBox *displayGroupHeader_;
    // Group page body.
    QSpinBox *columns_;
    QCheckBox *listTransparent_;
    QWidget *listBackgroundRow_;
    ColourBox *listBackground_;
    LookEditor *listLook_;
    // Menu.
    QComboBox *menuChoice_;
    QListWidget *items_;
    QPushButton *addItem_;
    QPushButton *deleteItem_;
    QPushButton *moveUp_;
    QPushButton *moveDown_;
    QLineEdit *itemText_;
    QLineEdit *itemHint_;
    QLineEdit *itemUrl_;
    PictureBox *itemPicture_;
    QCheckBox *hideItemText_;
    LookEditor *menuLook_;
};

} // namespace numora::html
