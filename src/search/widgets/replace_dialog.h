#pragma once
// TReplaceDlg, "Replace": the modeless tool window over the main window that changes one
// field in every record of the filter scope. It wires its controls to a ReplaceEngine and
// fits them to the chosen field and mode through replaceControls(); the main window
// installs the engine's hooks, places the window and shows it. Closing only hides it, so
// it keeps its settings until it is destroyed.

#include "mainwin/pass_guard.h"
#include "search/replace_controls.h"
#include "search/replace_engine.h"

#include <QDialog>

#include <memory>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QValidator;

namespace numora::editors {
class TDateEdit;
}

namespace numora::search {

class PassHold;

class TReplaceDlg : public QDialog {
    Q_OBJECT
public:
    // The window lets the window system run between records itself, showing the record
    // counter; `context.processEvents` is replaced. `guard` must outlive the window: a
    // run is a pass of it, so a close of the main window stops the run first.
    TReplaceDlg(ReplaceContext context, std::vector<FieldChoice> choices,
                mainwin::PassGuard &guard, QWidget *parent = nullptr);
    ~TReplaceDlg() override;

    ReplaceEngine &engine() { return engine_; }

    // Escape goes the way of the close box: during a run it stops the run first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    ReplaceContext withCounterTurn(ReplaceContext context);
    void buildControls();
    void adapt();
    void updateReplaceButton();
    bool shownEditorHoldsValue() const;
    ReplaceRequest request() const;
    void startReplace();
    void stop();
    void runningChanged(bool running);
    void showCounter();
    void showHelp(int context);

    ReplaceEngine engine_;
    mainwin::PassGuard &guard_;
    ReplaceControls shown_;
    std::unique_ptr<PassHold> hold_;
    bool stopAsked_ = false;

    QComboBox *field_;
    QButtonGroup *modes_;
    QLabel *edit1Label_;
    QLineEdit *edit1_;
    QValidator *startNumber_;
    QLabel *valueLabel_;
    QLineEdit *edit2_;
    QPlainTextEdit *memo1_;
    editors::TDateEdit *dateEdit1_;
    QButtonGroup *startFrom_;
    QLabel *counterLabel_;
    QLabel *counter_;
    QPushButton *replace_;
    QPushButton *stop_;
};

} // namespace numora::search
