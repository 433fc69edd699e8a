#pragma once
// A saved billing run in a child process, for the tests of what a run owes to the disk after
// its commit. Arguments: the main database, the folder for the viewer's outputs, the output
// ("impresora" or "efactura"), "copias" for a PDF copy of each invoice (else none), and a point
// to kill itself at: "Generando <n>" or "Archivando <n>", after n files of the e-mail copies or
// of the archive images (0: as that step begins), "" for none. Invoice date 21/12/2026, first
// number 1, one copy, the question answered OK. It prints the texts of the boxes it showed,
// one per line ("|" for their line breaks), when it ends.
//
//   ZVK_TEST_CHILD(facturarHasta) { return test::FacturarEnHijo(args); }
//   test::runChild("facturarHasta", {base, impresiones, "impresora", "copias", "Archivando 2"});
#include "billing/billing-run/procesarfacturacion.h"
#include "billing/data/programvalues.h"
#include "tests/billing/billing-run/facturacion.h"

#include <QFileInfo>
#include <QStringList>

#include <csignal>
#include <cstdio>

namespace test {

inline int FacturarEnHijo(const QStringList &args)
{
    billing::Valores.reset();
    billing::RutaBaseDatos = args.value(0);
    billing::CarpetaDatos = carpetaDatosDeHijo(args.value(0), args.value(1));
    billing::EjercicioActual = QStringLiteral("2026");
    billing::TablaFacturas = QStringLiteral("Facturas2026");
    billing::TablaAlbaranes = QStringLiteral("Albaranes2026");
    billing::NombreDespacho = kDespacho;
    billing::BdPrincipal = db::Database::open(args.value(0));
    VisorGrabado visor;
    visor.carpeta = args.value(1);
    struct Ventana final : billing::AnfitrionFacturacion {
        QString fase;  // where to die: the status text the step begins with
        int tras = -1; // after so many of its files
        QString estado;
        int hechos = 0;
        void comprobar()
        {
            if (!fase.isEmpty() && estado.startsWith(fase) && hechos == tras) {
                std::fflush(stdout);
                ::raise(SIGKILL);
            }
        }
        void MostrarProgreso(int, const QString &e) override
        {
            estado = e;
            hechos = 0;
            comprobar();
        }
        void AvanzarProgreso(int) override
        {
            ++hechos;
            comprobar();
        }
    } ventana;
    const QStringList muerte = args.value(4).split(u' ', Qt::SkipEmptyParts);
    if (muerte.size() == 2) {
        ventana.fase = muerte[0];
        ventana.tras = muerte[1].toInt();
    }
    billing::EntradaFacturacion e;
    e.Text[4] = QStringLiteral("1");
    e.Text[5] = QStringLiteral("21/12/2026");
    e.Text[6] = QStringLiteral("1");
    e.Option5 = args.value(3) == QLatin1String("copias");
    e.salida = args.value(2) == QLatin1String("efactura") ? billing::SalidaFacturacion::EFactura
                                                          : billing::SalidaFacturacion::Impresora;
    messageBoxes().answer(ui::vbOK);
    messageBoxes().answer(ui::vbOK);
    billing::ProcesarFacturacion proceso(e, visor, ventana);
    proceso.Ejecutar();
    for (const ui::MessageBoxRequest &caja : messageBoxes().shown())
        std::printf("%s\n", QString(caja.text).replace(u'\n', u'|').toUtf8().constData());
    return proceso.fin() == billing::ProcesarFacturacion::Fin::Grabado ? 0 : 1;
}

} // namespace test
