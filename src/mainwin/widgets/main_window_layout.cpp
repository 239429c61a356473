// The window's areas: building them, placing them on every resize and drag of the grip,
// and painting them in the scheme's colours.

#include "mainwin/widgets/main_window.h"

#include "mainwin/field_fonts.h"
#include "mainwin/menus_and_speed_bars.h"
#include "mainwin/pane_layout.h"
#include "mainwin/splitter.h"
#include "mainwin/widgets/letter_tab_bar.h"
#include "mainwin/widgets/record_form_pages.h"
#include "mainwin/widgets/record_list_pane.h"
#include "mainwin/widgets/record_speed_bar.h"
#include "mainwin/widgets/speed_bar.h"
#include "mainwin/widgets/template_selector.h"
#include "platform/painted_face.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace numora::mainwin {

namespace {

constexpr int kFormPageCount = 4;

QWidget *placeholder(const QString &name, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(name);
    widget->setAutoFillBackground(true);
    return widget;
}

void paint(QWidget *widget, const QColor &background)
{
    platform::paintFace(widget, background);
    widget->setAutoFillBackground(true);
}

void paint(QWidget *widget, const QColor &text, const QColor &background)
{
    platform::paintFace(widget, background, text);
    widget->setAutoFillBackground(true);
}

// A monitor may have gone since wnd.dat was written; the primary screen comes first.
QList<QRect> availableScreenAreas()
{
    QList<QRect> areas{QGuiApplication::primaryScreen()->availableGeometry()};
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    return areas;
}

} // namespace

void TForm1::buildAreas()
{
    speedBar_ = new SpeedBar(speedBarPageTitles(), client_);
    recordList_ = new RecordListPane(prompt_, client_);
    recordList_->letterTabBar()->setParent(client_);
    recordFormPane_ = new QWidget(client_);
    recordFormPane_->setObjectName(QStringLiteral("recordFormPane"));

    recordStatusLine_ = new QLabel(recordFormPane_);
    formPages_ = new QTabWidget(recordFormPane_);
    for (int page = 1; page <= kFormPageCount; ++page)
        formPages_->addTab(placeholder(QStringLiteral("formPage%1Placeholder").arg(page), formPages_),
                           QStringLiteral("Part %1").arg(page));
    recordSpeedBar_ = new RecordSpeedBar(recordFormPane_);
    auto *formLayout = new QVBoxLayout(recordFormPane_);
    formLayout->setContentsMargins(0, 0, 0, 0);
    templateSelector_ = new TemplateSelector(recordFormPane_);
    templateSelector_->setTemplates(recordTemplates_.get());
    connect(templateSelector_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        createTemplateMenu()->exec(templateSelector_->mapToGlobal(at));
    });
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(recordStatusLine_, 1);
    statusRow->addWidget(templateSelector_);
    formLayout->addLayout(statusRow);
    formLayout->addWidget(formPages_, 1);
    formLayout->addWidget(recordSpeedBar_);
    setRecordStatus(RecordStatus::ReadWrite);
    recordFormPane_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(recordFormPane_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        createRecordFormMenu()->exec(recordFormPane_->mapToGlobal(at));
    });

    // A raised nub: a bare widget of the window's colour left nothing to find and drag.
    auto *grip = new QFrame(client_);
    grip->setFrameStyle(QFrame::Panel | QFrame::Raised);
    grip->setAutoFillBackground(true);
    grip->setBackgroundRole(QPalette::Button);
    grip_ = grip;
    grip_->setObjectName(QStringLiteral("splitterGrip"));
    grip_->setToolTip(QStringLiteral("Resize Left and Right Pages"));
    grip_->setCursor(Qt::SplitHCursor);
    dragLine_ = new QWidget(client_);
    dragLine_->setAutoFillBackground(true);
    dragLine_->setBackgroundRole(QPalette::WindowText);
    dragLine_->hide();
}

QWidget *TForm1::listPane() const { return recordList_; }

QWidget *TForm1::letterTabBar() const { return recordList_->letterTabBar(); }

void TForm1::setRecordStatus(RecordStatus status)
{
    recordStatusLine_->setText(recordStatusText(status));
}

void TForm1::switchWebFeaturesOff()
{
    minimumRecordFormWidth_ = kMinimumRecordFormWidth;
    recordSpeedBar_->hideWebButtons();
}

void TForm1::setMenusAndSpeedBars(settings::MenusAndSpeedBars mode)
{
    const BarsChange change{settings_.databaseOptions.menusAndSpeedBars, mode, kSpeedBarHeight,
                            menuBar()->sizeHint().height()};
    settings_.databaseOptions.menusAndSpeedBars = mode;
    menuBar()->setVisible(showsMenuBar(mode));
    if (showsSpeedBar(mode) && !showsSpeedBar(change.from))
        speedBar_->showPage(0);
    resize(width(), height() + windowHeightChange(change));
    layOutPanes();
}

void TForm1::applyDisplayOptions()
{
    const settings::DatabaseOptions &options = settings_.databaseOptions;
    menuBar()->setVisible(showsMenuBar(options.menusAndSpeedBars));
    if (options.stayOnTop != bool(windowFlags() & Qt::WindowStaysOnTopHint))
        setWindowFlag(Qt::WindowStaysOnTopHint, options.stayOnTop);
    layOutPanes();
}

