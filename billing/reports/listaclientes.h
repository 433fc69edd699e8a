#pragma once
// The lists drawn from the client file: the client relation, the fee relation, address labels
// and the e-mail address list. The kind comes from the main window (the list's mode); the
// window reads its fields into a ParametrosListaClientes and the list is prepared here:
//
//   const DatosListaClientes &datos = DatosDeModo(modo);
//   ParametrosListaClientes p{datos.tipo, SeleccionClientes::PorCodigo, "1", "999999"};
//   const ResultadoListaClientes r = PrepararListaClientes(BdPrincipal, p);
//   if (!r.aviso.isEmpty()) MsgBox(r.aviso, vbInformation); else if (r.informe) SolicitarInforme(...);
//
// Every selection holds numbers only: codes computed from the fields, invoice numbers bound as
// parameters when the invoices are read, client codes read back from the database.
#include "platform/db/database.h"

#include <QString>

#include <vector>

namespace billing {

enum class TipoListaClientes { Relacion, Honorarios, Etiquetas, Direcciones };

// What each kind shows and asks for.
struct DatosListaClientes {
    TipoListaClientes tipo;
    const char *modo;        // the mode the main window hands the list window
    const char *caption;     // window caption
    const char *encabezado;  // heading of the header band
    bool compacta;           // only the client-code range is shown
    const char *titulo;      // InformeTitulo
    const char *soloActivos; // InformeSubtitulo with "Sólo clientes en activo"
    const char *todos;       // ... with "Todos los clientes"
    const char *fichero;     // the template
};
// The kind of a mode; any other value is the client relation.
const DatosListaClientes &DatosDeModo(const QString &modo);

// "Desde código:" left: below 1 it becomes "1", else it stays as typed.
QString ValidarDesdeCodigo(const QString &desde);
// "Hasta código:" left: below 1 it becomes "999999"; then a greater "Desde código:" is
// copied into it.
QString ValidarHastaCodigo(const QString &desde, const QString &hasta);

// The list field as it is kept: without blanks around it, only digits, commas and blanks.
// `cursor`, a position in `texto`, becomes the same place in the result (after the characters
// kept before it).
QString FiltrarListaCodigos(const QString &texto, int *cursor = nullptr);
// The codes of the list field: the numeric value of each piece between commas (0 for an
// empty one).
std::vector<qint32> CodigosDeLista(const QString &texto);

enum class SeleccionClientes { PorCodigo, PorFactura, Aleatoria };

struct ParametrosListaClientes {
    TipoListaClientes tipo = TipoListaClientes::Relacion;
    SeleccionClientes seleccion = SeleccionClientes::PorCodigo;
    QString desdeCodigo, hastaCodigo;     // "Desde código:", "Hasta código:"
    QString facturaInicial, facturaFinal; // "Factura inicial:", "Factura final:"
    QString lista;                        // the codes separated by commas
    bool soloActivos = true;              // "Sólo clientes en activo"
};

struct ResultadoListaClientes {
    // A refusal for the user (information icon, the program's title); nothing was asked for.
    QString aviso;
    // The report request is filled.
    bool informe = false;
};

// Builds the selection of the kind (for the e-mail list, fills INFORMETMP2008 of
// `rutaTemporal`, emptied first whatever the range holds) and fills the report request.
// An e-mail list without clients ends without a report and without a word.
ResultadoListaClientes PrepararListaClientes(const db::Database &bd, const ParametrosListaClientes &p,
                                             const QString &rutaTemporal);

// The selections, each a complete SELECT.
QString SeleccionPorCodigo(qint32 desde, qint32 hasta, bool soloActivos);
QString SeleccionPorCodigos(const std::vector<qint32> &codigos, bool soloActivos);
QString SeleccionHonorarios(qint32 desde, qint32 hasta, bool soloActivos);
// The clients of the invoices of `tablaFacturas` numbered from `desde` to `hasta` (any
// series), each once; empty when no invoice lies in the range.
std::vector<qint32> ClientesDeFacturas(const db::Database &bd, const QString &tablaFacturas, qint32 desde,
                                       qint32 hasta);
// The invoice picker's SELECT: number (key), number, date and client name, by number.
QString SeleccionBuscadorFacturas(const QString &tablaFacturas);

// Empties INFORMETMP2008 of the temporary database and writes one row per client of the range:
// CAMPO1 the code ("00000"), a blank and the name; CAMPO4 the address of the client's e-mail
// contact with the lowest IdTelefono, in small letters ("" when none); CAMPO5 "SI" or "NO ".
// Returns the rows written.
int LlenarDireccionesCorreo(const db::Database &bd, const QString &rutaTemporal, qint32 desde, qint32 hasta,
                            bool soloActivos);

} // namespace billing
