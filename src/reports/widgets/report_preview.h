#pragma once
// TRptPreviewForm, "Report Preview": pages through a printout's spooled pages, one page at
// a time at a chosen zoom, under rulers in the report's unit. The pages may still be
// coming: while the printout runs the count grows, Print waits for the end and Done
// cancels the run. PreviewSession opens it; the rules it applies are in preview_rules.h.

#include "reports/preview_rules.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPainter;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace numora {
class Prompt;
}

namespace numora::print {
class PageSpool;
struct RecordedPage;
} // namespace numora::print

namespace numora::reports {

class PreviewCanvas;
class PreviewRuler;

class TRptPreviewForm : public QDialog {
    Q_OBJECT
public:
    // `spool` and `prompt` must outlive the window.
    TRptPreviewForm(print::PageSpool &spool, preview::RulerUnit unit, Prompt &prompt,
                    QWidget *parent = nullptr);
    ~TRptPreviewForm() override;

    // Painted over each page and never printed (a label sheet's outlines): the painter
    // stands at the sheet's corner, `dotsPerInch` to the inch.
    using Overlay = std::function<void(QPainter &painter, QSizeF sheetInches, double dotsPerInch)>;
    void setOverlay(Overlay overlay);

    // What Print does once every page is spooled: replay them to the destination.
    void setPrintAction(std::function<void()> print) { print_ = std::move(print); }
    // The printout is still running: Done calls `cancelRun`.
    void setRunning(std::function<void()> cancelRun);
    // More pages were spooled.
    void pagesAdded();
    // The run has ended; a Print asked for meanwhile goes ahead when it completed.
    void runEnded(bool completed);

    // The printout behind the pages has not ended yet.
    bool running() const { return bool(cancelRun_); }
    int currentPage() const { return page_; } // 1-based; 0 while there is none
    int pageCount() const;
    double zoom() const { return zoom_; }
    QString pageCaption() const;

    void showPage(int page);
    void setZoom(double percent);

    // Done, Escape and the title bar's close all end here.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *addButton(const QString &text, void (TRptPreviewForm::*slot)());
    void zoomIn();
    void zoomOut();
    void zoomPageWidth();
    void zoomWholePage();
    void previousPage();
    void nextPage();
    void print();
    void applyZoomField();
    void applyPageField();
    void place();
    void updateControls();
    void updateRulers();
    double pixelsPerInch() const;
    QSizeF sheetInches() const;

    print::PageSpool &spool_;
    Prompt &prompt_;
    PreviewCanvas *canvas_;
    PreviewRuler *topRuler_;
    PreviewRuler *sideRuler_;
    QScrollArea *scroll_;
    QLineEdit *zoomField_;
    QLineEdit *pageField_;
    QLabel *caption_;
    QPushButton *zoomInButton_ = nullptr;
    QPushButton *zoomOutButton_ = nullptr;
    QPushButton *previousButton_ = nullptr;
    QPushButton *nextButton_ = nullptr;
    QPushButton *printButton_ = nullptr;
    std::unique_ptr<print::RecordedPage> shown_;
    std::function<void()> print_;
    std::function<void()> cancelRun_;
    bool printPending_ = false;
    bool readFailureShown_ = false;
    int page_ = 0;
    double zoom_ = preview::kStartZoom;
};

} // namespace numora::reports
