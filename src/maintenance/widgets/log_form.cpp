#include "maintenance/widgets/log_form.h"

#include "core/help_topics.h"
#include "core/prompt.h"
#include "database/activity_log.h"
#include "platform/help_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace numora::maintenance {

namespace {

constexpr int kColumnWidths[] = {80, 80, 150, 500};

} // namespace

TLogForm::TLogForm(database::ActivityLog &log, Prompt &prompt, QWidget *parent)
    : QDialog(parent),
      log_(log),
      prompt_(prompt),
      grid_(new QTableWidget(0, 4, this)),
      delete_(new QPushButton(QStringLiteral("&Delete"), this)),
      clear_(new QPushButton(QStringLiteral("&Clear"), this)),
      ok_(new QPushButton(QStringLiteral("&OK"), this))
{
    setWindowTitle(QStringLiteral("Maintenance Log"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Database File"), QStringLiteral("Description")});
    for (int column = 0; column < 4; ++column)
        grid_->setColumnWidth(column, kColumnWidths[column]);
    grid_->verticalHeader()->hide();
    grid_->setWordWrap(false); // rows stay one line
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->setMinimumWidth(80 + 80 + 150 + 500 + 24);

    delete_->setToolTip(QStringLiteral("Delete Selected Entries"));
    clear_->setToolTip(QStringLiteral("Delete All Entries"));
    auto *help = new QPushButton(QStringLiteral("Help"), this);
    connect(delete_, &QPushButton::clicked, this, &TLogForm::deleteSelected);
    connect(clear_, &QPushButton::clicked, this, &TLogForm::clearAll);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this] { platform::showHelp(this, help::MaintenanceLog); });

    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {delete_, clear_, ok_, help})
        buttons->addWidget(button);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    ok_->setDefault(true);
    showEntries();
}

void TLogForm::showEntries()
{
    const std::vector<database::LogEntry> &entries = log_.entries();
    grid_->setRowCount(int(entries.size()));
    for (int row = 0; row < int(entries.size()); ++row) {
        const database::LogEntry &entry = entries[size_t(row)];
        const QString texts[] = {entry.date, entry.time, entry.databaseName, entry.description};
        for (int column = 0; column < 4; ++column)
            grid_->setItem(row, column, new QTableWidgetItem(texts[column]));
    }
    // The widths are where the columns start: a date or time in a longer system format
    // widens its column instead of being cut.
    for (int column = 0; column < 3; ++column) {
        grid_->resizeColumnToContents(column);
        grid_->setColumnWidth(column, std::max(kColumnWidths[column], grid_->columnWidth(column)));
    }
}

QList<int> TLogForm::selectedRows() const
{
    std::set<int> rows;
    for (const QModelIndex &index : grid_->selectionModel()->selectedRows())
        rows.insert(index.row());
    return QList<int>(rows.begin(), rows.end());
}

void TLogForm::deleteSelected()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty() || !prompt_.confirm(QStringLiteral("Remove Selected Items?")))
        return;
    log_.removeEntries(rows);
    showEntries();
}

void TLogForm::clearAll()
{
    if (!prompt_.confirm(QStringLiteral("Delete ALL Items?")))
        return;
    log_.clear();
    showEntries();
}

} // namespace numora::maintenance
