#include "mainwin/widgets/tips_window.h"

#include "platform/painted_face.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace numora::mainwin {

namespace {

constexpr int kTextPointSize = 10;
// The tip text's room: about ten lines of sixty characters.
constexpr int kTextColumns = 60;
constexpr int kTextRows = 10;

void styleTipText(QPlainTextEdit *text)
{
    QFont arial(QStringLiteral("Arial"), kTextPointSize);
    arial.setStyleHint(QFont::SansSerif);
    text->setFont(arial);
    platform::paintBase(text, Qt::cyan); // aqua
    text->setAutoFillBackground(true);
    const QFontMetrics metrics(arial);
    text->setMinimumSize(kTextColumns * metrics.averageCharWidth(), kTextRows * metrics.lineSpacing());
}

} // namespace

TipsWindow::TipsWindow(const QString &hintsPath, Prompt &prompt, bool &displayTips,
                       TipPicker pickFirst, QWidget *parent)
    : QDialog(parent), tips_(hintsPath, prompt, std::move(pickFirst)), displayTips_(displayTips),
      text_(new QPlainTextEdit(this)),
      previous_(new QPushButton(QStringLiteral("<< &Previous"), this)),
      next_(new QPushButton(QStringLiteral("&Next >>"), this)),
      close_(new QPushButton(QStringLiteral("&Close"), this)),
      doNotDisplay_(new QCheckBox(QStringLiteral("&Do Not Display Tips"), this))
{
    setWindowTitle(QStringLiteral("Tips"));
    text_->setReadOnly(true);
    text_->setAccessibleName(QStringLiteral("Tip"));
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    styleTipText(text_);
    previous_->setToolTip(QStringLiteral("Display Previous Tip"));
    next_->setToolTip(QStringLiteral("Display Next Tip"));
    doNotDisplay_->setToolTip(QStringLiteral("Do Not Display Tips Window On Startup"));
    close_->setDefault(true);
    connect(previous_, &QPushButton::clicked, this, [this] {
        tips_.previous();
        showCurrentTip();
    });
    connect(next_, &QPushButton::clicked, this, [this] {
        tips_.next();
        showCurrentTip();
    });
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(doNotDisplay_);
    buttons->addStretch();
    buttons->addWidget(previous_);
    buttons->addWidget(next_);
    buttons->addWidget(close_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);

    tips_.open();
    showCurrentTip();
}

void TipsWindow::showCurrentTip()
{
    text_->setPlainText(tips_.text());
    text_->moveCursor(QTextCursor::Start);
    previous_->setEnabled(tips_.hasPrevious());
    next_->setEnabled(tips_.hasNext());
    // A button that just turned off must not take the keyboard with it.
    if (!focusWidget() || !focusWidget()->isEnabled())
        close_->setFocus();
}

void TipsWindow::done(int result)
{
    displayTips_ = !doNotDisplay_->isChecked();
    QDialog::done(result);
}

void showTips(QWidget *parent, const QString &programFolder, Prompt &prompt, bool &displayTips)
{
    TipsWindow window(QDir(programFolder).filePath(QString::fromLatin1(kHintsFile)), prompt,
                      displayTips, randomTipPicker(), parent);
    window.exec();
}

} // namespace numora::mainwin
