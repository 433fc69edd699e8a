#pragma once
// The client window as the program shows it: the main window started in-process, a user
// logged in, and the client window the activation opens in the frame. Clients are added to the
// database before the window opens; what it stored is read back with the sqlite3 tool.
#include "billing/clients/paginasclientes.h"
#include "billing/clients/windows/controlpestanas.h"
#include "billing/clients/windows/frmclientes.h"
#include "billing/clients/windows/registroclientes.h"
#include "billing/clients/windows/paginaficha.h"
#include "billing/widgets/listview.h"
#include "tests/billing/shell/windows/programa.h"
#include "tests/support/tool.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolBar>
#include <QTest>

#include <functional>

namespace test {

class VentanaClientes : public Programa {
protected:
    QString ruta;
    billing::FrmClientes *v = nullptr;

    void SetUp() override
    {
        Programa::SetUp();
        billing::RegistrarClientes();
        ruta = baseConfigurada(2026);
    }

    // Runs statements on the database before the window opens.
    void datos(const QString &sql)
    {
        db::Database bd = db::Database::open(ruta);
        bd.executeScript(sql);
    }
    // `n` clients with codes 1 to n, named "Cliente <code>".
    void clientes(int n)
    {
        db::Database bd = db::Database::open(ruta);
        db::Transaction t(bd);
        for (int i = 1; i <= n; ++i)
            bd.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre) VALUES (?, ?)"),
                       {i, QStringLiteral("Cliente %1").arg(i)});
        t.commit();
    }
    // Starts the program and logs in; the client window opens.
    void abrir()
    {
        alEntrar(QStringLiteral("Administrador"), test::kClaveAdministrador);
        billing::MDIForm1 *principal = billing::MostrarVentanaPrincipal();
        ASSERT_NE(principal, nullptr);
        QApplication::setActiveWindow(principal);
        v = qobject_cast<billing::FrmClientes *>(billing::VentanaCargada(QStringLiteral("FrmClientes")));
        ASSERT_NE(v, nullptr);
        QCoreApplication::processEvents();
    }
    // Closes the client window and opens it again from the menu; `cerrada` runs in between.
    void reabrir(const std::function<void()> &cerrada = {})
    {
        v->CerrarFicha();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        ASSERT_EQ(billing::VentanaCargada(QStringLiteral("FrmClientes")), nullptr);
        if (cerrada)
            cerrada();
        billing::MDIForm1::actual()->CargarClientes();
        v = qobject_cast<billing::FrmClientes *>(billing::VentanaCargada(QStringLiteral("FrmClientes")));
        ASSERT_NE(v, nullptr);
        QCoreApplication::processEvents();
    }

    billing::PaginaFicha &ficha() { return v->ficha(); }
    QString sqlite(const QString &sql) const
    {
        return QString::fromUtf8(runTool(QStringLiteral("sqlite3"), {ruta, sql})).trimmed();
    }

    // The widget a key goes to: the control with the focus, unless its window has just
    // closed (a picker, a message) and the activation has not come back yet, which under
    // load can take longer than the next key: then the client window's own focus.
    QWidget *foco() const
    {
        QWidget *f = QApplication::focusWidget();
        if (f && f->window()->isVisible())
            return f;
        QWidget *propio = v->window()->focusWidget();
        return propio ? propio : v;
    }
    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(foco(), k, m);
        QCoreApplication::processEvents();
    }
    // Types the text, letters with accents too, into the control with the focus.
    void escribir(const QString &texto)
    {
        for (QChar c : texto) {
            if (c.unicode() < 128)
                QTest::keyClick(foco(), char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, foco(), Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
        }
        QCoreApplication::processEvents();
    }
    void enfocar(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    bool grabarActivo() const { return v->boton(QStringLiteral("GRABAR"))->isEnabled(); }
    void pulsar(const char *clave) { v->boton(QString::fromUtf8(clave))->trigger(); }
    QStringList filas() const
    {
        QStringList f;
        for (int i = 1; i <= v->lvClientes->rows(); ++i)
            f << v->lvClientes->rowText(i);
        return f;
    }
    // Clicks row `n` of the list.
    void clic(int n) { clicEnFila(v->lvClientes, n); }
    // Clicks, or double-clicks (after the click that comes first), row `n` of a list.
    void clicEnFila(billing::ListView *lista, int n)
    {
        const QRect r = lista->visualItemRect(lista->row(n));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
    }
    void dobleClic(billing::ListView *lista, int n)
    {
        clicEnFila(lista, n);
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->row(n)).center());
        QCoreApplication::processEvents();
    }
};

} // namespace test
