/*
 * Describes each catalogue as a request (title, query, headings, widths) and runs it through the
 * selector service, which by default opens the shared frmSelector window. The Seleccionar
 * functions all go through one helper that writes the answer into the caller's two strings.
 */
#include "billing/widgets/codepickers.h"

#include "billing/widgets/frmselector.h"
#include "platform/db/error.h"
#include "platform/ui/messagebox.h"

namespace billing {

namespace {
class VentanaSelector final : public SelectorService {
public:
    ResultadoSelector seleccionar(const PeticionSelector &p) override
    {
        // One window instance serves every request, so CargarLV must load it anew before each
        // exec().
        frmSelector &ventana = frmSelector::instancia();
        try {
            // A database error while loading is reported and ends as an empty choice; the window
            // is not opened.
            ventana.CargarLV(p.titulo, p.select, p.cabeceras, p.anchos, p.seisDigitos);
        } catch (const db::Error &e) {
            ui::MsgBox(e.message(), ui::vbInformation, QStringLiteral("Aviso"));
            return {};
        }
        ventana.exec();
        // The code alone decides whether something was chosen; a description without a code is
        // dropped.
        if (ventana.CodigoSeleccionado().isEmpty())
            return {};
        return {ventana.CodigoSeleccionado(), ventana.DescripcionSeleccionada()};
    }
};

void seleccionar(const PeticionSelector &peticion, QString &codigo, QString &descripcion)
{
    // The caller's texts are cleared before the window opens, so cancelling does not keep the
    // former values.
    codigo.clear();
    descripcion.clear();
    const ResultadoSelector r = selector().seleccionar(peticion);
    if (!r.codigo.isEmpty()) {
        codigo = r.codigo;
        descripcion = r.descripcion;
    }
}
} // namespace

PeticionSelector peticionClientes()
{
    // The query's columns, the headings and the widths go by position, so the three lists must
    // keep the same length and order.
    return {QStringLiteral("Lista de clientes"),
            QStringLiteral("SELECT idCliente, nombre FROM clientes order by idCliente;"),
            QStringLiteral("Código|Cliente"), QStringLiteral("765|6915"), true};
}

PeticionSelector peticionClaves()
{
    return {QStringLiteral("Lista de claves"),
            QStringLiteral("SELECT Clave,Descripcion FROM Claves order by Clave;"),
            // A key has up to ten letters: its column is as wide as they need.
            QStringLiteral("Código|Descripción"), QStringLiteral("1305|6375"), true};
}

PeticionSelector peticionConceptos()
{
    return {QStringLiteral("Lista de conceptos"),
            QStringLiteral("SELECT IdConcepto,Texto FROM Conceptos order by idConcepto;"),
            QStringLiteral("Código|Descripción"), QStringLiteral("765|6915"), true};
}

PeticionSelector peticionDevengos()
{
    // The list shows Clave but is ordered by iddevengo, so the codes need not appear in
    // alphabetical order. It is the one request that passes seisDigitos as false.
    return {QStringLiteral("Lista de devengos"),
            QStringLiteral("SELECT Clave,Texto FROM Devengos order by iddevengo;"),
            QStringLiteral("Clave|Descripción"), QStringLiteral("769|6915"), false};
}

PeticionSelector peticionObligaciones()
{
    return {QStringLiteral("Lista de obligaciones"),
            QStringLiteral("SELECT IdObligacion,Descripcion FROM Obligaciones order by idobligacion;"),
            QStringLiteral("Código|Descripción"), QStringLiteral("769|6915"), true};
}

void SeleccionarCliente(QString &codigo, QString &descripcion)
{
    seleccionar(peticionClientes(), codigo, descripcion);
}

void SeleccionarClave(QString &codigo, QString &descripcion)
{
    seleccionar(peticionClaves(), codigo, descripcion);
}

void SeleccionarConcepto(QString &codigo, QString &descripcion)
{
    seleccionar(peticionConceptos(), codigo, descripcion);
}

void SeleccionarDevengo(QString &codigo, QString &descripcion)
{
    seleccionar(peticionDevengos(), codigo, descripcion);
}

void SeleccionarObligacion(QString &codigo, QString &descripcion)
{
    seleccionar(peticionObligaciones(), codigo, descripcion);
}

} // namespace billing

template <>
billing::SelectorService &ui::Service<billing::SelectorService>::fallback()
{
    static billing::VentanaSelector s;
    return s;
}
