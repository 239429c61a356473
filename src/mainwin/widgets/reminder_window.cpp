#include "mainwin/widgets/reminder_window.h"

#include "core/help_topics.h"
#include "platform/help_window.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QVBoxLayout>

namespace numora::mainwin {

namespace {

const QStringList kReminderLines{
    QStringLiteral("Protect your Data!"),
    QString(),
    QStringLiteral("We recommend that you BACKUP, REINDEX "),
    QStringLiteral("and PACK your database at least twice a month "),
    QStringLiteral("and every time you enter new data."),
    QString(),
    QStringLiteral("If you want to do it now, just click on GoTo "),
    QStringLiteral("Maintenance button."),
};

} // namespace

ReminderWindow::ReminderWindow(QWidget *parent)
    : QDialog(parent), text_(new QPlainTextEdit(kReminderLines.join(u'\n'), this)),
      goTo_(new QPushButton(QStringLiteral("&GoTo Maintenance"), this)),
      close_(new QPushButton(QStringLiteral("&Close"), this)),
      doNotDisplay_(new QCheckBox(QStringLiteral("Do Not Display"), this))
{
    setWindowTitle(QStringLiteral("Reminder"));
    text_->setReadOnly(true);
    text_->setAccessibleName(QStringLiteral("Reminder"));
    text_->setFocusPolicy(Qt::NoFocus);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every line shows without scrolling.
    const QFontMetrics metrics(text_->font());
    int widest = 0;
    for (const QString &line : kReminderLines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int frame = 2 * (text_->frameWidth() + int(text_->document()->documentMargin()));
    text_->setMinimumWidth(widest + frame + 2 * metrics.averageCharWidth());
    text_->setFixedHeight(int(kReminderLines.size()) * metrics.lineSpacing() + frame
                          + metrics.descent());

    const QString explanation =
        QStringLiteral("Check this box if you do not want to see this Reminder Window anymore.");
    doNotDisplay_->setToolTip(explanation);
    auto *explained = new QLabel(explanation, this);
    explained->setWordWrap(true);

    goTo_->setToolTip(QStringLiteral("Backup or Pack your database Now"));
    goTo_->setDefault(true);
    close_->setToolTip(QStringLiteral("Close Reminder Window"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(goTo_, QDialogButtonBox::AcceptRole);
    buttons->addButton(close_, QDialogButtonBox::RejectRole);
    QPushButton *help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    help->setToolTip(QStringLiteral("Display Help On Database Maintenance"));
    connect(goTo_, &QPushButton::clicked, this, [this] {
        answer_ = ReminderAnswer::GoToMaintenance;
        accept();
    });
    connect(close_, &QPushButton::clicked, this, [this] {
        answer_ = ReminderAnswer::Close;
        reject();
    });
    connect(help, &QPushButton::clicked, this,
            [this] { platform::showHelp(this, help::Maintenance); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(doNotDisplay_);
    layout->addWidget(explained);
    layout->addWidget(buttons);
}

bool ReminderWindow::doNotDisplay() const { return doNotDisplay_->isChecked(); }

void askAboutMaintenance(QWidget *parent, MaintenanceReminder &reminder, bool &reminderOption)
{
    ReminderWindow window(parent);
    window.exec();
    reminder.answer(window.answer(), window.doNotDisplay(), reminderOption);
}

} // namespace numora::mainwin
