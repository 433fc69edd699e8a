/*
 * Shows one page of a laid-out document at a time on a grey ground, with a toolbar and keys to
 * turn pages, zoom, print and export. The setters change doc_, page_, fit_ or zoom_ and then call
 * refresh(), which brings the buttons, the label, the zoom box and the size of the page view in
 * line with them. PageView stores no page or zoom of its own but reads its owner's at each paint.
 * While a fit is on, zoom_ is derived from the scroll area's size by applyFit(), which therefore
 * has to run before refresh().
 */
#include "platform/report/windows/previewwidget.h"

#include "platform/report/error.h"
#include "platform/report/render.h"
#include "platform/report/windows/printing.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

namespace {
constexpr double margin = 12; // pixels of grey around the page
// The steps offered in the zoom box only; setZoom() takes values between them too, such as the
// 1.5625 reached by pressing plus twice from 1.0.
const double zooms[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
} // namespace

class PreviewWidget::PageView : public QWidget {
public:
    explicit PageView(PreviewWidget *owner) : QWidget(owner), owner_(owner)
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(p);
    }

    // Pixels for one millimetre of paper at the current zoom: at 96 dpi and zoom 1.0 it is 96 /
    // 25.4 = 3.78, so a page 210 mm wide takes 794 pixels.
    double pxPerMm() const { return logicalDpiX() / 25.4 * owner_->zoom_; }

    QSize pageSize() const
    {
        const PageSetup &pg = owner_->doc_.page;
        return QSize(qRound(pg.width * pxPerMm()), qRound(pg.height * pxPerMm()));
    }

    // The smallest size that holds the page and its margins; refresh() may make the widget larger,
    // up to the viewport.
    QSize sizeHint() const override { return pageSize() + QSize(2 * margin, 2 * margin); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Without a document the background, filled before this handler runs, is all that shows.
        if (!owner_->hasDocument())
            return;
        const QSize size = pageSize();
        // Centred across, since the widget can be wider than the page, but always at the same
        // distance from the top.
        const QPoint origin((width() - size.width()) / 2, int(margin));
        // The shadow goes first, shifted by 3 pixels, so that the white page leaves only its right
        // and bottom edges in sight.
        painter.fillRect(QRect(origin + QPoint(3, 3), size), QColor(60, 60, 60));
        painter.fillRect(QRect(origin, size), Qt::white);
        paintPage(painter, owner_->doc_, owner_->page_, pxPerMm(), origin);
    }

private:
    PreviewWidget *owner_;
};

PreviewWidget::PreviewWidget(QWidget *parent) : QWidget(parent)
{
    auto button = [&](const QString &name, QStyle::StandardPixmap icon, const QString &tip) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        b->setAutoRaise(true);
        // A click on a button must not take the keyboard focus, or the paging keys would no longer
        // reach keyPressEvent() directly.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    first_ = button(QStringLiteral("firstPage"), QStyle::SP_MediaSkipBackward, QStringLiteral("Primera página"));
    previous_ = button(QStringLiteral("previousPage"), QStyle::SP_MediaSeekBackward, QStringLiteral("Página anterior"));
    next_ = button(QStringLiteral("nextPage"), QStyle::SP_MediaSeekForward, QStringLiteral("Página siguiente"));
    last_ = button(QStringLiteral("lastPage"), QStyle::SP_MediaSkipForward, QStringLiteral("Última página"));
    print_ = button(QStringLiteral("print"), QStyle::SP_FileDialogDetailedView, QStringLiteral("Imprimir"));
    print_->setText(QStringLiteral("Imprimir"));
    print_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    export_ = button(QStringLiteral("export"), QStyle::SP_DialogSaveButton, QStringLiteral("Exportar"));
    export_->setText(QStringLiteral("Exportar"));
    export_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    pageLabel_->setMinimumWidth(110);
    pageLabel_->setAlignment(Qt::AlignCenter);
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("zoom"));
    zoomBox_->setFocusPolicy(Qt::NoFocus);
    // The negative data mark the two fits, which the activated handler tells apart from real
    // zooms. refresh() counts on them being at index 0 and 1, so new entries have to go after
    // them.
    zoomBox_->addItem(QStringLiteral("Ancho de página"), -1.0);
    zoomBox_->addItem(QStringLiteral("Página entera"), -2.0);
    for (double z : zooms)
        zoomBox_->addItem(QStringLiteral("%1 %").arg(qRound(z * 100)), z);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    for (QWidget *w : std::initializer_list<QWidget *>{first_, previous_, pageLabel_, next_, last_, zoomBox_})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(print_);
    bar->addWidget(export_);

    view_ = new PageView(this);
    scroll_ = new QScrollArea(this);
    // setWidget() gives the view another parent, so owner_ and not the parent is its way back to
    // this widget.
    scroll_->setWidget(view_);
    // The scroll area leaves the view's size alone; refresh() sets it.
    scroll_->setWidgetResizable(false);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setFocusPolicy(Qt::NoFocus);
    // Brings the scroll area's resize events to eventFilter(), which keeps the fit up to date.
    scroll_->installEventFilter(this);
    QPalette p = scroll_->palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    scroll_->setPalette(p);
    scroll_->setBackgroundRole(QPalette::Window);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);
    setFocusPolicy(Qt::StrongFocus);

    connect(first_, &QToolButton::clicked, this, &PreviewWidget::firstPage);
    connect(previous_, &QToolButton::clicked, this, &PreviewWidget::previousPage);
    connect(next_, &QToolButton::clicked, this, &PreviewWidget::nextPage);
    connect(last_, &QToolButton::clicked, this, &PreviewWidget::lastPage);
    connect(print_, &QToolButton::clicked, this, &PreviewWidget::printReport);
    connect(export_, &QToolButton::clicked, this, &PreviewWidget::exportReport);
    // activated comes only from a choice by the user, so the setCurrentIndex() in refresh() does
    // not lead back into setFit() or setZoom().
    connect(zoomBox_, &QComboBox::activated, this, [this](int index) {
        const double z = zoomBox_->itemData(index).toDouble();
        if (z == -1.0)
            setFit(FitWidth);
        else if (z == -2.0)
            setFit(FitPage);
        else
            setZoom(z);
    });
    refresh();
}

