/*
 * Shows a PreviewSource as a scrolling column of pages in a maximized dialog, with page
 * navigation, zoom choices, printing and PDF export. PageView lays the pages out at a zoom factor
 * measured against the screen's logical DPI, paints only the pages in sight and keeps rendered
 * pictures in a size-bounded, most-recently-used list that every zoom change clears. TFormPreview
 * owns the toolbar: its page box and zoom combo drive the view, and the view's currentPageChanged
 * and zoomChanged signals set them back under signal blockers so the two sides do not loop.
 */
#include "platform/PreviewForm.h"

#include "platform/DesktopSeams.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

constexpr int Gap = 16; // pixels around and between the pages
// Pictures of pages kept for scrolling back: a page at page width on a large screen is some
// 20 MB, so the cache is bounded by size, keeping at least the pages in sight.
constexpr qsizetype CachedBytes = 48 << 20;
// The grey drawn behind and between the pages.
const QColor Desk(128, 128, 128);

// One zoom combo entry: a fit mode, or with Fit::None a fixed factor.
struct ZoomChoice {
    const char *text;
    PageView::Fit fit;
    double zoom;
};
// The combo's item index is the index into this table in both zoomChosen and zoomShown, so its
// order is the combo's order.
const ZoomChoice ZoomChoices[] = {
    {"适合页宽", PageView::Fit::Width, 0},
    {"整页", PageView::Fit::Page, 0},
    {"50%", PageView::Fit::None, 0.5},
    {"75%", PageView::Fit::None, 0.75},
    {"100%", PageView::Fit::None, 1.0},
    {"125%", PageView::Fit::None, 1.25},
    {"150%", PageView::Fit::None, 1.5},
    {"200%", PageView::Fit::None, 2.0},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// PageView

PageView::PageView(const PreviewSource &s, QWidget *parent)
    : QAbstractScrollArea(parent), source(s), count(std::max(0, s.previewPageCount()))
{
    // The page count taken in the initializer is fixed for the view's life; a negative count from
    // the source becomes 0, which the methods below treat as an empty document.
    setObjectName(QStringLiteral("PageView"));
    // paintEvent fills the whole viewport itself, so no automatic background is needed.
    viewport()->setAutoFillBackground(false);
    setFrameShape(QFrame::NoFrame);
    verticalScrollBar()->setSingleStep(40);
    layoutContents();
}

double PageView::dotsPerMm() const
{
    // Screen pixels per millimetre at the current zoom: at 96 logical DPI and factor 1, 96 / 25.4
    // ≈ 3.78, so 210 mm paper is about 794 pixels wide.
    return factor * logicalDpiX() / 25.4;
}

QSize PageView::pageSize() const
{
    const QSizeF paper = source.previewPaperMm();
    const double k = dotsPerMm();
    // Each side is rounded and kept at least one pixel, so empty paper still gives a 1×1 page.
    return QSize(
        std::max(1, int(std::lround(paper.width() * k))), std::max(1, int(std::lround(paper.height() * k))));
}

int PageView::pageTop(int page) const
{
    // Gap lies above the first page and between pages; with 1123-pixel pages, page 2 starts at 16
    // + 2 × 1139 = 2294.
    return Gap + page * (pageSize().height() + Gap);
}

void PageView::layoutContents()
{
    const QSize page = pageSize();
    // The total height is counted in 64 bits so a long report at high zoom cannot overflow int,
    // and the scroll range is then clamped to INT_MAX.
    const qint64 height = qint64(count) * (page.height() + Gap) + Gap;
    const int viewHeight = viewport()->height();
    verticalScrollBar()->setPageStep(viewHeight);
    verticalScrollBar()->setRange(0, int(std::clamp<qint64>(height - viewHeight, 0, INT_MAX)));
    horizontalScrollBar()->setPageStep(viewport()->width());
    // A fitted page never needs the sideways scroll bar (a pixel of rounding aside).
    const int wider = page.width() + 2 * Gap - viewport()->width();
    horizontalScrollBar()->setRange(0, fitMode == Fit::None ? std::max(0, wider) : 0);
}

void PageView::applyFit()
{
    if (fitMode == Fit::None)
        return;
    const QSizeF paper = source.previewPaperMm();
    // Paper without area would divide by zero below, so the factor is left as it is.
    if (paper.isEmpty())
        return;
    const double perMm = logicalDpiX() / 25.4;
    // Room left by a vertical scroll bar, which a long report always shows.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // When the vertical bar is not yet visible its width is taken off ahead, so the page still
    // fits once the bar appears; at least 50 pixels are kept before both gaps are subtracted.
    const double width
        = std::max(50, viewport()->width() - (verticalScrollBar()->isVisible() ? 0 : scrollBar)) - 2.0 * Gap;
    // Width fit: 900 pixels of room for 210 mm paper at 3.78 pixels per mm gives about 1.13.
    double z = width / (paper.width() * perMm);
    // Page fit also bounds the factor by the height and takes the smaller of the two.
    if (fitMode == Fit::Page)
        z = std::min(z, (viewport()->height() - 2.0 * Gap) / (paper.height() * perMm));
    z = std::clamp(z, 0.1, 8.0);
    // Changes under 1e-4 are ignored, so resizes do not rerender on rounding noise. Otherwise the
    // current page is read before the factor changes and shown again after it, so it stays in
    // view, and pictures of the old size are dropped.
    if (std::abs(z - factor) > 1e-4) {
        const int page = currentPage();
        factor = z;
        cache.clear();
        layoutContents();
        showPage(page);
        emit zoomChanged(factor);
    }
}

void PageView::setZoom(double zoom)
{
    // An explicit zoom leaves fit mode, so later resizes no longer change the factor.
    fitMode = Fit::None;
    zoom = std::clamp(zoom, 0.1, 8.0);
    if (std::abs(zoom - factor) < 1e-4)
        return;
    const int page = currentPage();
    factor = zoom;
    cache.clear();
    layoutContents();
    showPage(page);
    viewport()->update();
    emit zoomChanged(factor);
}

void PageView::setFit(Fit fit)
{
    fitMode = fit;
    // applyFit does nothing when the factor already fits, so layoutContents still runs to update
    // the sideways range, which depends on the mode.
    applyFit();
    layoutContents();
    viewport()->update();
}

int PageView::currentPage() const
{
    if (count == 0)
        return 0;
    // The page gone to stays current while the view cannot bring it to the top (near the end).
    if (chosen >= 0)
        return chosen;
    const int stride = pageSize().height() + Gap;
    // The reading line is a third of the viewport down, or half a page when that is less, so a
    // page becomes current once it fills the upper part of the view.
    const int y = verticalScrollBar()->value() + std::min(viewport()->height() / 3, stride / 2);
    // Example: stride 1139, scroll 1100 and a 900-pixel view give y = 1100 + 300 = 1400, and (1400
    // − 8) / 1139 = 1, the second page.
    return std::clamp((y - Gap / 2) / stride, 0, count - 1);
}

void PageView::showPage(int page)
{
    if (count == 0)
        return;
    page = std::clamp(page, 0, count - 1);
    {
        // Blocking the view's own signals makes scrollContentsBy skip clearing chosen and emitting
        // a page guessed from the position; the page is emitted below instead.
        const QSignalBlocker quiet(this);
        verticalScrollBar()->setValue(pageTop(page) - Gap / 2);
    }
    // chosen keeps this page current even when the view cannot scroll it to the top, as near the
    // last page.
    chosen = page;
    viewport()->update();
    if (page != lastPage) {
        lastPage = page;
        emit currentPageChanged(page);
    }
}

QList<int> PageView::pagesInSight() const
{
    QList<int> pages;
    if (count == 0)
        return pages;
    const int stride = pageSize().height() + Gap;
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    // The search starts at the page whose slot holds the top edge and stops at the first page that
    // starts below the view.
    for (int p = std::max(0, (top - Gap) / stride); p < count; ++p) {
        const int y = pageTop(p);
        if (y >= bottom)
            break;
        // A page partly above the top still counts while its bottom reaches into view.
        if (y + pageSize().height() > top)
            pages.append(p);
    }
    return pages;
}

const QImage &PageView::picture(int page)
{
    // A hit moves to the front, so the list runs from most to least recently used.
    for (qsizetype i = 0; i < cache.size(); ++i)
        if (cache[i].page == page) {
            if (i > 0)
                cache.move(i, 0);
            return cache.first().image;
        }
    const qreal ratio = devicePixelRatioF();
    const QSize size = pageSize();
    // The picture is made in device pixels, so on a 2× screen a 794×1123 page renders at 1588×2246
    // and is still drawn at page size.
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The painter ends with this block, so drawing is finished before the image is moved into
        // the cache.
        source.paintPreviewPage(painter, page, dotsPerMm());
    }
    ++rendered;
    cache.prepend({page, std::move(image)});
    qsizetype bytes = 0;
    for (const Cached &c : std::as_const(cache))
        bytes += c.image.sizeInBytes();
    // The least recently used pictures go first, but the two newest stay even when they alone pass
    // the limit.
    while (cache.size() > 2 && bytes > CachedBytes) {
        bytes -= cache.last().image.sizeInBytes();
        cache.removeLast();
    }
    return cache.first().image;
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Desk);
    const QSize size = pageSize();
    // The pages are centred when narrower than the viewport, otherwise they start at Gap, shifted
    // by the sideways scroll.
    const int x = std::max(Gap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    const int top = verticalScrollBar()->value();
    for (int page : pagesInSight()) {
        const int y = pageTop(page) - top;
        // A dark rectangle 3 pixels right and down shows as the page's shadow.
        painter.fillRect(QRect(x + 3, y + 3, size.width(), size.height()), QColor(70, 70, 70));
        painter.drawImage(QPoint(x, y), picture(page));
    }
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The ranges are set for the new size before the fit; applyFit lays out again only when the
    // factor changes.
    layoutContents();
    applyFit();
}

