#pragma once
// The "Tips" window: one tip of hints.txt at a time, a random one first, with
// "<< &Previous" and "&Next >>" to walk through them. Shown at start when the option
// "Display Tips On Startup" asks for it and from Help "&Tips". "&Do Not Display Tips"
// starts unticked at every opening; when the window closes, however it closes, the option
// becomes its opposite.

#include "mainwin/tip_browser.h"

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace numora::mainwin {

class TipsWindow : public QDialog {
    Q_OBJECT
public:
    // `prompt` and `displayTips` (the option) must outlive the window.
    TipsWindow(const QString &hintsPath, Prompt &prompt, bool &displayTips,
               TipPicker pickFirst = randomTipPicker(), QWidget *parent = nullptr);

    QPlainTextEdit *text() const { return text_; }
    QPushButton *previousButton() const { return previous_; }
    QPushButton *nextButton() const { return next_; }
    QPushButton *closeButton() const { return close_; }
    QCheckBox *doNotDisplayBox() const { return doNotDisplay_; }

    void done(int result) override;

private:
    void showCurrentTip();

    TipBrowser tips_;
    bool &displayTips_;
    QPlainTextEdit *text_;
    QPushButton *previous_;
    QPushButton *next_;
    QPushButton *close_;
    QCheckBox *doNotDisplay_;
};

// Opens the tips of the program folder's hints.txt modally over `parent`.
void showTips(QWidget *parent, const QString &programFolder, Prompt &prompt, bool &displayTips);

} // namespace numora::mainwin
