#pragma once
// The files a saved billing run still owes to the disk, known from the main database. The run
// records them in its own transaction (FICHEROSPENDIENTES, with the invoice report rows its
// PDFs are made from in INFORMESPENDIENTES) and strikes each off once it is on the disk.
// After the commit the run writes them; what a killed run or a full disk left owing is written
// in the same way at the next start of the program or at the next run, so the files are those
// an uninterrupted run writes. None is written twice: a file already in place (an e-mail copy
// already sent too) is struck off as it is.
//
//   FicherosPendientes pendientes(BdPrincipal, carpetaDatos);
//   const qint64 proceso = pendientes.NuevoProceso();        // in the run's transaction
//   pendientes.AnotarFilaInforme(proceso, valores);          // each row INFORMES receives
//   pendientes.Anotar(proceso, {ClaseFichero::Correo, "FacturasPorEmail/2026/000042_...", ...});
//   ... commit ...
//   const FicherosPendientes::Resultado r = pendientes.Completar(anfitrion, proceso);
#include "billing/billing-run/procesarfacturacion.h"
#include "platform/db/database.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace billing {

// The columns of an invoice report row after its counter, in the order the run writes them.
extern const QString kColumnasFilaInforme;

enum class ClaseFichero {
    Correo,   // the PDF of a client billed by e-mail (FacturasPorEmail/<year>)
    Imagen,   // the invoice's image in the archive (Facturas<year>)
    Copia,    // the PDF copy of a printed invoice, written before the commit under a temporary name
    EFactura, // the electronic invoice, written before the commit under a temporary name
};

struct FicheroPendiente {
    ClaseFichero clase = ClaseFichero::Imagen;
    QString fichero; // the final path below the data folder: "Facturas2026/000001_....PDF"
    // The invoice it belongs to: the year's table, its number and its series as typed.
    QString tablaFacturas;
    qint32 idFactura = 0;
    QString serie;
    qint64 idCliente = 0; // whose report rows the PDF shows
    QString plantilla;    // the invoice template's file name
    QString despacho;     // the office's name the template prints
};

class FicherosPendientes {
public:
    FicherosPendientes(db::Database &bd, QString carpetaDatos);

    // In the run's transaction: the number of a new run, its report rows (the values of the
    // columns kColumnasFilaInforme) and its files.
    qint64 NuevoProceso();
    void AnotarFilaInforme(qint64 proceso, const db::Params &valores);
    void Anotar(qint64 proceso, const FicheroPendiente &fichero);

    struct Resultado {
        // Written now, or put in place.
        int correos = 0, imagenes = 0, copias = 0, efacturas = 0;
        // "<file>: <reason>" in the order met.
        QStringList fallos;
        // Some files are still owed and will be tried again.
        bool quedanPendientes = false;
        bool vacio() const { return correos + imagenes + copias + efacturas == 0 && fallos.isEmpty(); }
    };
    // Writes what is owed (only what the run `proceso` owes, when given), run by run: the
    // e-mail copies, then the images, then the temporaries put in place, each struck off once
    // it is on the disk. A file whose invoice has been deleted meanwhile is struck off
    // unwritten. One program at a time does it: with `proceso` it waits for another one at
    // it, otherwise it leaves the files to that one and does nothing. The progress shows in
    // `anfitrion`.
    Resultado Completar(AnfitrionFacturacion &anfitrion, std::optional<qint64> proceso = std::nullopt);

    // An invoice deleted: in the caller's transaction, the files still owed for it are struck
    // off. Returns the temporaries to delete once that is committed, as full paths.
    QStringList OlvidarFactura(const QString &tablaFacturas, qint32 numero, const QString &serie);

    bool HayPendientes() const;
    // The temporaries from which owed copies and electronic invoices are still to be put in
    // place, as full paths.
    QStringList TemporalesPendientes() const;

    // What the completion of earlier runs did, as its box says it; "" when it did nothing.
    static QString Informe(const Resultado &r);

private:
    struct Fila;
    enum class Fin { Escrito, YaEstaba, Descartado, Fallido };
    // One file: written or put in place and struck off, or left owing with its failure in `r`.
    Fin CompletarFichero(const Fila &f, Resultado &r, QStringList &carpetasFallidas);
    bool FacturaExiste(const Fila &f) const;
    // Writes the PDF of the run's rows of the client; false when it could not be placed.
    bool EscribirPdf(const Fila &f, const QString &definitivo, Resultado &r);

    db::Database &bd_;
    QString carpetaDatos_;
};

// The folder of the main database, below which the run's folders lie (the program folder
// while none is set).
QString CarpetaDeDatos();

// At the start of the program or of a run: writes what saved runs left owing, with its
// progress in `progreso` when given, and says what in one box over `ventana`.
void CompletarFicherosPendientes(QWidget *ventana, AnfitrionFacturacion *progreso = nullptr);

} // namespace billing