void PageView::scrollContentsBy(int, int)
{
    viewport()->update();
    // showPage blocks the view's signals, so a scroll it causes is not taken as the reader's.
    if (signalsBlocked())
        return;
    chosen = -1; // the reader scrolled
    const int page = currentPage();
    if (page != lastPage) {
        lastPage = page;
        emit currentPageChanged(page);
    }
}

void PageView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl with the wheel zooms by 15% per step, up or down by the wheel's direction, and
        // leaves fit mode through setZoom.
        setZoom(zoom() * (event->angleDelta().y() > 0 ? 1.15 : 1 / 1.15));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

// ---------------------------------------------------------------------------------------------
// TFormPreview

TFormPreview::TFormPreview(const PreviewSource &s, QWidget *parent) : QDialog(parent), source(s)
{
    setObjectName(QStringLiteral("TFormPreview"));
    setWindowTitle(QStringLiteral("打印预览 - ") + source.previewTitle());
    // The min/max buttons let the dialog be maximized like a main window.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("PreviewBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // add makes a toolbar action with an object name, an optional shortcut and a slot of this
    // dialog; actions appear in the order they are added.
    auto add
        = [&](const char *name, const QString &text, const QKeySequence &key, void (TFormPreview::*slot)()) {
              auto *action = bar->addAction(text);
              action->setObjectName(QString::fromLatin1(name));
              if (!key.isEmpty())
                  action->setShortcut(key);
              connect(action, &QAction::triggered, this, slot);
              return action;
          };
    view = new PageView(source, this);
    // The view comes before the toolbar's page box because the box's range and the count label
    // need its page count.
    const int count = view->pageCount();

    add("ActionPrint", QStringLiteral("打印"), QKeySequence::Print, &TFormPreview::print);
    add("ActionSavePdf", QStringLiteral("保存PDF"), QKeySequence::Save, &TFormPreview::savePdf);
    bar->addSeparator();
    add("ActionFirst", QStringLiteral("首页"), QKeySequence(Qt::CTRL | Qt::Key_Home),
        &TFormPreview::firstPage);
    add("ActionPrior", QStringLiteral("上一页"), QKeySequence(Qt::Key_PageUp), &TFormPreview::previousPage);
    pageBox = new QSpinBox(bar);
    pageBox->setObjectName(QStringLiteral("PageBox"));
    // An empty report still gets a range of 1 to 1.
    pageBox->setRange(1, std::max(1, count));
    pageBox->setPrefix(QStringLiteral("第 "));
    pageBox->setSuffix(QStringLiteral(" 页"));
    // Without keyboard tracking a typed page number takes effect on Enter or loss of focus, not on
    // each digit.
    pageBox->setKeyboardTracking(false);
    pageBox->setMinimumWidth(pageBox->fontMetrics().horizontalAdvance(QStringLiteral("第 0000000 页")) + 30);
    bar->addWidget(pageBox);
    pageCountLabel = new QLabel(QStringLiteral(" / 共 %1 页 ").arg(count), bar);
    pageCountLabel->setObjectName(QStringLiteral("PageCountLabel"));
    bar->addWidget(pageCountLabel);
    add("ActionNext", QStringLiteral("下一页"), QKeySequence(Qt::Key_PageDown), &TFormPreview::nextPage);
    add("ActionLast", QStringLiteral("末页"), QKeySequence(Qt::CTRL | Qt::Key_End), &TFormPreview::lastPage);
    bar->addSeparator();
    add("ActionZoomOut", QStringLiteral("缩小"), QKeySequence::ZoomOut, &TFormPreview::zoomOut);
    zoomBox = new QComboBox(bar);
    zoomBox->setObjectName(QStringLiteral("ZoomBox"));
    for (const ZoomChoice &z : ZoomChoices)
        zoomBox->addItem(QString::fromUtf8(z.text));
    bar->addWidget(zoomBox);
    add("ActionZoomIn", QStringLiteral("放大"), QKeySequence::ZoomIn, &TFormPreview::zoomIn);
    bar->addSeparator();
    add("ActionClose", QStringLiteral("关闭"), QKeySequence(), &TFormPreview::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(view, 1);

    // The box counts pages from 1, the view from 0.
    connect(pageBox, &QSpinBox::valueChanged, this, [this](int value) { goToPage(value - 1); });
    connect(view, &PageView::currentPageChanged, this, &TFormPreview::pageShown);
    // activated fires only on the user's choice, so zoomShown setting the index does not run
    // zoomChosen.
    connect(zoomBox, &QComboBox::activated, this, &TFormPreview::zoomChosen);
    connect(view, &PageView::zoomChanged, this, &TFormPreview::zoomShown);

    // A reader expects the whole screen and the page at its width.
    if (const QScreen *screen = parent ? parent->screen() : QApplication::primaryScreen())
        resize(screen->availableGeometry().size());
    setWindowState(windowState() | Qt::WindowMaximized);
    // The width fit runs now, and the resize from maximizing fits again to the real width.
    view->setFit(PageView::Fit::Width);
}

void TFormPreview::firstPage()
{
    goToPage(0);
}

void TFormPreview::previousPage()
{
    // Both steps start from the current page; showPage clamps, so stepping past either end stays
    // there.
    goToPage(view->currentPage() - 1);
}

void TFormPreview::nextPage()
{
    goToPage(view->currentPage() + 1);
}

void TFormPreview::lastPage()
{
    goToPage(view->pageCount() - 1);
}

void TFormPreview::goToPage(int page)
{
    view->showPage(page);
    // The box is set from the view's clamped page even when showPage emitted nothing because the
    // page did not change.
    pageShown(view->currentPage());
}

void TFormPreview::zoomIn()
{
    // Each step multiplies or divides by 1.25: from 100%, zoom in gives 125% and zoom out 80%.
    view->setZoom(view->zoom() * 1.25);
}

void TFormPreview::zoomOut()
{
    view->setZoom(view->zoom() / 1.25);
}

void TFormPreview::pageShown(int page)
{
    const QSignalBlocker block(pageBox);
    pageBox->setValue(page + 1);
}

void TFormPreview::zoomChosen(int index)
{
    // An index outside the table is clamped to its first or last entry.
    const ZoomChoice &z = ZoomChoices[std::clamp(index, 0, int(std::size(ZoomChoices)) - 1)];
    if (z.fit == PageView::Fit::None)
        view->setZoom(z.zoom);
    else
        view->setFit(z.fit);
    // The combo is set afterwards because setZoom and applyFit emit nothing when the factor is
    // already the chosen one.
    zoomShown(view->zoom());
}

void TFormPreview::zoomShown(double zoom)
{
    const QSignalBlocker block(zoomBox);
    for (int i = 0; i < int(std::size(ZoomChoices)); ++i) {
        const ZoomChoice &z = ZoomChoices[i];
        // Fit entries come first, so while a fit is active its entry wins even when the factor
        // equals a fixed one; fixed entries match within 1e-3.
        if (z.fit != PageView::Fit::None ? z.fit == view->fit() : std::abs(z.zoom - zoom) < 1e-3) {
            zoomBox->setCurrentIndex(i);
            zoomBox->setEditText(zoomBox->itemText(i));
            return;
        }
    }
    // A zoom between the choices reads as its percentage.
    zoomBox->setCurrentIndex(-1);
    // Example: a factor of 0.8 leaves the combo without an item and shows "80%" as its
    // placeholder.
    zoomBox->setPlaceholderText(QStringLiteral("%1%").arg(std::lround(zoom * 100)));
}

void TFormPreview::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(source.isLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(source.previewTitle());
    // A range of 0 to 0 means no range, so the print dialog starts on all pages.
    printer.setFromTo(0, 0);
    if (!ChoosePrinter(&printer, this))
        return;
    bool done = false;
    {
        // The busy cursor is restored when this block ends, before any error box appears.
        const BusyCursor busy;
        done = source.paintPages(&printer);
    }
    if (!done)
        ShowError(QStringLiteral("打印没有完成：打印机无法开始打印。报表没有改变，可以再打印。"));
}

void TFormPreview::savePdf()
{
    FileDialogRequest request;
    request.caption = QStringLiteral("保存为PDF文件");
    // The save dialog opens in the home folder, proposing the report's title as the file name.
    request.directory = QDir::homePath();
    request.fileName = source.previewTitle() + QStringLiteral(".pdf");
    request.filter = QStringLiteral("PDF 文件 (*.pdf)");
    request.defaultSuffix = QStringLiteral("pdf");
    const QString path = GetSaveFileName(this, request);
    if (path.isEmpty())
        return;
    bool written = false;
    {
        const BusyCursor busy;
        written = WritePdf(source, path);
    }
    if (written)
        ShowMessage(QStringLiteral("PDF 文件已保存：") + path);
    else
        ShowError(QStringLiteral("PDF 文件无法写入：") + path + QStringLiteral("。没有保存任何文件。"));
}

} // namespace Platform
