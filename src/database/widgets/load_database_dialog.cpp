#include "database/widgets/load_database_dialog.h"

#include "core/help_topics.h"
#include "database/widgets/database_info_dialog.h"
#include "platform/help_window.h"
#include "platform/strong_confirmation.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace numora::database {

namespace {

platform::StrongConfirmationText databaseDeletionConfirmation()
{
    return {.caption = QStringLiteral("Confirm"),
            .operationLine = QStringLiteral("If you want to Delete the Database please"),
            .warningLine = QStringLiteral("WARNING! This operation cannot be Undone!"),
            .upperCase = true};
}

} // namespace

TLoadDatabaseDlg::TLoadDatabaseDlg(DatabaseChoice &choice, std::function<bool()> securityCheck, QWidget *parent)
    : QDialog(parent), choice_(choice), securityCheck_(std::move(securityCheck)),
      private_(new QRadioButton(QStringLiteral("Private"))), public_(new QRadioButton(QStringLiteral("Public"))),
      list_(new QListWidget(this)), realFileName_(new QLabel(this)),
      edit_(new QPushButton(QStringLiteral("&Edit"), this)), new_(new QPushButton(QStringLiteral("&New"), this)),
      delete_(new QPushButton(QStringLiteral("&Delete"), this)), load_(new QPushButton(QStringLiteral("&Load"), this)),
      cancel_(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setWindowTitle(QStringLiteral("Load Database"));
    auto *type = new QGroupBox(QStringLiteral("Database Type"), this);
    auto *typeLayout = new QHBoxLayout(type);
    typeLayout->addWidget(private_);
    typeLayout->addWidget(public_);
    auto *group = new QButtonGroup(this);
    group->addButton(private_);
    group->addButton(public_);

    realFileName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {edit_, new_, delete_, load_, cancel_})
        buttons->addWidget(button);
    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    buttons->addWidget(help);
    buttons->addStretch();
    load_->setDefault(true);

    auto *left = new QVBoxLayout;
    left->addWidget(type);
    left->addWidget(list_, 1);
    list_->setAccessibleName(QStringLiteral("Databases"));
    left->addWidget(new QLabel(QStringLiteral("Real File Name:"), this));
    left->addWidget(realFileName_);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(460, 360);

    connect(private_, &QRadioButton::clicked, this, [this] { showType(DatabaseType::Private); });
    connect(public_, &QRadioButton::clicked, this, [this] { showType(DatabaseType::Public); });
    connect(list_, &QListWidget::currentRowChanged, this, &TLoadDatabaseDlg::showRealFileName);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        if (edit_->isEnabled())
            editEntry();
    });
    connect(edit_, &QPushButton::clicked, this, &TLoadDatabaseDlg::editEntry);
    connect(new_, &QPushButton::clicked, this, &TLoadDatabaseDlg::newEntry);
    connect(delete_, &QPushButton::clicked, this, &TLoadDatabaseDlg::deleteEntry);
    connect(load_, &QPushButton::clicked, this, &TLoadDatabaseDlg::loadEntry);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { platform::showHelp(this, help::LoadDatabase); });

    const DatabaseType initial = choice_.initialType();
    (initial == DatabaseType::Public ? public_ : private_)->setChecked(true);
    private_->setEnabled(choice_.typeChangeable());
    public_->setEnabled(choice_.typeChangeable());
    showType(initial);
}

void TLoadDatabaseDlg::showType(DatabaseType type)
{
    static_cast<void>(choice_.chooseType(type)); // a master table that failed has been told and lists nothing
    fillList(0);
}

void TLoadDatabaseDlg::fillList(int selected)
{
    list_->clear();
    for (const DatabaseEntry &entry : choice_.entries())
        list_->addItem(entry.name);
    if (list_->count() > 0)
        list_->setCurrentRow(std::clamp(selected, 0, list_->count() - 1));
    showRealFileName();
    enableButtons();
}

void TLoadDatabaseDlg::enableButtons()
{
    new_->setEnabled(choice_.mayCreate());
    edit_->setEnabled(choice_.mayEditOrDelete());
    delete_->setEnabled(choice_.mayEditOrDelete());
    load_->setEnabled(list_->count() > 0);
}

void TLoadDatabaseDlg::showRealFileName() { realFileName_->setText(choice_.realFileName(list_->currentRow())); }

void TLoadDatabaseDlg::editEntry()
{
    const int row = list_->currentRow();
    if (choice_.edit(row, [this](const DatabaseInformation &shown) { return TDatabaseInfoDlg::edit(shown, choice_.limits(), this); }))
        list_->item(row)->setText(choice_.entries()[size_t(row)].name);
}

void TLoadDatabaseDlg::newEntry()
{
    if (const std::optional<int> made = choice_.create([this](const DatabaseInformation &shown) { return TDatabaseInfoDlg::edit(shown, choice_.limits(), this); }))
        fillList(*made);
}

void TLoadDatabaseDlg::deleteEntry()
{
    const std::optional<int> next = choice_.remove(
        list_->currentRow(), [this] { return platform::StrongConfirmation::confirmed(databaseDeletionConfirmation(), this); },
        securityCheck_);
    if (next)
        fillList(*next);
}

void TLoadDatabaseDlg::loadEntry()
{
    chosen_ = choice_.load(list_->currentRow());
    accept();
}

void TLoadDatabaseDlg::done(int result)
{
    if (result != QDialog::Accepted)
        chosen_.reset();
    choice_.finish();
    QDialog::done(result);
}

} // namespace numora::database
