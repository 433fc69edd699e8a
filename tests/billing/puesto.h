#pragma once
// A second workstation on the test's database: the test executable started again as a child
// that runs the billing program in-process from a program folder of its own, whose
// "BaseDatos" names the test's database file, logs in and opens the client window. The test
// drives it by orders, one line each, and reads its answers, one line each:
//
//   ZVK_TEST_CHILD(puesto) { return test::EjecutarPuesto(args, [] { billing::RegistrarClientes(); }); }
//
//   test::Puesto otro(QStringLiteral("puesto"), ruta);
//   ASSERT_TRUE(otro.Listo()) << otro.Error();
//   EXPECT_EQ(otro.Orden("cliente 1"), "hecho");
//   EXPECT_EQ(otro.Orden("campo 5 Teruel"), "hecho");
//   EXPECT_EQ(otro.Orden("grabar"), "caja: Otro puesto de trabajo ha modificado ...");
//   EXPECT_EQ(otro.Orden("no"), "hecho");                  // the box's answer
//
// Orders (each answered "hecho" once done; a box the seat shows meanwhile is written as
// "caja: <text>", its line breaks as " / ", and waits for the answer line: "si", "no",
// "aceptar" or "cancelar"; a failure is answered "error: <text>"):
//   cliente <código>          the client of that code chosen in the client list
//   pagina <n>                page n of the client window shown
//   campo <i> <texto>         the record's field txt(i) given the text, typed from its start
//   grabar                    the main toolbar's "GRABAR"
//   albaran <importe> <texto> a new delivery note of the client shown, saved
//   fin                       the seat ends
// A test that needs more adds its orders through `ordenes` (see EjecutarPuesto).
#include "billing/clients/windows/frmclientes.h"
#include "billing/clients/windows/paginaficha.h"
#include "billing/clients/windows/registroclientes.h"
#include "billing/data/programvalues.h"
#include "billing/fees/windows/paginaalbaranes.h"
#include "billing/shell/windows/frmcodigo.h"
#include "billing/shell/windows/frmsplash.h"
#include "billing/shell/windows/mdiform1.h"
#include "billing/shell/windows/registroshell.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/widgets/listview.h"
#include "common/settingsfile.h"
#include "control/windows/velnod.h"
#include "platform/ui/messagebox.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/child.h"
#include "tests/support/modal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace test {

namespace puesto {

inline void escribirLinea(const QString &linea)
{
    std::printf("%s\n", linea.toUtf8().constData());
    std::fflush(stdout);
}

inline QString leerLinea()
{
    std::string linea;
    if (!std::getline(std::cin, linea))
        return QStringLiteral("fin");
    return QString::fromUtf8(linea).trimmed();
}

// Every box of the seat is asked of the test.
class CajasDelTest final : public ui::MessageBoxService {
public:
    ui::MsgBoxResult show(const ui::MessageBoxRequest &request) override
    {
        QString texto = ui::normaliseLineBreaks(request.text);
        texto.replace(QLatin1Char('\n'), QStringLiteral(" / "));
        escribirLinea(QStringLiteral("caja: ") + texto);
        const QString r = leerLinea();
        if (r == QLatin1String("si"))
            return ui::vbYes;
        if (r == QLatin1String("no"))
            return ui::vbNo;
        if (r == QLatin1String("aceptar"))
            return ui::vbOK;
        return ui::cancelAnswer(request.buttons);
    }
};

} // namespace puesto

// The orders a test adds: the order's words after its name, the client window.
using OrdenPuesto = std::function<void(const QStringList &palabras, billing::FrmClientes &ventana)>;

