#include "options/widgets/account_options_pages.h"

#include "options/widgets/choice_group.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace numora::options {

SecurityOptionsPage::SecurityOptionsPage(const settings::ProgramOptions &options, const QString &dataRoot,
                                         QWidget *parent)
    : QWidget(parent),
      password_(new ChoiceGroup(QStringLiteral("Password"),
                                {QStringLiteral("Password Required"), QStringLiteral("Password Not Required")}, this)),
      publicFilesAccess_(new ChoiceGroup(QStringLiteral("Public Files Access Rights (All Users)"),
                                         {QStringLiteral("As Specified In Accounts"), QStringLiteral("Read and Write"),
                                          QStringLiteral("Read Only"), QStringLiteral("None")},
                                         this)),
      dataRoot_(new QLineEdit(dataRoot, this))
{
    auto *root = new QGroupBox(QStringLiteral("Data Root Directory:"), this);
    (new QVBoxLayout(root))->addWidget(dataRoot_);
    dataRoot_->setAccessibleName(root->title());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(password_);
    layout->addWidget(publicFilesAccess_);
    layout->addWidget(root);
    layout->addStretch();
    password_->choose(int(options.passwordMode));
    publicFilesAccess_->choose(int(options.publicFilesAccess));
    connect(publicFilesAccess_, &ChoiceGroup::chosenChanged, this, [this] { keptAccess_.reset(); });
}

void SecurityOptionsPage::store(settings::ProgramOptions &options) const
{
    storeChoice(*password_, options.passwordMode);
    if (keptAccess_)
        options.publicFilesAccess = *keptAccess_;
    else
        storeChoice(*publicFilesAccess_, options.publicFilesAccess);
}

QString SecurityOptionsPage::dataRootText() const { return dataRoot_->text(); }

void SecurityOptionsPage::setPublicAccessFixed(bool fixed)
{
    const std::optional<settings::PublicFilesAccess> kept = std::exchange(keptAccess_, std::nullopt);
    if (fixed)
        publicFilesAccess_->choose(int(settings::PublicFilesAccess::ReadAndWrite));
    else if (kept)
        publicFilesAccess_->choose(int(*kept));
    publicFilesAccess_->setEnabled(!fixed);
}

void SecurityOptionsPage::showSingleUserAccess()
{
    const int stored = publicFilesAccess_->chosen();
    publicFilesAccess_->choose(int(settings::PublicFilesAccess::ReadAndWrite));
    publicFilesAccess_->setEnabled(false);
    if (stored >= 0)
        keptAccess_ = settings::PublicFilesAccess(stored);
}

UsersOptionsPage::UsersOptionsPage(const settings::ProgramOptions &options, QWidget *parent)
    : QWidget(parent),
      usersCount_(new ChoiceGroup(QStringLiteral("Users Count"),
                                  {QStringLiteral("1-User System"), QStringLiteral("Multi-User System")}, this)),
      userAccounts_(new QPushButton(QStringLiteral("&User Accounts"), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(usersCount_);
    layout->addWidget(userAccounts_, 0, Qt::AlignLeft);
    layout->addStretch();
    usersCount_->choose(int(options.usersCount));
    userAccounts_->setEnabled(!singleUser());
    connect(usersCount_, &ChoiceGroup::chosenChanged, this, [this] {
        userAccounts_->setEnabled(!singleUser());
        emit singleUserChosen(singleUser());
    });
    connect(userAccounts_, &QPushButton::clicked, this, &UsersOptionsPage::userAccountsRequested);
}

void UsersOptionsPage::store(settings::ProgramOptions &options) const { storeChoice(*usersCount_, options.usersCount); }

bool UsersOptionsPage::singleUser() const { return usersCount_->chosen() == int(settings::UsersCount::SingleUser); }

} // namespace numora::options
