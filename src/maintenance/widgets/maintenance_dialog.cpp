#include "maintenance/widgets/maintenance_dialog.h"

#include "core/help_topics.h"
#include "core/progress.h"
#include "platform/busy_cursor.h"
#include "platform/help_window.h"
#include "platform/progress_window.h"
#include "platform/strong_confirmation.h"
#include "platform/window_title.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <optional>

namespace numora::maintenance {

namespace {

struct ButtonEntry {
    Operation operation;
    const char *caption;
    const char *hint;
    bool reminded; // marked when the reminder opened the window
};

constexpr ButtonEntry kButtons[] = {
    {Operation::Reindex, "&Reindex Database", "Rebuild All Indexes", true},
    {Operation::DeleteIndexes, "Delete &Indexes", "Delete Indexes - Decreases Size Of Index File", false},
    {Operation::Pack, "&Pack Database", "Remove Deleted Records", true},
    {Operation::DeleteAllRecords, "Delete &All Records", "Very Dangerous - Use With Caution", false},
    {Operation::DeleteSelectedRecords, "&Delete Selected Records", "Delete All Displayed Records (Selected By A Filter)", false},
    {Operation::Repair, "Repair Data &File", "Try To Recreate A Corrupt Data File", false},
    {Operation::Backup, "&Backup", "Backup Current Data File", true},
    {Operation::Restore, "Re&store", "Restore Current Data File from The Backup File", false},
    {Operation::EditLists, "&Edit Lists", "Modify/Create/Delete List Items", false},
    {Operation::DisplayLog, "Display &Log", "Display Maintenance Log", false},
};

} // namespace

MaintenanceDialog::MaintenanceDialog(const MaintenanceSide &side, MaintenanceHooks hooks, bool fromReminder, QWidget *parent)
    : QDialog(parent), close_(new QPushButton(QStringLiteral("&Close"), this))
{
    setWindowTitle(QStringLiteral("Database Maintenance"));
    if (!hooks.strongConfirm)
        hooks.strongConfirm = [this](const QString &operationLine, const QString &warningLine) {
            return platform::StrongConfirmation::ask(
                {.caption = QStringLiteral("Confirm Action"), .operationLine = operationLine, .warningLine = warningLine, .upperCase = true},
                this);
        };
    hooks.running = [this, given = std::move(hooks.running)](bool running) {
        setRunning(running);
        if (given)
            given(running);
    };
    if (!hooks.withProgress)
        hooks.withProgress = [&progress = side.progress](const QString &caption, const std::function<void()> &pass) {
            std::optional<platform::ProgressPass> shown;
            if (auto *window = dynamic_cast<platform::ProgressWindow *>(&progress))
                shown.emplace(*window, caption);
            pass();
        };
    maintenance_ = std::make_unique<DatabaseMaintenance>(side.database, side.log, side.prompt, side.who, std::move(hooks));

    auto *grid = new QGridLayout;
    int row = 0;
    for (const ButtonEntry &entry : kButtons) {
        auto *marker = new QLabel(QStringLiteral(">>"), this);
        marker->setVisible(fromReminder && entry.reminded);
        auto *button = new QPushButton(QString::fromLatin1(entry.caption), this);
        button->setToolTip(QString::fromLatin1(entry.hint));
        button->setStatusTip(button->toolTip());
        connect(button, &QPushButton::clicked, this, [this, operation = entry.operation] { maintenance_->run(operation); });
        grid->addWidget(marker, row, 0);
        grid->addWidget(button, row, 1);
        markers_.insert(entry.operation, marker);
        buttons_.insert(entry.operation, button);
        ++row;
    }
    grid->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance(QStringLiteral(">>")));
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    auto *help = new QPushButton(QStringLiteral("Help"), this);
    connect(help, &QPushButton::clicked, this, [this] { platform::showHelp(this, help::Maintenance); });
    auto *closing = new QHBoxLayout;
    closing->addWidget(close_);
    closing->addWidget(help);
    grid->addLayout(closing, row, 1);
    setLayout(grid);
    platform::keepTitleWhole(*this);
}

MaintenanceDialog::~MaintenanceDialog() = default;

bool MaintenanceDialog::markerShown(Operation operation) const
{
    const QLabel *marker = markers_.value(operation);
    return marker && !marker->isHidden();
}

void MaintenanceDialog::setRunning(bool running)
{
    if (running)
        busy_.emplace();
    else
        busy_.reset();
    close_->setEnabled(!running);
}

} // namespace numora::maintenance
