#pragma once
// The "Options" window: seven pages walked with "<< &Previous" and "&Next >>". It edits
// copies of the options and stores them only on "&Close", which also writes the colour
// scheme, the field names and the date formats and asks about a new data root; any other
// way out keeps the options as they were and puts the colour scheme back.

#include "core/prompt.h"
#include "options/options_navigation.h"
#include "settings/colour_scheme.h"
#include "settings/startup_settings.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTabWidget;

namespace numora::settings {
class LabelTemplateList;
}

namespace numora::options {

class ColorsOptionsPage;
class DataOptionsPage;
class DateOptionsPage;
class FontOptionsPage;
class SecurityOptionsPage;
class UserInterfacePage;
class UsersOptionsPage;

// What the window works on; everything must outlive it.
struct OptionsContext {
    settings::RunSettings &settings;
    settings::ColourScheme &colours;
    settings::LabelTemplateList *labelTemplates; // null: no field-name templates
    QStringList dateFieldNames;                  // the form's date fields in form order
    Prompt &prompt;
};

class OptionsWindow : public QDialog {
    Q_OBJECT
public:
    explicit OptionsWindow(const OptionsContext &context, QWidget *parent = nullptr);
    ~OptionsWindow() override;

    // Whether "&Close" changed the colour scheme.
    bool coloursChanged() const { return coloursChanged_; }

    void showPage(OptionsPage page);
    OptionsPage currentPage() const;
    void closeAndStore();
    void reject() override;

    QPushButton *previousButton() const { return previous_; }
    QPushButton *nextButton() const { return next_; }
    QPushButton *closeButton() const { return close_; }
    UserInterfacePage *userInterfacePage() const { return userInterface_; }
    DataOptionsPage *dataPage() const { return data_; }
    DateOptionsPage *datePage() const { return date_; }
    FontOptionsPage *fontPage() const { return fonts_; }
    SecurityOptionsPage *securityPage() const { return security_; }
    UsersOptionsPage *usersPage() const { return users_; }

    // Replaceable for tests: the sound a refused page makes; "&User Accounts".
    std::function<void()> beep;
    std::function<void()> openUserAccounts;

private:
    void pageChosen(int index);
    void showButtons();
    void storePages();
    void saveFiles();

    OptionsContext context_;
    QTabWidget *pages_;
    UserInterfacePage *userInterface_;
    DataOptionsPage *data_;
    DateOptionsPage *date_;
    ColorsOptionsPage *colors_;
    FontOptionsPage *fonts_;
    SecurityOptionsPage *security_;
    UsersOptionsPage *users_;
    QPushButton *previous_;
    QPushButton *next_;
    QPushButton *close_;
    QString dataRootAtOpen_;
    int shownPage_ = 0;
    bool coloursChanged_ = false;
};

} // namespace numora::options
