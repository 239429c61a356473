#pragma once
// "Table Viewer": the open record table as a plain grid with a navigator, every column of
// every record editable through "Edit Field - <column>" (memos and pictures included).
// The rows come from a RecordGridModel, read as they are scrolled to. Read-only mode
// shows a silver grid, only the moving buttons and " - Read Only Mode" in the caption.

#include <QDialog>

#include <memory>

class QAction;
class QTableView;
class QToolBar;

namespace numora {
class Prompt;
}

namespace numora::database {

class DatabaseManager;
class RecordGridModel;
class ChangeResult;

enum class NavigatorButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

class TTableViewerForm : public QDialog {
    Q_OBJECT
public:
    // The record table must be open.
    TTableViewerForm(DatabaseManager &database, bool readOnly, Prompt &prompt, QWidget *parent = nullptr);
    ~TTableViewerForm() override;

    // Opens the record table when it is closed ("Database could not be open!" when it
    // cannot be) and shows the viewer maximised until it is closed.
    static void run(DatabaseManager &database, bool readOnly, Prompt &prompt, QWidget *parent);

    QTableView *grid() const { return grid_; }
    RecordGridModel &model() const { return *model_; }
    QAction *navigatorAction(NavigatorButton button) const;
    QToolBar *navigator() const { return navigator_; }

    // The editor of a cell, as a double click opens it.
    void editCell(int row, int column);

private:
    void buildNavigator(bool readOnly);
    void fitColumns();
    void runButton(NavigatorButton button);
    void updateNavigator();
    void goToRow(int row);
    int currentRow() const;
    void editPicture(int row, int column);
    void tellFailure(const ChangeResult &result, const QString &text);

    DatabaseManager &database_;
    Prompt &prompt_;
    std::unique_ptr<RecordGridModel> model_;
    QTableView *grid_;
    QToolBar *navigator_;
};

} // namespace numora::database