// The child's main: args[0] is the seat's program folder. `registrar` registers the windows
// beyond the shell's (those of the client window's pages, say).
inline int EjecutarPuesto(const QStringList &args, const std::function<void()> &registrar,
                          const std::map<QString, OrdenPuesto> &ordenes = {})
{
    qputenv("ZVK_PROGRAM_DIR", args.value(0).toUtf8());
    ui::Service<ui::MessageBoxService>::install(std::make_unique<puesto::CajasDelTest>());
    ui::setApplicationTitle(QStringLiteral("ZVK Brenovia"));
    billing::Valores.reset();
    billing::RegistrarShell();
    registrar();
    billing::frmSplash::EstablecerDuracion(1);
    whenModal(QStringLiteral("FrmCodigo"), [](QWidget *w) {
        auto *d = static_cast<billing::FrmCodigo *>(w);
        QTest::keyClicks(d->TxtNombre, QStringLiteral("Administrador"));
        QTest::keyClicks(d->TxtPass, kClaveAdministrador);
        QTest::keyClick(d->TxtPass, Qt::Key_Return);
    });
    billing::MDIForm1 *principal = billing::MostrarVentanaPrincipal();
    if (!principal) {
        puesto::escribirLinea(QStringLiteral("error: sin ventana principal"));
        return 1;
    }
    QApplication::setActiveWindow(principal);
    QCoreApplication::processEvents();
    auto *v = qobject_cast<billing::FrmClientes *>(billing::VentanaCargada(QStringLiteral("FrmClientes")));
    if (!v) {
        puesto::escribirLinea(QStringLiteral("error: sin ventana de clientes"));
        return 1;
    }
    puesto::escribirLinea(QStringLiteral("listo"));
    const auto teclear = [](QWidget *campo, const QString &texto) {
        campo->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(campo, texto);
        QCoreApplication::processEvents();
    };
    for (;;) {
        QCoreApplication::processEvents();
        const QString linea = puesto::leerLinea();
        const QStringList palabras = linea.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString orden = palabras.value(0);
        const QString resto = linea.section(QLatin1Char(' '), 1);
        try {
            if (orden == QLatin1String("fin")) {
                break;
            } else if (orden == QLatin1String("cliente")) {
                for (int f = 1; f <= v->lvClientes->rows(); ++f)
                    if (v->lvClientes->tag(f).toString() == palabras.value(1))
                        v->lvClientes->selectRow(f);
                v->lvClientes_Click();
            } else if (orden == QLatin1String("pagina")) {
                v->SeleccionarPagina(palabras.value(1).toInt());
            } else if (orden == QLatin1String("campo")) {
                teclear(v->ficha().txt[size_t(palabras.value(1).toInt())], linea.section(QLatin1Char(' '), 2));
            } else if (orden == QLatin1String("grabar")) {
                v->boton(QStringLiteral("GRABAR"))->trigger();
            } else if (orden == QLatin1String("albaran")) {
                auto *p = dynamic_cast<billing::PaginaAlbaranes *>(v->pagina(2));
                v->SeleccionarPagina(2);
                p->ToolbarAlba_ButtonClick(QStringLiteral("NUEVO"));
                teclear(p->Velnod1Alba[3], palabras.value(1));
                teclear(p->txtAlba4, linea.section(QLatin1Char(' '), 2));
                p->ToolbarAlba_ButtonClick(QStringLiteral("GRABAR"));
            } else if (const auto o = ordenes.find(orden); o != ordenes.end()) {
                o->second(palabras.mid(1), *v);
            } else {
                puesto::escribirLinea(QStringLiteral("error: orden desconocida ") + orden);
                continue;
            }
        } catch (const std::exception &e) {
            puesto::escribirLinea(QStringLiteral("error: ") + QString::fromUtf8(e.what()));
            continue;
        }
        QCoreApplication::processEvents();
        puesto::escribirLinea(QStringLiteral("hecho"));
    }
    delete billing::MDIForm1::actual();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    billing::Valores.reset();
    return 0;
}

// The seat as the test drives it.
class Puesto {
public:
    // Starts the child `hijo` (whose main is EjecutarPuesto) on a program folder of its own
    // that names the database `baseDatos` and the working year; waits for its client window.
    // With `como`, the folder starts as a copy of that program folder's files (its settings
    // and report templates).
    Puesto(const QString &hijo, const QString &baseDatos, int ejercicio = 2026, const QString &como = {})
    {
        if (!como.isEmpty())
            for (const QString &f : QDir(como).entryList(QDir::Files))
                if (f.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive) || f == QLatin1String("ZVK.INI"))
                    QFile::copy(QDir(como).filePath(f), carpeta_.filePath(f));
        GrabarIni(carpeta_.filePath(QStringLiteral("ZVK.INI")), QStringLiteral("Facturación"),
                  QStringLiteral("BaseDatos"), baseDatos);
        GrabarIni(carpeta_.filePath(QStringLiteral("ZVK.INI")), QStringLiteral("Facturación"),
                  QStringLiteral("Ejercicio"), QString::number(ejercicio));
        proceso_ = startChild(hijo, {carpeta_.path()});
        const QString primera = Linea();
        listo_ = primera == QLatin1String("listo");
        if (!listo_)
            error_ = primera;
    }
    ~Puesto()
    {
        if (proceso_->state() != QProcess::NotRunning) {
            proceso_->write("fin\n");
            if (!proceso_->waitForFinished(10000))
                proceso_->kill();
            proceso_->waitForFinished(5000);
        }
    }
    Puesto(const Puesto &) = delete;
    Puesto &operator=(const Puesto &) = delete;

    bool Listo() const { return listo_; }
    QString Error() const { return error_; }
    QString Carpeta() const { return carpeta_.path(); }

    // Sends a line (an order, or the answer to a box) and returns the next line written.
    QString Orden(const QString &linea)
    {
        Enviar(linea);
        return Linea();
    }
    void Enviar(const QString &linea) { proceso_->write(linea.toUtf8() + '\n'); }
    // The next line the seat writes; "" when it writes none within a generous while (the seat
    // ended, or hangs).
    QString Linea()
    {
        while (!proceso_->canReadLine())
            if (!proceso_->waitForReadyRead(60000))
                return {};
        return QString::fromUtf8(proceso_->readLine()).trimmed();
    }

private:
    QTemporaryDir carpeta_;
    std::unique_ptr<QProcess> proceso_;
    bool listo_ = false;
    QString error_;
};

} // namespace test
