#include "reports/widgets/report_preview.h"

#include "core/prompt.h"
#include "print/page_spool.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace numora::reports {

namespace {

constexpr int kRulerThickness = 22;
// A sheet before any page has been spooled: Letter, only for the empty canvas.
constexpr QSizeF kNoSheet(8.5, 11);

QChar decimalPoint()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? u'.' : point.front();
}

} // namespace

// The page at its zoom, on a grey canvas the scroll area moves.
class PreviewCanvas : public QWidget {
public:
    void show(const print::RecordedPage *page, const preview::PagePlacement &placement,
              double pixelsPerInch)
    {
        page_ = page;
        placement_ = placement;
        pixelsPerInch_ = pixelsPerInch;
        setFixedSize(placement.canvas);
        update();
    }
    const QRect &pageRect() const { return placement_.page; }
    TRptPreviewForm::Overlay overlay;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Dark));
        if (!page_)
            return;
        const QRect &sheet = placement_.page;
        painter.fillRect(sheet.translated(3, 3), palette().color(QPalette::Shadow));
        painter.fillRect(sheet, Qt::white);
        // Only what is exposed is painted: at a high zoom the page is far larger than the
        // window, and a page image of it would cost hundreds of megabytes.
        painter.setClipRect(sheet.intersected(event->rect()));
        painter.translate(sheet.topLeft());
        print::paintPage(painter, *page_, pixelsPerInch_);
        if (overlay)
            overlay(painter, page_->sheet, pixelsPerInch_);
    }

private:
    const print::RecordedPage *page_ = nullptr;
    preview::PagePlacement placement_;
    double pixelsPerInch_ = 96;
};

// Marks of the report's unit along one edge of the view, from the sheet's edge.
class PreviewRuler : public QWidget {
public:
    PreviewRuler(Qt::Orientation orientation, preview::RulerUnit unit)
        : orientation_(orientation), unit_(unit)
    {
        if (orientation == Qt::Horizontal)
            setFixedHeight(kRulerThickness);
        else
            setFixedWidth(kRulerThickness);
    }
    // `sheetEdge`: where the sheet begins, in the ruler's own pixels; the marks stop at the
    // sheet's other edge, `sheetLength` further.
    void setScale(double sheetEdge, double sheetLength, double pixelsPerInch)
    {
        sheetEdge_ = sheetEdge;
        sheetLength_ = sheetLength;
        pixelsPerInch_ = pixelsPerInch;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        QFont font = painter.font();
        font.setPointSizeF(7);
        painter.setFont(font);
        const bool horizontal = orientation_ == Qt::Horizontal;
        const int length = horizontal ? width() : height();
        for (const preview::RulerMark &mark :
             preview::rulerMarks(unit_, pixelsPerInch_, std::max(-sheetEdge_, 0.0),
                                 std::min(length - sheetEdge_, sheetLength_))) {
            const int at = qRound(sheetEdge_ + mark.offset);
            const int tick = mark.depth == 0   ? kRulerThickness / 2
                             : mark.depth == 1 ? kRulerThickness / 3
                                               : kRulerThickness / 5;
            if (horizontal) {
                painter.drawLine(at, kRulerThickness - tick, at, kRulerThickness - 1);
                if (!mark.label.isEmpty())
                    painter.drawText(at + 2, kRulerThickness / 2, mark.label);
            } else {
                painter.drawLine(kRulerThickness - tick, at, kRulerThickness - 1, at);
                if (!mark.label.isEmpty())
                    painter.drawText(1, at + painter.fontMetrics().ascent() + 1, mark.label);
            }
        }
    }

private:
    Qt::Orientation orientation_;
    preview::RulerUnit unit_;
    double sheetEdge_ = 0;
    double sheetLength_ = 0;
    double pixelsPerInch_ = 96;
};

