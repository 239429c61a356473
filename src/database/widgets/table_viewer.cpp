#include "database/widgets/table_viewer.h"

#include "platform/painted_face.h"

#include "core/help_topics.h"
#include "core/prompt.h"
#include "database/database_manager.h"
#include "database/record_grid_model.h"
#include "database/widgets/edit_field_dialog.h"
#include "database/widgets/navigator_icons.h"
#include "editors/utf8_width_validator.h"
#include "editors/widgets/multi_img_control.h"
#include "platform/help_window.h"
#include "store/store_error.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace numora::database {

namespace {

struct NavigatorItem {
    NavigatorButton button;
    const char *hint;
};

constexpr NavigatorItem kNavigatorItems[] = {
    {NavigatorButton::First, "First record"},   {NavigatorButton::Prior, "Prior record"},
    {NavigatorButton::Next, "Next record"},     {NavigatorButton::Last, "Last record"},
    {NavigatorButton::Insert, "Insert record"}, {NavigatorButton::Delete, "Delete record"},
    {NavigatorButton::Edit, "Edit record"},     {NavigatorButton::Post, "Post edit"},
    {NavigatorButton::Cancel, "Cancel edit"},   {NavigatorButton::Refresh, "Refresh data"},
};
constexpr int kNavigatorIconSize = 20;

bool movesOnly(NavigatorButton button) { return button <= NavigatorButton::Last; }

const QString kCouldNotUpdate = QStringLiteral("Could not Update the record!");
const QString kCouldNotDelete = QStringLiteral("Could not Delete the record!");
const QString kCouldNotInsert = QStringLiteral("Could not Insert a record!");
constexpr int kLongValueCharacters = 20; // the width memo and picture columns get
constexpr int kDateCharacters = 10;      // a date as the store writes it, "2003-12-28"

} // namespace

TTableViewerForm::TTableViewerForm(DatabaseManager &database, bool readOnly, Prompt &prompt, QWidget *parent)
    : QDialog(parent), database_(database), prompt_(prompt),
      model_(std::make_unique<RecordGridModel>(database, readOnly)), grid_(new QTableView(this)),
      navigator_(new QToolBar(this))
{
    setWindowTitle(readOnly ? QStringLiteral("Table Viewer - Read Only Mode") : QStringLiteral("Table Viewer"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    grid_->setAccessibleName(QStringLiteral("Records"));
    grid_->setModel(model_.get());
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers); // cells are edited in their own window
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Fixed row heights keep the grid from measuring rows it has not read.
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->verticalHeader()->hide();
    grid_->setColumnHidden(0, true);
    grid_->setColumnHidden(1, true);
    if (readOnly) {
        platform::paintBase(grid_, QColor(0xC0, 0xC0, 0xC0));
    }
    fitColumns();
    buildNavigator(readOnly);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(navigator_);
    layout->addWidget(grid_, 1);

    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!model_->readOnly())
            editCell(index.row(), index.column());
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TTableViewerForm::updateNavigator);
    goToRow(0);
}

TTableViewerForm::~TTableViewerForm()
{
    // The grid lets go of the model before the model puts the table's hooks back.
    grid_->setModel(nullptr);
}

void TTableViewerForm::buildNavigator(bool readOnly)
{
    navigator_->setIconSize(QSize(kNavigatorIconSize, kNavigatorIconSize));
    for (const NavigatorItem &item : kNavigatorItems) {
        if (readOnly && !movesOnly(item.button))
            continue;
        QAction *action = navigator_->addAction(navigatorIcon(item.button, navigator_->palette(), kNavigatorIconSize),
                                                QLatin1String(item.hint));
        action->setToolTip(QLatin1String(item.hint));
        action->setData(int(item.button));
        connect(action, &QAction::triggered, this, [this, button = item.button] { runButton(button); });
    }
    navigator_->addSeparator();
    QAction *help = navigator_->addAction(QIcon::fromTheme(QStringLiteral("help-contents")), QStringLiteral("Help"));
    connect(help, &QAction::triggered, this, [this] { platform::showHelp(this, help::TableViewer); });
}

QAction *TTableViewerForm::navigatorAction(NavigatorButton button) const
{
    for (QAction *action : navigator_->actions())
        if (action->data().isValid() && action->data().toInt() == int(button))
            return action;
    return nullptr;
}

// From the columns' types and declared widths, never from their values: measuring would
// read every row. A date shows longer than it is stored. No column is wider than half
// the screen.
void TTableViewerForm::fitColumns()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int limit = (screen ? screen->availableGeometry().width() : 1024) / 2;
    const QFontMetrics metrics = grid_->fontMetrics();
    const store::FieldList &fields = model_->table().fields();
    for (int column = 0; column < int(fields.size()); ++column) {
        const store::FieldDescriptor &field = fields[size_t(column)];
        const bool longValue = field.type == store::FieldType::Memo || field.type == store::FieldType::Binary;
        const int characters = longValue                              ? kLongValueCharacters
                               : field.type == store::FieldType::Date ? kDateCharacters
                                                                      : int(field.width);
        const int width = std::max(metrics.horizontalAdvance(QString(characters, u'0')),
                                   metrics.horizontalAdvance(field.name)) + 12;
        grid_->setColumnWidth(column, std::min(width, limit));
    }
}

