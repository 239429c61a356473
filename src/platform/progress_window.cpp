#include "platform/progress_window.h"

#include "platform/percentage_bar.h"
#include "platform/screen_centre.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace numora::platform {

namespace {

// Often enough for a bar that moves smoothly, rarely enough that a pass over many small
// records does not spend its time in the event loop.
constexpr qint64 catchUpIntervalMs = 50;

} // namespace

ProgressWindow::ProgressWindow(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowStaysOnTopHint),
      bar_(new PercentageBar(this)), counter_(new QLabel(this)), cancel_(new QPushButton(tr("Cancel"), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    cancel_->hide();
    connect(cancel_, &QPushButton::clicked, this, [this] {
        cancelRequested_ = true;
        cancel_->setEnabled(false);
    });
    setFixedSize(sizeHint());
    counter_->hide(); // placed by hand over the bar's place, outside the layout
    counter_->move(10, 30);
    setCaption(QString());
    showProgress();
}

void ProgressWindow::setCaption(const QString &caption)
{
    setWindowTitle(caption.isEmpty() ? tr("Progress") : caption);
}

void ProgressWindow::showRecordCounter(int records)
{
    comeBackAfterMessage();
    bar_->hide();
    counter_->setText(QStringLiteral("Record #: %1").arg(records));
    counter_->adjustSize();
    counter_->move(10, std::max(0, std::min(30, height() - counter_->height())));
    counter_->show();
    letWindowSystemCatchUp();
}

QString ProgressWindow::recordCounterText() const { return counter_->isVisibleTo(this) ? counter_->text() : QString(); }

bool ProgressWindow::barShown() const { return bar_->isVisibleTo(this); }

void ProgressWindow::setTotal(int total)
{
    comeBackAfterMessage();
    counter_->hide();
    bar_->show();
    total_ = total;
    position_ = 0;
    showProgress();
}

void ProgressWindow::step()
{
    comeBackAfterMessage();
    ++position_;
    showProgress();
}

void ProgressWindow::setPosition(int position)
{
    comeBackAfterMessage();
    position_ = position;
    showProgress();
}

int ProgressWindow::shownPercentage() const { return bar_->percentage(); }

void ProgressWindow::begin(const QString &caption)
{
    setCaption(caption);
    setTotal(0);
    inPass_ = true;
    asideForMessage_ = false;
    putOnScreen();
}

void ProgressWindow::offerCancel()
{
    cancelRequested_ = false;
    cancel_->setEnabled(true);
    cancel_->show();
    setFixedSize(sizeHint());
}

void ProgressWindow::withdrawCancel()
{
    if (!cancel_->isVisibleTo(this))
        return;
    cancel_->hide();
    setFixedSize(sizeHint());
}

void ProgressWindow::end()
{
    withdrawCancel();
    cancelRequested_ = false;
    inPass_ = false;
    asideForMessage_ = false;
    hide();
}

void ProgressWindow::stepAsideForMessage()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *progress = qobject_cast<ProgressWindow *>(window);
        if (progress && progress->isVisible()) {
            progress->hide();
            progress->asideForMessage_ = progress->inPass_;
        }
    }
}

void ProgressWindow::putOnScreen()
{
    show();
    centreOnScreen(*this); // after showing, when the window system has told the size of the frame
    raise();
    sinceCatchUp_.invalidate(); // paint at once: no event loop runs during the pass
    letWindowSystemCatchUp();
}

void ProgressWindow::comeBackAfterMessage()
{
    if (!asideForMessage_)
        return;
    asideForMessage_ = false;
    putOnScreen();
}

void ProgressWindow::closeEvent(QCloseEvent *event) { event->ignore(); }

void ProgressWindow::showProgress()
{
    bar_->setPercentage(percentage(position_, total_));
    letWindowSystemCatchUp();
}

void ProgressWindow::letWindowSystemCatchUp()
{
    if (!isVisible())
        return;
    if (sinceCatchUp_.isValid() && sinceCatchUp_.elapsed() < catchUpIntervalMs)
        return;
    QCoreApplication::processEvents();
    sinceCatchUp_.start();
}

ProgressPass::ProgressPass(ProgressWindow &window, const QString &caption) : window_(window)
{
    window_.begin(caption);
}

ProgressPass::~ProgressPass() { window_.end(); }

} // namespace numora::platform