TRptPreviewForm::TRptPreviewForm(print::PageSpool &spool, preview::RulerUnit unit, Prompt &prompt,
                                 QWidget *parent)
    : QDialog(parent), spool_(spool), prompt_(prompt), canvas_(new PreviewCanvas),
      topRuler_(new PreviewRuler(Qt::Horizontal, unit)),
      sideRuler_(new PreviewRuler(Qt::Vertical, unit)), scroll_(new QScrollArea),
      zoomField_(new QLineEdit), pageField_(new QLineEdit), caption_(new QLabel)
{
    setWindowTitle(QStringLiteral("Report Preview"));
    zoomField_->setObjectName(QStringLiteral("zoomField"));
    pageField_->setObjectName(QStringLiteral("pageField"));
    setSizeGripEnabled(true);

    auto *bar = new QHBoxLayout;
    zoomInButton_ = addButton(QStringLiteral("Zoom In"), &TRptPreviewForm::zoomIn);
    zoomOutButton_ = addButton(QStringLiteral("Zoom Out"), &TRptPreviewForm::zoomOut);
    QPushButton *pageWidth =
        addButton(QStringLiteral("Zoom Page Width"), &TRptPreviewForm::zoomPageWidth);
    QPushButton *wholePage =
        addButton(QStringLiteral("Zoom Whole Page"), &TRptPreviewForm::zoomWholePage);
    previousButton_ = addButton(QStringLiteral("Prev Page"), &TRptPreviewForm::previousPage);
    nextButton_ = addButton(QStringLiteral("Next Page"), &TRptPreviewForm::nextPage);
    printButton_ = addButton(QStringLiteral("Print"), &TRptPreviewForm::print);
    QPushButton *doneButton = addButton(QStringLiteral("Done"), &TRptPreviewForm::reject);
    for (QPushButton *button : {zoomInButton_, zoomOutButton_, pageWidth, wholePage})
        bar->addWidget(button);
    auto *zoomLabel = new QLabel(QStringLiteral("Zoom %"));
    zoomLabel->setBuddy(zoomField_);
    bar->addWidget(zoomLabel);
    // Room for the widest value, "800.0", and the field's frame.
    zoomField_->setFixedWidth(zoomField_->fontMetrics().horizontalAdvance(QStringLiteral("0000.0"))
                              + 16);
    bar->addWidget(zoomField_);
    bar->addSpacing(8);
    bar->addWidget(previousButton_);
    bar->addWidget(nextButton_);
    auto *pageLabel = new QLabel(QStringLiteral("Page #"));
    pageLabel->setBuddy(pageField_);
    bar->addWidget(pageLabel);
    pageField_->setFixedWidth(pageField_->fontMetrics().horizontalAdvance(QStringLiteral("000000"))
                              + 16);
    bar->addWidget(pageField_);
    bar->addWidget(caption_);
    bar->addStretch();
    bar->addWidget(printButton_);
    bar->addWidget(doneButton);

    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(canvas_);
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *view = new QGridLayout;
    view->setSpacing(0);
    view->addWidget(topRuler_, 0, 1);
    view->addWidget(sideRuler_, 1, 0);
    view->addWidget(scroll_, 1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(view, 1);

    // Enter, or leaving the field after a change; a value equal to the current one changes
    // nothing, so the view stays where the user scrolled it.
    connect(zoomField_, &QLineEdit::editingFinished, this, &TRptPreviewForm::applyZoomField);
    connect(pageField_, &QLineEdit::editingFinished, this, &TRptPreviewForm::applyPageField);
    // Enter in a field must not reach a default button.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    connect(scroll_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &TRptPreviewForm::updateRulers);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TRptPreviewForm::updateRulers);

    resize(900, 700);
    pagesAdded();
    place();
}

TRptPreviewForm::~TRptPreviewForm()
{
    // The dialog's own destructor hides it, and the field losing the focus then finishes
    // its editing: its slots must not reach this window, already half destroyed by then.
    zoomField_->disconnect(this);
    pageField_->disconnect(this);
}

QPushButton *TRptPreviewForm::addButton(const QString &text, void (TRptPreviewForm::*slot)())
{
    auto *button = new QPushButton(text);
    connect(button, &QPushButton::clicked, this, slot);
    return button;
}

int TRptPreviewForm::pageCount() const { return spool_.pageCount(); }

QString TRptPreviewForm::pageCaption() const
{
    return QStringLiteral("Page %1 of %2").arg(page_).arg(pageCount());
}

void TRptPreviewForm::setOverlay(Overlay overlay)
{
    canvas_->overlay = std::move(overlay);
    canvas_->update();
}

void TRptPreviewForm::setRunning(std::function<void()> cancelRun)
{
    cancelRun_ = std::move(cancelRun);
}

void TRptPreviewForm::pagesAdded()
{
    if (page_ == 0 && pageCount() > 0)
        showPage(1);
    else
        updateControls();
}

void TRptPreviewForm::runEnded(bool completed)
{
    cancelRun_ = nullptr;
    const bool printNow = printPending_ && completed;
    printPending_ = false;
    updateControls();
    // From the event loop: the run that has just ended is still unwinding below us.
    if (printNow)
        QTimer::singleShot(0, this, &TRptPreviewForm::print);
}

void TRptPreviewForm::showPage(int page)
{
    if (page < 1 || page > pageCount())
        return;
    std::optional<print::RecordedPage> loaded = spool_.page(page - 1);
    if (!loaded) {
        // Once: a spool that cannot be read fails the same way on every page.
        if (!readFailureShown_)
            prompt_.inform(QStringLiteral("The page could not be shown."), MessageKind::Error,
                           spool_.errorText());
        readFailureShown_ = true;
        shown_.reset();
    } else {
        shown_ = std::make_unique<print::RecordedPage>(std::move(*loaded));
    }
    page_ = page;
    place();
    scroll_->verticalScrollBar()->setValue(0);
    updateControls();
}

void TRptPreviewForm::setZoom(double percent)
{
    const double zoom = preview::clampZoom(percent);
    // The point in the middle of the view stays in the middle.
    QScrollBar *horizontal = scroll_->horizontalScrollBar();
    QScrollBar *vertical = scroll_->verticalScrollBar();
    const QSize viewport = scroll_->viewport()->size();
    const QPointF centre(
        (horizontal->value() + viewport.width() / 2.0) / std::max(1, canvas_->width()),
        (vertical->value() + viewport.height() / 2.0) / std::max(1, canvas_->height()));
    zoom_ = zoom;
    place();
    horizontal->setValue(qRound(centre.x() * canvas_->width() - viewport.width() / 2.0));
    vertical->setValue(qRound(centre.y() * canvas_->height() - viewport.height() / 2.0));
    updateControls();
}

double TRptPreviewForm::pixelsPerInch() const { return logicalDpiX() * zoom_ / 100; }

QSizeF TRptPreviewForm::sheetInches() const
{
    if (shown_ && !shown_->sheet.isEmpty())
        return shown_->sheet;
    const QSizeF sheet = spool_.documentSheet().inches;
    return sheet.isEmpty() ? kNoSheet : sheet;
}

void TRptPreviewForm::place()
{
    canvas_->show(shown_.get(),
                  preview::placePage(sheetInches(), pixelsPerInch(), scroll_->viewport()->size()),
                  pixelsPerInch());
    updateRulers();
}

void TRptPreviewForm::updateRulers()
{
    const QPoint sheet =
        canvas_->pageRect().topLeft()
        - QPoint(scroll_->horizontalScrollBar()->value(), scroll_->verticalScrollBar()->value());
    const QSize page = canvas_->pageRect().size();
    topRuler_->setScale(sheet.x(), page.width(), pixelsPerInch());
    sideRuler_->setScale(sheet.y(), page.height(), pixelsPerInch());
}

void TRptPreviewForm::updateControls()
{
    caption_->setText(pageCaption());
    pageField_->setText(QString::number(page_));
    zoomField_->setText(preview::zoomText(zoom_, decimalPoint()));
    zoomInButton_->setEnabled(zoom_ < preview::kLargestZoom);
    zoomOutButton_->setEnabled(zoom_ > preview::kSmallestZoom);
    previousButton_->setEnabled(page_ > 1);
    nextButton_->setEnabled(page_ < pageCount());
    printButton_->setEnabled(!printPending_ && pageCount() > 0);
}

void TRptPreviewForm::zoomIn() { setZoom(preview::zoomIn(zoom_)); }

void TRptPreviewForm::zoomOut() { setZoom(preview::zoomOut(zoom_)); }

void TRptPreviewForm::zoomPageWidth()
{
    // Room for the vertical scroll bar, which a page at its width usually needs.
    const int width =
        scroll_->maximumViewportSize().width() - scroll_->verticalScrollBar()->sizeHint().width();
    setZoom(preview::pageWidthZoom(sheetInches(), logicalDpiX(), width));
}

void TRptPreviewForm::zoomWholePage()
{
    setZoom(preview::wholePageZoom(sheetInches(), logicalDpiX(), scroll_->maximumViewportSize()));
}

void TRptPreviewForm::previousPage() { showPage(page_ - 1); }

void TRptPreviewForm::nextPage() { showPage(page_ + 1); }

void TRptPreviewForm::applyZoomField()
{
    const std::optional<double> zoom = preview::readZoom(zoomField_->text());
    if (zoom && *zoom != zoom_)
        setZoom(*zoom);
    else
        updateControls();
}

void TRptPreviewForm::applyPageField()
{
    const std::optional<int> page = preview::readPageNumber(pageField_->text(), pageCount());
    if (page && *page != page_)
        showPage(*page);
    else
        updateControls();
}

void TRptPreviewForm::print()
{
    if (cancelRun_) {
        // The pages are not all there yet; the print goes ahead when they are.
        printPending_ = true;
        updateControls();
        return;
    }
    if (print_)
        print_();
}

void TRptPreviewForm::reject()
{
    if (cancelRun_) {
        const auto cancel = std::exchange(cancelRun_, nullptr);
        cancel();
    }
    printPending_ = false;
    QDialog::reject();
}

void TRptPreviewForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    place();
}

void TRptPreviewForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    place();
}

} // namespace numora::reports
