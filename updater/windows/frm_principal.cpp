#include "updater/windows/frm_principal.h"

#include "updater/windows/iconostosvari.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace updater {

frm_Principal::frm_Principal(QWidget *parent)
    : QWidget(parent), bandeja_([this](PulsacionIcono p) { servicio_.IconoPulsado(p); }), servicio_(*this, bandeja_), trabajos_(servicio_)
{
    servicio_.setTrabajos(&trabajos_);
    setObjectName(QStringLiteral("frm_Principal"));
    setWindowTitle(QStringLiteral("Servicio de actualización"));
    setWindowIcon(IconoTosvari(kIconoPrograma));
    auto *columna = new QVBoxLayout(this);
    columna->addStretch(1);
    auto *barra = new QHBoxLayout;
    for (size_t i = 0; i < estado_.size(); ++i) {
        estado_[i] = new QLabel(this);
        estado_[i]->setObjectName(QStringLiteral("Status%1").arg(i + 1));
        barra->addWidget(estado_[i], i == 2 ? 1 : 0);
    }
    columna->addLayout(barra);
    resize(720, 530);
}

frm_Principal::~frm_Principal() = default;

QString frm_Principal::Estado(int panel) const
{
    return panel >= 1 && panel <= 3 ? estado_[static_cast<size_t>(panel - 1)]->text() : QString();
}

void frm_Principal::MinimizarPaneles() {}

void frm_Principal::Mostrar() { show(); }

void frm_Principal::Minimizar()
{
    // A minimised window lives on as the notification-area icon only.
    hide();
    setWindowState(windowState() | Qt::WindowMinimized);
}

void frm_Principal::Restaurar()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void frm_Principal::TraerAlFrente()
{
    raise();
    activateWindow();
}

bool frm_Principal::EsVisible() const { return isVisible(); }

void frm_Principal::HabilitarDescargarModulos(bool) {}

void frm_Principal::EstablecerEstado(int panel, const QString &texto)
{
    if (panel >= 1 && panel <= 3)
        estado_[static_cast<size_t>(panel - 1)]->setText(texto);
}

void frm_Principal::MostrarCancelar(bool) {}
void frm_Principal::MostrarBarra(bool) {}
void frm_Principal::MaximoBarra(qint64) {}
void frm_Principal::ValorBarra(qint64) {}
void frm_Principal::MostrarDetalle(const QString &, const QString &, const QString &) {}
void frm_Principal::VaciarDetalle() {}
void frm_Principal::MostrarConfiguracion() {}
void frm_Principal::MostrarAviso(const QColor &, const QString &, bool) {}

void frm_Principal::closeEvent(QCloseEvent *event)
{
    // Closing ends the program; it never hides the window.
    event->ignore();
    servicio_.SolicitudCierre();
}

void frm_Principal::keyPressEvent(QKeyEvent *event)
{
    servicio_.TeclaPulsada(event->key() == Qt::Key_Escape);
    event->accept();
}

void frm_Principal::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) && isVisible())
        hide();
}

} // namespace updater
