#include "billing/reports/windows/rangocodigos.h"

#include "billing/reports/listaclientes.h"
#include "billing/reports/seleccion.h"
#include "billing/reports/windows/comuninformes.h"
#include "billing/widgets/codepickers.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace billing {

RangoCodigos::RangoCodigos(QWidget *marco, int arriba) : QObject(marco)
{
    const QString titulos[] = {QStringLiteral("Desde código:"), QStringLiteral("Hasta código:")};
    const QString iniciales[] = {QStringLiteral("1"), QStringLiteral("999999")};
    for (int i = 0; i < 2; ++i) {
        const int y = arriba + 360 * i;
        rotulos[size_t(i)] = new QLabel(titulos[i], marco);
        ui::placeInTwips(rotulos[size_t(i)], 600, y + 45, 1215, 255);
        Text[size_t(i)] = new QLineEdit(iniciales[i], marco);
        Text[size_t(i)]->setObjectName(QStringLiteral("Text_%1").arg(i));
        ui::placeInTwips(Text[size_t(i)], 1860, y, 1095, 315);
        Text[size_t(i)]->installEventFilter(this);
        cmdBuscar[size_t(i)] = BotonInforme(QStringLiteral("cmdBuscar_%1").arg(i), QStringLiteral("..."), marco);
        ui::placeInTwips(cmdBuscar[size_t(i)], 3000, y, 375, 315);
        connect(cmdBuscar[size_t(i)], &QPushButton::clicked, this, [this, i] { BuscarClientes(i); });
    }
}

void RangoCodigos::BuscarClientes(int index)
{
    QString codigo, nombre;
    SeleccionarCliente(codigo, nombre);
    if (!codigo.isEmpty())
        Text[size_t(index)]->setText(QString::number(NumeroEntero(ValorNumerico(codigo))));
}

void RangoCodigos::Text_Validate(int index)
{
    if (index == 0)
        Text[0]->setText(ValidarDesdeCodigo(Text[0]->text()));
    else
        Text[1]->setText(ValidarHastaCodigo(Text[0]->text(), Text[1]->text()));
}

void RangoCodigos::setEnabled(bool activo)
{
    for (int i = 0; i < 2; ++i) {
        Text[size_t(i)]->setEnabled(activo);
        cmdBuscar[size_t(i)]->setEnabled(activo);
    }
}

bool RangoCodigos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto razon = static_cast<QFocusEvent *>(event)->reason();
        if (razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason)
            for (int i = 0; i < 2; ++i)
                if (watched == Text[size_t(i)])
                    Text_Validate(i);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace billing
