#include "options/widgets/options_window.h"

#include "settings/login_state.h"

#include "core/help_topics.h"
#include "options/options_closing.h"
#include "options/widgets/account_options_pages.h"
#include "options/widgets/choice_group.h"
#include "options/widgets/colors_options_page.h"
#include "options/widgets/data_options_page.h"
#include "options/widgets/date_options_page.h"
#include "options/widgets/font_options_page.h"
#include "options/widgets/user_interface_page.h"
#include "platform/help_window.h"
#include "settings/settings_messages.h"
#include "store/folder_lookup.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace numora::options {

OptionsWindow::OptionsWindow(const OptionsContext &context, QWidget *parent)
    : QDialog(parent), context_(context), pages_(new QTabWidget(this)),
      previous_(new QPushButton(QStringLiteral("<< &Previous"), this)),
      next_(new QPushButton(QStringLiteral("&Next >>"), this)), close_(new QPushButton(QStringLiteral("&Close"), this))
{
    setWindowTitle(QStringLiteral("Options"));
    beep = [] { QApplication::beep(); };
    openUserAccounts = [] {};

    settings::RunSettings &run = context_.settings;
    dataRootAtOpen_ = settings::dataRootFolder(run.programOptions, run.folders.programFolder);
    userInterface_ = new UserInterfacePage(run.databaseOptions);
    data_ = new DataOptionsPage(run.fieldNames, context_.labelTemplates, run.databaseOptions,
                                run.folders.settingsFolder, context_.prompt);
    date_ = new DateOptionsPage(context_.dateFieldNames, run.dateFormats);
    colors_ = new ColorsOptionsPage(context_.colours, run.folders.settingsFolder, context_.prompt,
                                    settings::worksReadOnly(run.login, run.folders));
    fonts_ = new FontOptionsPage(run.databaseOptions);
    security_ = new SecurityOptionsPage(run.programOptions, dataRootAtOpen_);
    users_ = new UsersOptionsPage(run.programOptions);
    QWidget *const ordered[kOptionsPageCount] = {userInterface_, data_, date_, colors_, fonts_, security_, users_};
    for (int i = 0; i < kOptionsPageCount; ++i)
        pages_->addTab(ordered[i], optionsPageCaption(OptionsPage(i)));
    // Opening the window changes no stored value: in a 1-user system the access shows
    // what applies and goes grey, and the stored choice is kept.
    if (users_->singleUser())
        security_->showSingleUserAccess();

    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(previous_);
    buttons->addWidget(next_);
    buttons->addWidget(close_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
    close_->setDefault(true);

    connect(pages_, &QTabWidget::currentChanged, this, &OptionsWindow::pageChosen);
    connect(previous_, &QPushButton::clicked, this, [this] { pages_->setCurrentIndex(shownPage_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { pages_->setCurrentIndex(shownPage_ + 1); });
    connect(close_, &QPushButton::clicked, this, &OptionsWindow::closeAndStore);
    connect(help, &QPushButton::clicked, this, [this] { platform::showHelp(this, help::ProgramOptions); });
    connect(users_, &UsersOptionsPage::singleUserChosen, security_, &SecurityOptionsPage::setPublicAccessFixed);
    connect(users_, &UsersOptionsPage::userAccountsRequested, this, [this] { openUserAccounts(); });
    showButtons();
}

OptionsWindow::~OptionsWindow() = default;

void OptionsWindow::showPage(OptionsPage page) { pages_->setCurrentIndex(int(page)); }

OptionsPage OptionsWindow::currentPage() const { return OptionsPage(pages_->currentIndex()); }

void OptionsWindow::pageChosen(int index)
{
    if (isSupervisorOnly(OptionsPage(index)) && !context_.settings.login.supervisor) {
        // Back to where the user was before the refusal is told, so the window never
        // shows the page for a moment.
        const QSignalBlocker blocked(pages_);
        pages_->setCurrentIndex(shownPage_);
        beep();
        context_.prompt.inform(kSupervisorOnlyPage, MessageKind::Warning);
        return;
    }
    shownPage_ = index;
    showButtons();
}

void OptionsWindow::showButtons()
{
    previous_->setVisible(shownPage_ > 0);
    next_->setVisible(shownPage_ < int(lastReachablePage(context_.settings.login.supervisor)));
}

void OptionsWindow::closeAndStore()
{
    settings::RunSettings &run = context_.settings;
    const settings::UsersCount usersBefore = run.programOptions.usersCount;
    storePages();
    coloursChanged_ = colors_->changed();
    // A user who may not write the public folder keeps his choices for this run only.
    if (!settings::worksReadOnly(run.login, run.folders))
        saveFiles();
    changeDataRoot({dataRootAtOpen_, security_->dataRootText()}, run.programOptions, run.databaseOptions,
                   run.folders.programFolder, context_.prompt);
    offerPasswordProtection(usersBefore, run.programOptions, context_.prompt);
    accept();
}

void OptionsWindow::reject()
{
    colors_->restore();
    QDialog::reject();
}

void OptionsWindow::storePages()
{
    settings::RunSettings &run = context_.settings;
    userInterface_->store(run.databaseOptions);
    data_->store(run.databaseOptions);
    run.fieldNames.setNames(data_->names());
    date_->store(run.dateFormats);
    fonts_->store(run.databaseOptions);
    security_->store(run.programOptions);
    users_->store(run.programOptions);
}

// Whatever cannot be written is told once, naming every file, so one unwritable folder
// does not bring up a message per file; the other files are still written.
void OptionsWindow::saveFiles()
{
    const settings::RunSettings &run = context_.settings;
    const QString schemePath = QDir(run.folders.databaseFolder).filePath(settings::kColourSchemeFile);
    const QString labelsPath = store::resolveInFolder(run.folders.settingsFolder, settings::kFieldNamesFile);
    const QString datesPath = store::resolveInFolder(run.folders.settingsFolder, settings::kDateFormatsFile);
    QStringList failed;
    if (!context_.colours.save(schemePath))
        failed << schemePath;
    if (!run.fieldNames.writeTo(labelsPath))
        failed << labelsPath;
    if (!run.dateFormats.writeTo(datesPath))
        failed << datesPath;
    if (!failed.isEmpty())
        context_.prompt.inform(settings::message::kCouldNotSaveOptions, MessageKind::Error,
                               QStringLiteral("Cannot write %1").arg(failed.join(QStringLiteral(", "))));
}

} // namespace numora::options
