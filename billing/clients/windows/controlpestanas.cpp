/*
 * Keeps a tab bar and a stack of page widgets in step, with one page visible at a time. The tab
 * bar drives the change: its currentChanged signal updates actual_, swaps the pages and then emits
 * PaginaCambiada. Code that alters tabs without meaning to change page blocks the bar's signals
 * and restores actual_ itself.
 */
#include "billing/clients/windows/controlpestanas.h"

#include "platform/ui/twips.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace billing {

ControlPestanas::ControlPestanas(QWidget *parent) : QWidget(parent), barra_(new QTabBar(this))
{
    barra_->setDrawBase(false);
    barra_->setExpanding(false);
    barra_->setElideMode(Qt::ElideNone);
    barra_->setUsesScrollButtons(true);
    barra_->setFocusPolicy(Qt::TabFocus);
    connect(barra_, &QTabBar::currentChanged, this, [this](int indice) {
        // actual_ is updated before the signal goes out, so a slot that asks currentIndex gets the
        // new page.
        const int anterior = actual_;
        actual_ = indice;
        for (int i = 0; i < count(); ++i)
            paginas_[size_t(i)]->setVisible(i == indice);
        barra_->raise();
        if (indice != anterior)
            emit PaginaCambiada(indice, anterior);
    });
}

QWidget *ControlPestanas::AnadirPagina(const QString &titulo)
{
    auto *p = new QWidget(this);
    p->setObjectName(QStringLiteral("pagina%1").arg(count()));
    paginas_.push_back(p);
    p->setGeometry(rect());
    p->setVisible(false);
    // QTabBar selects its first tab by itself and would signal it; blocked, no PaginaCambiada is
    // emitted while pages are added, and the first page is shown by hand below.
    const QSignalBlocker bloqueo(barra_);
    barra_->addTab(titulo);
    if (actual_ < 0) {
        actual_ = 0;
        barra_->setCurrentIndex(0);
        p->setVisible(true);
    }
    colocar();
    return p;
}

QWidget *ControlPestanas::pagina(int indice) const
{
    return indice >= 0 && indice < count() ? paginas_[size_t(indice)] : nullptr;
}

int ControlPestanas::currentIndex() const { return actual_; }

void ControlPestanas::setCurrentIndex(int indice)
{
    if (indice >= 0 && indice < count())
        barra_->setCurrentIndex(indice);
}

QString ControlPestanas::tabText(int indice) const { return barra_->tabText(indice); }

void ControlPestanas::setTabText(int indice, const QString &titulo) { barra_->setTabText(indice, titulo); }

bool ControlPestanas::isTabEnabled(int indice) const { return barra_->isTabEnabled(indice); }

void ControlPestanas::setTabEnabled(int indice, bool habilitada)
{
    if (QWidget *p = pagina(indice)) {
        // The page shown stays shown when it is disabled (the tab bar would move off it).
        const QSignalBlocker bloqueo(barra_);
        barra_->setTabEnabled(indice, habilitada);
        barra_->setCurrentIndex(actual_);
        p->setEnabled(habilitada);
    }
}

// Unlike setTabEnabled it leaves the page widget alone, so only the tab is affected.
void ControlPestanas::setTabSeleccionable(int indice, bool seleccionable)
{
    if (!pagina(indice))
        return;
    const QSignalBlocker bloqueo(barra_);
    barra_->setTabEnabled(indice, seleccionable);
    barra_->setCurrentIndex(actual_);
}

void ControlPestanas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    colocar();
}

void ControlPestanas::colocar()
{
    const int alto = ui::twipsToPixelsY(AltoPestanas);
    // The bar takes the width its tabs ask for, up to that of the control: tabs asking for 400
    // pixels in a control of 300 get 300, and the scroll buttons reach the rest.
    barra_->setGeometry(0, 0, std::min(width(), barra_->sizeHint().width()), alto);
    for (QWidget *p : paginas_)
        p->setGeometry(rect());
    // The pages cover the row of tabs too, so the bar must be on top to be seen and clicked.
    barra_->raise();
}

void ControlPestanas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOptionTabWidgetFrame marco;
    marco.initFrom(this);
    const int alto = ui::twipsToPixelsY(AltoPestanas);
    // The frame starts on the last pixel row of the tabs so that both join: with tabs 23 pixels
    // high its top is at 22.
    marco.rect = rect().adjusted(0, alto - 1, 0, 0);
    marco.tabBarSize = barra_->size();
    marco.shape = QTabBar::RoundedNorth;
    marco.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &marco, &p, this);
}

} // namespace billing
