/*
 * Turns the shown lines of a journal entry into an exchange file or a report listing, and opens
 * the file written last. The export runs in a fixed order: questions, sort, check of the lines,
 * deletion of the earlier files, write. The accounting file is composed by FicheroContaplus, the
 * workbook here. The listing hands its rows over through the table INFORMETMP and its request
 * through the global Informe variables, so both must be ready before the viewer is shown.
 */
#include "billing/remittances/exportacionasiento.h"

#include "common/aviso.h"
#include "billing/data/programvalues.h"
#include "billing/remittances/ficherocontaplus.h"
#include "common/peticioninforme.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/report/error.h"
#include "platform/sheet/workbook.h"
#include "platform/shell/shell.h"
#include "platform/text/strings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"
#include "common/abrirfichero.h"

#include <QDir>
#include <QFile>

namespace billing {

namespace {

const QString kAviso = QStringLiteral("Aviso");

bool pregunta(const QString &texto)
{
    return ui::MsgBox(texto, ui::vbYesNo | ui::vbQuestion, kAviso) == ui::vbYes;
}

// The amount of a "Debe", "Haber" or "Saldo" cell: nothing when it is blank; `valido`
// false when it is no amount.
std::optional<db::Money> importeCelda(const QString &celda, bool &valido)
{
    // Two results tell three cases apart: " " gives no amount with `valido` true, "abc" no amount
    // with `valido` false, "12,50" the amount with `valido` true.
    valido = true;
    const QString t = text::trim(celda);
    if (t.isEmpty())
        return std::nullopt;
    if (const auto m = db::Money::tryFromSpanish(t))
        return m;
    valido = false;
    return std::nullopt;
}

// A "Debe", "Haber" or "Saldo" cell as the listing stores it: null when blank.
db::Value valorListado(const QString &celda)
{
    bool valido = false;
    // Half to even at the second decimal: 0,125 is stored as 0,12 and 0,135 as 0,14.
    if (const auto m = importeCelda(celda, valido))
        return m->roundedToDecimals(2, db::Rounding::HalfEven);
    return {};
}

// The columns the workbook writes as numbers.
constexpr bool esImporte(int columna) { return columna == Apunte::Debe || columna == Apunte::Haber; }

// The shown lines whose "Debe" or "Haber" is no amount, which the workbook cannot write as
// a number, one text per line ("Asiento 001, línea 3: el Haber no es un importe").
QStringList faltasLibro(const ModeloAsiento &modelo)
{
    QStringList faltas;
    // Counts the lines without faults too, so the number told is the position in the shown list,
    // from 1.
    int linea = 0;
    for (const LineaMostrada &l : modelo.Mostrado()) {
        ++linea;
        QStringList propias;
        for (int c : {int(Apunte::Debe), int(Apunte::Haber)}) {
            bool valido = false;
            // Just the flag matters here; a blank cell passes.
            importeCelda(l.apunte[c], valido);
            if (!valido)
                propias << (c == Apunte::Debe ? QStringLiteral("el Debe") : QStringLiteral("el Haber"))
                               + QStringLiteral(" no es un importe");
        }
        if (!propias.isEmpty())
            faltas << QStringLiteral("Asiento %1, línea %2: ").arg(l.apunte[Apunte::Asiento]).arg(linea)
                          + propias.join(QStringLiteral("; "));
    }
    return faltas;
}

QString rutaLibro() { return fs::programFile(QString::fromLatin1(ExportacionAsiento::kLibro)); }

} // namespace

const QStringList &ExportacionAsiento::FicherosIntercambio()
{
    // "ASIENTOS.XLS" is the workbook's name of earlier versions.
    static const QStringList nombres{QStringLiteral("ASIENTOS.TXT"), QStringLiteral("ASIENTOS.LOT"),
                                     QStringLiteral("ASIENTOS.XLSX"), QStringLiteral("ASIENTOS.XLS")};
    return nombres;
}

void ExportacionAsiento::BorrarFicherosIntercambio()
{
    const QString carpeta = fs::programDir();
    // The inner loop takes the names as the folder holds them, since one name can match entries in
    // several letter cases.
    for (const QString &nombre : FicherosIntercambio())
        for (const QString &f : fs::findFiles(carpeta, nombre))
            QFile::remove(QDir(carpeta).filePath(f));
}

bool ExportacionAsiento::GenerarFicheroExcel(const ModeloAsiento &modelo)
{
    std::vector<sheet::Row> filas;
    filas.reserve(modelo.Mostrado().size());
    for (const LineaMostrada &l : modelo.Mostrado()) {
        sheet::Row celdas;
        // Stops at "Haber": the running balance and the sort key stay out of the workbook.
        for (int c = Apunte::Asiento; c <= Apunte::Haber; ++c) {
            bool valido = false;
            const auto importe = esImporte(c) ? importeCelda(l.apunte[c], valido) : std::nullopt;
            // A blank amount falls through to the text branch and becomes an empty text. Text that
            // is no amount would land there as well, which is why GenerarFicheroIntercambio runs
            // faltasLibro first.
            celdas.push_back(importe ? sheet::Cell::number(importe->toDouble()) : sheet::Cell::text(text::trim(l.apunte[c])));
        }
        filas.push_back(std::move(celdas));
    }
    const QString ruta = rutaLibro();
    QString error;
    if (!sheet::Workbook::write(ruta, filas, &error)) {
        ui::MsgBox(QStringLiteral("No se pudo escribir el fichero ") + ruta + QStringLiteral(": ") + error,
                   ui::vbCritical, kAviso);
        return false;
    }
    return true;
}

bool ExportacionAsiento::GenerarFicheroIntercambio(ModeloAsiento &modelo, const QString &descuadre,
                                                   const QString &formato, QDate fecha)
{
    if (modelo.Vacio()) {
        Aviso(QStringLiteral("Primero genere el asiento"));
        return false;
    }
    // A difference that is blank or cannot be read raises no question; "0,00" raises none either,
    // while "0,01" does.
    const std::optional<db::Money> diferencia = db::Money::tryFromSpanish(text::trim(descuadre));
    if (diferencia && !diferencia->isZero()
        && !pregunta(QStringLiteral("El asiento está descuadrado, ¿Desea continuar?")))
        return false;
    if (modelo.Filtrado() && !pregunta(QStringLiteral("El asiento tiene aplicado un filtro, ¿Desea continuar?")))
        return false;
    // Reorders the model itself, and the order stays even if the export is refused below. It must
    // come before the lines are read, so that the line numbers in the fault messages match the
    // order written.
    modelo.OrdenarPorOrden();
    ui::WaitCursor espera;
    // Whatever is not "EXCEL" means the accounting file.
    const bool libro = text::upper(formato) == QLatin1String("EXCEL");
    const FicheroContaplus contaplus(fecha, FicheroContaplus::LeerTipoIva());
    const std::vector<Apunte> lineas = modelo.ApuntesMostrados();
    // The lines are checked before the earlier files go, so a refused export keeps them.
    if (const QStringList faltas = libro ? faltasLibro(modelo) : contaplus.Comprobar(lineas); !faltas.isEmpty()) {
        // The normal cursor comes back before a message box waits for the user.
        espera.restore();
        ui::MsgBox(QStringLiteral("No se ha generado el fichero ") + (libro ? rutaLibro() : FicheroContaplus::Ruta())
                       + QStringLiteral(":\r") + faltas.join(u'\r'),
                   ui::vbCritical, kAviso);
        return false;
    }
    // From here on the earlier files are gone, so a new reason to refuse the export belongs above
    // this line.
    BorrarFicherosIntercambio();
    // Both writers tell their own failures, so only success is announced afterwards.
    // GenerarFicheroTexto also announces the path before it writes.
    const bool escrito = libro ? GenerarFicheroExcel(modelo) : contaplus.GenerarFicheroTexto(lineas);
    espera.restore();
    if (escrito)
        Aviso(QStringLiteral("Proceso concluido"));
    return escrito;
}

void ExportacionAsiento::ImprimirAsiento(const ModeloAsiento &modelo, const QString &label22,
                                         const QString &label23, AnfitrionInforme &anfitrion)
{
    ui::WaitCursor espera;
    if (modelo.Vacio()) {
        espera.restore();
        Aviso(QStringLiteral("Nada que mostrar"));
        return;
    }
    try {
        {
            // Emptying and refilling the table share one transaction, whose scope closes before
            // the viewer is opened, so the report finds committed rows.
            db::Transaction t(BdPrincipal);
            BdPrincipal.execute(QStringLiteral("DELETE FROM INFORMETMP"));
            const QString insertar = QStringLiteral(
                "INSERT INTO INFORMETMP (Codigo, Texto8, Texto1, Texto2, Texto3, Texto4, Texto5, Texto6, Texto7, "
                "Valor1, Valor2, Valor3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            std::int64_t codigo = 0;
            for (const LineaMostrada &l : modelo.Mostrado()) {
                const Apunte &a = l.apunte;
                // The parameters follow the column list of the INSERT: Codigo, then Texto8 with
                // the entry number, Texto1 to Texto7 with columns 1 to 7, and Valor1 to Valor3
                // with the three amounts, twelve in all. Codigo numbers the rows from 1 in shown
                // order.
                db::Params p{++codigo, a[Apunte::Asiento]};
                // The added blank keeps an empty column from being stored as an empty text.
                for (int c = Apunte::Cuenta; c <= Apunte::Descripcion; ++c)
                    p.push_back(a[c] + u' ');
                for (int c : {int(Apunte::Debe), int(Apunte::Haber), int(Apunte::Saldo)})
                    p.push_back(valorListado(a[c]));
                BdPrincipal.execute(insertar, p);
            }
            t.commit();
        }
        espera.restore();
        // MostrarInforme takes no arguments, so the whole request is set first; the SQL and the
        // folder are cleared so that nothing of an earlier request remains in them.
        InformeTitulo = QStringLiteral("LISTADO DE ASIENTOS");
        InformeSubtitulo = QStringLiteral("Listado de ") + label22 + u' ' + label23;
        InformeBaseDatos = BdPrincipal.path();
        InformeSQL.clear();
        InformeFichero = QStringLiteral("9Fac0020.RPT");
        InformeCarpeta.clear();
        InformeModo = ModoPantalla;
        anfitrion.MostrarInforme();
    } catch (const db::Error &e) {
        // The error can come before or after the restore above, so this may be the second call.
        espera.restore();
        ui::MsgBox(QString::number(e.number()) + u' ' + e.description(), ui::vbCritical, kAviso);
    } catch (const report::Error &e) {
        espera.restore();
        ui::MsgBox(QString::number(e.number()) + u' ' + e.message(), ui::vbCritical, kAviso);
    }
}

void ExportacionAsiento::VerUltimoFichero()
{
    const QString carpeta = fs::programDir();
    // The order of this list decides, not the dates of the files. Each export deletes the earlier
    // files before it writes, which is what makes the one found the last one.
    for (const char *nombre : {"asientos.txt", "asientos.lot", kLibro}) {
        // The name comes back as the folder spells it, and that spelling is the one opened; a
        // folder with such a name is passed over.
        const QString existente = fs::findEntry(carpeta, QString::fromLatin1(nombre));
        if (!existente.isEmpty() && QFileInfo(QDir(carpeta).filePath(existente)).isFile()) {
            AbrirFichero(QDir(carpeta).filePath(existente));
            return;
        }
    }
    Aviso(QStringLiteral("Primero genere un fichero de intercambio"));
}

} // namespace billing
