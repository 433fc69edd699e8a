#pragma once
// The client window with its obligations page (5) and case-file page (7), as the program
// registers them, over a SQLite fixture: the client window's fixture with the pages' own
// controls at hand.
#include "tests/billing/clients/windows/ventanaclientes.h"

#include "billing/cases/windows/detalleexpediente.h"
#include "billing/cases/windows/paginaexpedientes.h"
#include "billing/cases/windows/paginaobligaciones.h"
#include "billing/cases/windows/registroexpedientes.h"
#include "billing/widgets/controladorregistros.h"
#include "control/windows/velnod.h"

#include <QHeaderView>
#include <QTabWidget>

namespace test {

class ClientesExpedientes : public VentanaClientes {
protected:
    void SetUp() override
    {
        VentanaClientes::SetUp();
        billing::RegistrarExpedientes();
        // The working year is the clock's (else the start shows its notice).
        clock().current = QDateTime(QDate(2024, 3, 10), QTime(9, 30));
        ajuste(QStringLiteral("Facturación"), QStringLiteral("Ejercicio"), QStringLiteral("2024"));
    }

    billing::PaginaExpedientes &px() const
    {
        return *static_cast<billing::PaginaExpedientes *>(v->pagina(billing::paginas_clientes::Expedientes));
    }
    billing::PaginaObligaciones &po() const
    {
        return *static_cast<billing::PaginaObligaciones *>(v->pagina(billing::paginas_clientes::Obligaciones));
    }
    billing::DetalleExpediente &detalle() const { return px().Detalle(); }
    velnod::Velnod *campo(int i) const { return detalle().Velnod1Ex[size_t(i)]; }

    void pagina(int p)
    {
        v->SeleccionarPagina(p);
        QCoreApplication::processEvents();
    }
    // Shows client `n` of the list (its row number) and its case-file page.
    void expedientesDe(int fila)
    {
        clic(fila);
        pagina(billing::paginas_clientes::Expedientes);
    }
    // Types into a data-entry field: its whole value replaced by `texto`. The keys go to the
    // field itself, which may be in a dialog over the client window.
    void teclear(velnod::Velnod *c, const QString &texto)
    {
        enfocar(c);
        QTest::keyClick(c, Qt::Key_End);
        for (int i = 0; i < 60; ++i)
            QTest::keyClick(c, Qt::Key_Backspace);
        for (QChar l : texto) {
            if (l.unicode() < 128)
                QTest::keyClick(c, char(l.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, c, Qt::Key(l.toUpper().unicode()), QString(l), Qt::NoModifier);
        }
        QCoreApplication::processEvents();
    }
    QAction *toolEx(const char *clave) const { return px().boton(QString::fromUtf8(clave)); }
    QAction *toolObliga(const char *clave) const { return po().boton(QString::fromUtf8(clave)); }
    static QStringList filasDe(const billing::ListView *l)
    {
        QStringList r;
        for (int i = 1; i <= l->rows(); ++i) {
            QStringList celdas{l->rowText(i)};
            for (int s = 1; s < l->columns(); ++s)
                celdas << l->subItem(i, s);
            r << celdas.join(u'|');
        }
        return r;
    }
    // A click on a heading of the list.
    static void cabecera(billing::ListView *l, int columna)
    {
        QHeaderView *h = l->header();
        const int x = h->sectionViewportPosition(columna - 1) + h->sectionSize(columna - 1) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
        QCoreApplication::processEvents();
    }
    // A click on a row, with the modifiers given (Ctrl adds it to the selection).
    static void fila(billing::ListView *l, int n, Qt::KeyboardModifiers m = {})
    {
        const QRect r = l->visualItemRect(l->row(n));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, m, r.center());
        QCoreApplication::processEvents();
    }
    static void dobleClic(billing::ListView *l, int n)
    {
        // The press of the first click marks the row the double click opens.
        const QRect r = l->visualItemRect(l->row(n));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
    }
    // A click on a tab of an inner tab control.
    static void pestana(QTabWidget *t, int i)
    {
        QTabBar *b = t->tabBar();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(i).center());
        QCoreApplication::processEvents();
    }
};

} // namespace test
