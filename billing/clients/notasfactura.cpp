#include "billing/clients/notasfactura.h"

namespace billing {

std::optional<QString> NotasFactura::Leer(qint32 idCliente) const
{
    const db::RecordSet rs =
        bd_.query(QStringLiteral("SELECT Nota FROM NOTASFACTURA WHERE IdCliente = ? ORDER BY Id LIMIT 1"), {idCliente});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.first().text("Nota");
}

std::optional<qint64> NotasFactura::primeraFila(qint32 idCliente) const
{
    const db::Value id =
        bd_.scalar(QStringLiteral("SELECT Id FROM NOTASFACTURA WHERE IdCliente = ? ORDER BY Id LIMIT 1"), {idCliente});
    if (id.isNull())
        return std::nullopt;
    return id.toInteger();
}

void NotasFactura::Grabar(qint32 idCliente, const QString &nota)
{
    if (const std::optional<qint64> id = primeraFila(idCliente))
        bd_.execute(QStringLiteral("UPDATE NOTASFACTURA SET IdCliente = ?, Nota = ? WHERE Id = ?"),
                    {idCliente, nota, *id});
    else
        bd_.execute(QStringLiteral("INSERT INTO NOTASFACTURA (IdCliente, Nota) VALUES (?, ?)"), {idCliente, nota});
}

QString NotasFactura::TextoDeVentana(const QString &texto)
{
    qsizetype fin = texto.size();
    while (fin > 0 && texto.at(fin - 1) == u' ')
        --fin;
    return texto.left(fin) + u' ';
}

} // namespace billing