// A button that can do nothing where the grid stands is disabled, so it looks it.
void TTableViewerForm::updateNavigator()
{
    const int rows = model_->rowCount();
    const int row = currentRow();
    const bool pending = model_->hasPendingRow();
    const auto enable = [this](NavigatorButton button, bool enabled) {
        if (QAction *action = navigatorAction(button))
            action->setEnabled(enabled);
    };
    enable(NavigatorButton::First, row > 0);
    enable(NavigatorButton::Prior, row > 0);
    enable(NavigatorButton::Next, row < rows - 1);
    enable(NavigatorButton::Last, row < rows - 1);
    enable(NavigatorButton::Delete, rows > 0);
    enable(NavigatorButton::Edit, rows > 0);
    enable(NavigatorButton::Post, pending);
    enable(NavigatorButton::Cancel, pending);
}

int TTableViewerForm::currentRow() const { return grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0; }

void TTableViewerForm::goToRow(int row)
{
    const int rows = model_->rowCount();
    if (rows > 0) {
        row = std::clamp(row, 0, rows - 1);
        const int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 2;
        const QModelIndex index = model_->index(row, column);
        grid_->setCurrentIndex(index);
        grid_->scrollTo(index);
    }
    updateNavigator();
}

void TTableViewerForm::tellFailure(const ChangeResult &result, const QString &text)
{
    if (!result)
        static_cast<void>(database_.changes().report(result, text, MessageKind::Error));
}

void TTableViewerForm::runButton(NavigatorButton button)
{
    const int row = currentRow();
    switch (button) {
    case NavigatorButton::First: goToRow(0); break;
    case NavigatorButton::Prior: goToRow(row - 1); break;
    case NavigatorButton::Next: goToRow(row + 1); break;
    case NavigatorButton::Last: goToRow(model_->rowCount() - 1); break;
    case NavigatorButton::Insert:
        tellFailure(model_->insert(), kCouldNotInsert);
        goToRow(model_->rowCount() - 1);
        break;
    case NavigatorButton::Delete:
        if (model_->rowCount() > 0
            && prompt_.ask(QStringLiteral("Delete record?"), MessageKind::Confirmation, Button::Yes | Button::No) == Button::Yes) {
            tellFailure(model_->remove(row), kCouldNotDelete);
            goToRow(row);
        }
        break;
    case NavigatorButton::Edit:
        if (grid_->currentIndex().isValid())
            editCell(row, grid_->currentIndex().column());
        break;
    case NavigatorButton::Post:
        tellFailure(model_->post(), kCouldNotUpdate);
        goToRow(row);
        break;
    case NavigatorButton::Cancel:
        model_->cancel();
        goToRow(row);
        break;
    case NavigatorButton::Refresh:
        model_->refresh();
        goToRow(row);
        break;
    }
}

void TTableViewerForm::editCell(int row, int column)
{
    if (model_->readOnly() || row < 0 || row >= model_->rowCount() || column < 0)
        return;
    const store::FieldDescriptor &field = model_->table().fields()[size_t(column)];
    const store::FieldType type = field.type;
    if (type == store::FieldType::Binary) {
        editPicture(row, column);
        return;
    }
    const QString name = model_->headerData(column, Qt::Horizontal).toString();
    TEditFieldDlg editor(name, type == store::FieldType::Memo ? FieldEditorKind::Memo : FieldEditorKind::Line, this);
    // The box takes what the column holds, so what is stored is what was typed.
    if (type == store::FieldType::Character)
        editor.line()->setValidator(new editors::Utf8WidthValidator(int(field.width), editor.line()));
    try {
        editor.setText(model_->text(row, column));
    } catch (const store::EngineError &error) {
        prompt_.inform(kCouldNotUpdate, MessageKind::Error, error.message());
        return;
    }
    if (editor.exec() != QDialog::Accepted)
        return;
    const QString text = editor.text();
    tellFailure(model_->change(row, [&](store::Table &record) {
                    record.setText(column, text);
                    return true;
                }),
                kCouldNotUpdate);
    goToRow(row);
}

void TTableViewerForm::editPicture(int row, int column)
{
    const QString name = model_->headerData(column, Qt::Horizontal).toString();
    TEditFieldDlg editor(name, FieldEditorKind::Picture, this);
    editors::TDbMultiImgControl &picture = *editor.picture();
    picture.setColumn(column);
    picture.setPrompt(&prompt_);
    // A screen capture must not show the maximised viewer. Hiding it would end its modal
    // loop under the editor and leave the program with no window taking input, so the
    // viewer only steps aside as a minimised window until the editor closes.
    connect(&picture, &editors::TMultiImgControl::captureStarting, this,
            [this] { setWindowState(windowState() | Qt::WindowMinimized); });
    if (ChangeResult reached = model_->moveTo(row); !reached) {
        tellFailure(reached, kCouldNotUpdate);
        return;
    }
    try {
        static_cast<void>(picture.readFromRecord(model_->table()));
    } catch (const store::DatabaseError &error) {
        prompt_.inform(kCouldNotUpdate, MessageKind::Error, error.message());
        return;
    }
    const bool accepted = editor.exec() == QDialog::Accepted;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!accepted)
        return;
    tellFailure(model_->change(row, [&](store::Table &record) {
                    picture.storeIntoRecord(record);
                    return true;
                }),
                kCouldNotUpdate);
    goToRow(row);
}

void TTableViewerForm::run(DatabaseManager &database, bool readOnly, Prompt &prompt, QWidget *parent)
{
    store::Table &records = database.recordTable();
    try {
        if (!records.isOpen())
            records.open();
    } catch (const store::DatabaseError &error) {
        prompt.inform(QStringLiteral("Database could not be open!"), MessageKind::Error, error.message());
        return;
    }
    TTableViewerForm viewer(database, readOnly, prompt, parent);
    // The whole screen also where no window manager maximises.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        viewer.setGeometry(screen->availableGeometry());
    viewer.setWindowState(viewer.windowState() | Qt::WindowMaximized);
    viewer.exec();
}

} // namespace numora::database