PreviewWidget::~PreviewWidget() = default;

// The fit is worked out after doc_ is replaced because it depends on the new page's width and
// height. pageChanged is emitted even if the page was 0 before, unlike in setCurrentPage(), since
// the content is new.
void PreviewWidget::setDocument(Document doc)
{
    doc_ = std::move(doc);
    page_ = 0;
    applyFit();
    refresh();
    emit pageChanged(page_);
}

void PreviewWidget::setCurrentPage(int page)
{
    // The inner max keeps the upper bound at 0 when there are no pages, as std::clamp needs bounds
    // in order. The navigation slots rely on this clamp: previousPage() on the first page passes
    // -1 and lands on 0, which equals page_ and ends without a signal.
    page = std::clamp(page, 0, std::max(0, doc_.pageCount() - 1));
    if (page == page_)
        return;
    page_ = page;
    refresh();
    // A new page is read from its top, wherever the last one was scrolled to.
    scroll_->verticalScrollBar()->setValue(0);
    emit pageChanged(page_);
}

void PreviewWidget::setZoom(double zoom)
{
    // An explicit zoom ends the fit; otherwise the next resize would overwrite it.
    fit_ = FitNone;
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    refresh();
}

void PreviewWidget::setFit(Fit fit)
{
    // With FitNone, applyFit() returns at once and the zoom stays as it was.
    fit_ = fit;
    applyFit();
    refresh();
}

void PreviewWidget::applyFit()
{
    // The page width is a divisor below, and it is not positive until a document with a real page
    // is set.
    if (fit_ == FitNone || doc_.page.width <= 0)
        return;
    const double mmPerPx = 25.4 / view_->logicalDpiX();
    // The area the scroll area offers, its vertical bar counted as taken when a page as wide
    // as the area is higher than it (no horizontal bar then appears).
    QSize area = scroll_->size() - QSize(2 * scroll_->frameWidth(), 2 * scroll_->frameWidth());
    // Forecasts whether fitting the width will need the vertical bar. With an area of 900 by 700
    // pixels and a page of 210 by 297 mm, 872 pixels of width give a height of 1233, plus 24 of
    // margins; that exceeds 700, so the bar's width is taken off.
    const double anchoPagina = area.width() - 2 * margin - 4;
    if (fit_ == FitWidth && anchoPagina * doc_.page.height / doc_.page.width + 2 * margin > area.height())
        area.rwidth() -= scroll_->verticalScrollBar()->sizeHint().width();
    area -= QSize(2 * margin + 4, 2 * margin + 4);
    // Pixels turned into millimetres at zoom 1.0, over the page's millimetres, give the zoom. At
    // 96 dpi, 772 free pixels are 204.3 mm, which is 0.97 for a page 210 mm wide.
    const double byWidth = area.width() * mmPerPx / doc_.page.width;
    const double byHeight = area.height() * mmPerPx / doc_.page.height;
    // The whole page fits only at the smaller of the two ratios. The clamp also catches an area so
    // small that the margins leave nothing or less than nothing.
    zoom_ = std::clamp(fit_ == FitWidth ? byWidth : std::min(byWidth, byHeight), 0.1, 8.0);
}

