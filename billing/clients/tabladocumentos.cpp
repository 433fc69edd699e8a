/*
 * Keeps the list of documents linked to a client and describes the files behind them. The table
 * holds just the path text, so adding or deleting a link does not touch the file; Fichero looks at
 * the disk when called and has Tamanio turn the size into text.
 */
#include "billing/clients/tabladocumentos.h"

#include "platform/db/money.h"
#include "platform/fs/paths.h"
#include "platform/text/format.h"

#include <QFileInfo>

#include <array>

namespace billing {

std::vector<DocumentoCliente> TablaDocumentos::Lista(qint32 idCliente) const
{
    std::vector<DocumentoCliente> lista;
    for (const db::Row &fila :
         bd_.query(QStringLiteral("SELECT Id, Documento FROM CLIDOCUMENTOS WHERE IdCliente = ? ORDER BY Id"), {idCliente}))
        lista.push_back({fila.integer("Id"), fila.text("Documento")});
    return lista;
}

void TablaDocumentos::Anadir(qint32 idCliente, const QString &documento)
{
    bd_.execute(QStringLiteral("INSERT INTO CLIDOCUMENTOS (IdCliente, Documento) VALUES (?, ?)"),
                {idCliente, documento});
}

bool TablaDocumentos::Eliminar(qint64 id)
{
    return bd_.execute(QStringLiteral("DELETE FROM CLIDOCUMENTOS WHERE Id = ?"), {id}) > 0;
}

std::optional<QString> TablaDocumentos::Tamanio(qint64 bytes)
{
    static const std::array<QString, 5> unidades{QStringLiteral(" bytes"), QStringLiteral(" Kbs."),
                                                 QStringLiteral(" Mb."), QStringLiteral(" Gb."),
                                                 QStringLiteral(" Tb.")};
    constexpr qint64 kUno = db::Money::Scale;
    constexpr qint64 kPetabyte = 1024LL * 1024 * 1024 * 1024 * 1024;
    // Such a size divides past the last unit whatever the rounding (and no longer fits in
    // ten-thousandths).
    if (bytes >= kPetabyte || bytes < 0)
        return std::nullopt;
    // The size in ten-thousandths, as the four decimals kept at each division.
    __int128 tamano = __int128(bytes) * kUno;
    size_t unidad = 0;
    // 1536 bytes start as 15360000 ten-thousandths, are divided once to 15000 and end as 1.5 in "
    // Kbs.". The 128-bit type is needed because sizes near the limit times 10000 exceed 64 bits.
    while (tamano >= 1024 * kUno) {
        tamano = db::divideRounded(tamano, 1024, db::Rounding::HalfEven);
        ++unidad;
    }
    // Can still happen below kPetabyte: one byte less rounds up to 1024 in " Tb." and is divided
    // once more, past the last unit.
    if (unidad >= unidades.size())
        return std::nullopt;
    const db::Money redondeado = db::Money::fromUnits(std::int64_t(tamano)).roundedToDecimals(2, db::Rounding::HalfEven);
    return redondeado.toString().replace(u'.', u',') + unidades[unidad];
}

DatosFichero TablaDocumentos::Fichero(const QString &documento)
{
    const QFileInfo info(fs::resolvePath(fs::fromWindowsPath(documento)));
    // A missing file and a folder both give empty texts. A file whose size Tamanio rejects keeps
    // its date and has only the size empty.
    if (!info.isFile())
        return {};
    return {Tamanio(info.size()).value_or(QString()), text::formatDate(info.lastModified().date(), u"dd/mm/yyyy")};
}

} // namespace billing
