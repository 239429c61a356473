#pragma once
// TFindDlg, "Search": the Find window. A small modeless tool window over the main window
// that forwards its buttons to a FindEngine and shows what the engine reports back: which
// buttons may be pressed, the letter and the record the walk is at. The main window takes
// part only through the engine's hooks, which it installs when it opens the window. The
// window frees itself when it closes; what it remembers for the rest of the run lives in
// the FindSettings it was given.

#include "search/find_engine.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace numora::mainwin {
class PassGuard;
}

namespace numora::search {

class PassHold;

class TFindDlg : public QDialog {
    Q_OBJECT
public:
    // `context.processEvents` and `context.runningChanged` are the window's own; `settings`
    // and `guard` must outlive the window.
    TFindDlg(FindContext context, std::vector<FieldChoice> choices,
             FindSettings &settings, mainwin::PassGuard &guard, QWidget *parent = nullptr);
    ~TFindDlg() override;

    FindEngine &engine() { return *engine_; }

    // The list is in a new order: a place found in the old one means nothing any more.
    void sortOrderChanged();

    QComboBox *fieldList() const { return fieldList_; }
    QCheckBox *skipMemos() const { return skipMemos_; }
    QCheckBox *nonStop() const { return nonStop_; }
    QGroupBox *startFrom() const { return startFrom_; }
    QRadioButton *fromEnd() const { return fromEnd_; }
    QComboBox *searchText() const { return searchText_; }
    QPushButton *findButton() const { return find_; }
    QPushButton *nextButton() const { return next_; }
    QPushButton *previousButton() const { return previous_; }
    QPushButton *stopButton() const { return stop_; }
    QPushButton *closeButton() const { return close_; }
    QLabel *letterLabel() const { return letter_; }
    QLabel *counterLabel() const { return counter_; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPushButton *makeButton(const QString &caption, const char *name, const QString &hint);
    void runButton(const std::function<void()> &press);
    void eventTurn();
    void runningChanged(bool running);
    void afterButton();
    void showCounters();
    void showHistory();
    void fieldChosen(int entry);
    void nonStopToggled(bool on);
    void rememberOnClose();

    FindSettings &settings_;
    mainwin::PassGuard &guard_;
    std::unique_ptr<FindEngine> engine_;
    QComboBox *fieldList_;
    QCheckBox *skipMemos_;
    QCheckBox *nonStop_;
    QGroupBox *startFrom_;
    QRadioButton *fromBeginning_;
    QRadioButton *fromEnd_;
    QComboBox *searchText_;
    QPushButton *find_;
    QPushButton *next_;
    QPushButton *previous_;
    QPushButton *help_;
    QPushButton *stop_;
    QPushButton *close_;
    QLabel *letter_;
    QLabel *counter_;
    QFrame *place_;
    std::unique_ptr<PassHold> hold_; // while a walk runs
};

} // namespace numora::search