bool PreviewWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The fit follows the scroll area's own size, whenever it changes (the window shown,
    // maximised, resized), not the size it had when the document was set.
    if (watched == scroll_ && event->type() == QEvent::Resize && fit_ != FitNone && !fitting_) {
        // Keeps a resize of the scroll area that arises during refresh() from starting another
        // pass inside this one.
        fitting_ = true;
        applyFit();
        refresh();
        fitting_ = false;
    }
    // The event is only observed: the base class returns false, so the scroll area still handles
    // its own resize.
    return QWidget::eventFilter(watched, event);
}

void PreviewWidget::firstPage() { setCurrentPage(0); }
void PreviewWidget::previousPage() { setCurrentPage(page_ - 1); }
void PreviewWidget::nextPage() { setCurrentPage(page_ + 1); }
void PreviewWidget::lastPage() { setCurrentPage(doc_.pageCount() - 1); }

void PreviewWidget::printReport()
{
    if (!hasDocument())
        return;
    try {
        // The result is not looked at: a cancelled dialog ends quietly, and only an Error brings
        // up a message.
        printWithDialog(doc_, this);
    } catch (const Error &e) {
        ui::MsgBox(e.message(), ui::vbExclamation, QStringLiteral("Aviso"), this);
    }
}

void PreviewWidget::exportReport()
{
    if (!hasDocument())
        return;
    const QString suggested = doc_.title.isEmpty() ? QStringLiteral("informe.pdf") : doc_.title + QStringLiteral(".pdf");
    const auto path = ui::dialogs().saveFile(
        QStringLiteral("Exportar informe"), suggested,
        QStringLiteral("Documento PDF (*.pdf);;Libro de cálculo (*.xlsx);;Informe con sus datos (*.rpt)"), this);
    // No path and an empty path both count as a cancelled dialog.
    if (!path || path->isEmpty())
        return;
    QString file = *path;
    // The extension typed decides the format, not the filter picked in the dialog, and case does
    // not matter. "ventas.XLSX" becomes a workbook, while "ventas" and "ventas.csv" are written as
    // PDF under "ventas.pdf" and "ventas.csv.pdf".
    Format format = Format::Pdf;
    if (file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        format = Format::Workbook;
    else if (file.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive))
        format = Format::Saved;
    else if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    try {
        writeFile(doc_, format, file);
    } catch (const Error &e) {
        ui::MsgBox(e.message(), ui::vbExclamation, QStringLiteral("Aviso"), this);
    }
}

void PreviewWidget::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: nextPage(); break;
    case Qt::Key_PageUp: previousPage(); break;
    case Qt::Key_Home: firstPage(); break;
    case Qt::Key_End: lastPage(); break;
    // Plus and minus start from the zoom in force, even one that came from a fit, and setZoom()
    // then turns the fit off and holds the range.
    case Qt::Key_Plus: setZoom(zoom_ * 1.25); break;
    case Qt::Key_Minus: setZoom(zoom_ / 1.25); break;
    case Qt::Key_Down: scroll_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_Up: scroll_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    // Other keys go to the base class, which leaves them unaccepted for the parent; the return
    // skips the accept() below.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void PreviewWidget::refresh()
{
    const int count = doc_.pageCount();
    // page_ counts from 0 and the label from 1; without pages the label is blank.
    pageLabel_->setText(count ? QStringLiteral("Página %1 de %2").arg(page_ + 1).arg(count) : QString());
    first_->setEnabled(page_ > 0);
    previous_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < count);
    last_->setEnabled(page_ + 1 < count);
    print_->setEnabled(count > 0);
    export_->setEnabled(count > 0);
    // Fits are shown by their fixed index. Any other zoom is looked up by value, and findData()
    // gives -1 when it is not among the steps.
    const int zoomIndex = fit_ == FitWidth ? 0 : fit_ == FitPage ? 1 : zoomBox_->findData(zoom_);
    if (zoomIndex >= 0)
        zoomBox_->setCurrentIndex(zoomIndex);
    else
        zoomBox_->setEditText(QStringLiteral("%1 %").arg(qRound(zoom_ * 100)));
    // At least as large as the viewport, so the page can be centred in it; beyond that size the
    // scroll area shows its bars.
    view_->resize(view_->sizeHint().expandedTo(scroll_->viewport()->size()));
    // Needed when only the page changed, because a resize to the same size paints nothing.
    view_->update();
}

} // namespace report