void TForm1::applyColours()
{
    using E = settings::SchemeElement;
    const auto colour = [this](E element) { return colours_.colour(element).toQColor(palette()); };
    recordList_->applyColours();
    if (recordFormPages_)
        recordFormPages_->applyColours();
    paint(recordList_, colour(E::ListPages));
    paint(speedBar_, colour(E::ListSpeedBar));
    paint(client_, colour(E::ListWindowBackground));
    for (QLabel *label : findChildren<QLabel *>())
        paint(label, colour(E::FormLabelsText), colour(E::FormLabelsBackground));
    paint(formPages_, colour(E::FormPages));
    paint(recordSpeedBar_, colour(E::FormSpeedBar));
    paint(recordSpeedBar_->positionCounter(), colour(E::FormSpeedBar));
    paint(recordSpeedBar_->percentCounter(), colour(E::FormSpeedBar));
    paint(recordFormPane_, colour(E::FormWindowBackground));
    speedBar_->repaint();
}

void TForm1::applyFonts()
{
    recordList_->setRowFont(toQFont(settings_.databaseOptions.recordButtonFont));
}

void TForm1::layOutPanes()
{
    if (layoutSuppressed_)
        return;
    // Before the first show the client area has not been given the window's size yet;
    // laid out at its default size, the panes would give up width they never get back.
    if (!isVisible())
        layout()->activate();
    const settings::DatabaseOptions &options = settings_.databaseOptions;
    PaneLayoutInput input;
    input.clientSize = client_->size();
    input.speedBarVisible = showsSpeedBar(options.menusAndSpeedBars);
    input.speedBarLocation = options.speedBarLocation;
    input.letterTabsLocation = options.letterTabsLocation;
    input.recordFormWidth = recordFormWidth_;
    input.minimumRecordFormWidth = minimumRecordFormWidth_;
    const PaneLayout layout = layoutPanes(input);

    speedBar_->setVisible(input.speedBarVisible);
    if (input.speedBarVisible)
        speedBar_->placeAt(layout.speedBar);
    recordList_->setGeometry(layout.listPane);
    letterTabBar()->setGeometry(layout.letterTabBar);
    recordFormPane_->setGeometry(layout.recordFormPane);
    grip_->setGeometry(layout.grip);
    recordFormWidth_ = layout.recordFormPane.width();
    // Widen to the laid-out client width plus what is missing, so a second layout before
    // the resize lands asks for the same width; never narrower than the window is, since
    // before the first show the client area may still be smaller than the window.
    if (layout.windowGrowth > 0)
        resize(std::max(width(), input.clientSize.width() + layout.windowGrowth), height());
}

void TForm1::placeDefault()
{
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    move(screen.right() - frameGeometry().width() + 1, screen.top());
}

void TForm1::applyStoredPlacement()
{
    const lifecycle::PlannedPlacement plan =
        lifecycle::planPlacement(lifecycle::readWindowPlacement(settings_.folders.settingsFolder),
                           recordFormWidth_);
    recordFormWidth_ = plan.formPaneWidth;
    if (plan.action == lifecycle::PlannedPlacement::Action::Apply)
        setGeometry(lifecycle::placedOnScreens(plan.geometry, availableScreenAreas()));
    else if (plan.action == lifecycle::PlannedPlacement::Action::Maximise)
        setWindowState(windowState() | Qt::WindowMaximized);
    layOutPanes();
}

lifecycle::WindowPlacement TForm1::placementToSave() const
{
    return lifecycle::placementToSave(isMaximized(), geometry(), recordFormPane_->width());
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == client_ && event->type() == QEvent::Resize) {
        layOutPanes();
        return false;
    }
    if (watched == grip_)
        return handleGripMouse(event);
    if (event->type() == QEvent::ToolTip)
        return settings_.databaseOptions.hintMessages == settings::HintMessages::Hide;
    if (event->type() == QEvent::ContextMenu && watched == client_) {
        createBackgroundMenu()->exec(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this)
            return handleKey(*widget, *static_cast<QKeyEvent *>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::handleGripMouse(QEvent *event)
{
    // The grip's filter passes every event of the grip; only mouse events drag it.
    const auto *mouse = dynamic_cast<const QMouseEvent *>(event);
    if (!mouse)
        return false;
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton || mouse->modifiers() != Qt::NoModifier)
            return false;
        dragging_ = true;
        dragStartX_ = qRound(mouse->globalPosition().x());
        dragLine_->setGeometry(grip_->x(), 0, grip_->width(), client_->height());
        dragLine_->show();
        dragLine_->raise();
        return true;
    case QEvent::MouseMove:
        if (dragging_)
            dragLine_->move(grip_->x() + qRound(mouse->globalPosition().x()) - dragStartX_, 0);
        return dragging_;
    case QEvent::MouseButtonRelease: {
        if (!dragging_)
            return false;
        dragging_ = false;
        dragLine_->hide();
        const SplitterDrag drag{recordFormWidth_, qRound(mouse->globalPosition().x()) - dragStartX_,
                                client_->width(), kLetterTabBarWidth, minimumRecordFormWidth_};
        recordFormWidth_ = recordFormWidthAfterDrag(drag);
        layOutPanes();
        return true;
    }
    default:
        return false;
    }
}

} // namespace numora::mainwin
