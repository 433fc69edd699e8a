#pragma once
// The client window's layout as tests check it: the window given an outer size in twips (its
// child window of the main window's frame, frame and caption included, as the layout pass
// reads it), the measures the pass reads, and each control's box in the twips model compared
// with the widget on screen. For the pages of any subsystem:
//
//   test::DisposicionClientes d(v);               // v: the FrmClientes under test
//   d.Tamano(13005, 8505);                         // restored, then that outer size
//   const billing::MedidasVentana m = d.Medidas(); // W, H, P, TW, TH
//   EXPECT_EQ(d[po().StabObliga].Height(), m.TH - 850);
//   EXPECT_TRUE(d.EnPantalla(po().StabObliga));    // the widget where its box says
//   d.Separador(300);                              // the left pane 300 twips wider
//
// Outer sizes are whole pixels: a size in twips is taken to the pixel below (15 twips a pixel
// at 96 DPI), so sizes that are multiples of 15 are kept exactly.
#include "billing/clients/windows/controlpestanas.h"
#include "billing/clients/windows/frmclientes.h"
#include "billing/clients/windows/modelotwips.h"
#include "billing/clients/windows/paginacliente.h"
#include "platform/ui/twips.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace test {

class DisposicionClientes {
public:
    explicit DisposicionClientes(billing::FrmClientes *ventana) : v_(ventana) {}

    QMdiSubWindow *Marco() const { return qobject_cast<QMdiSubWindow *>(v_->parentWidget()); }

    // The child window restored (from maximised or minimised) and given the outer size.
    void Tamano(int W, int H)
    {
        QMdiSubWindow *m = Marco();
        if (m->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
            m->showNormal();
        m->resize(ui::twipsToPixelsX(W), ui::twipsToPixelsY(H));
        QCoreApplication::processEvents();
    }
    void Minimizar()
    {
        Marco()->showMinimized();
        QCoreApplication::processEvents();
    }
    // The outer size, in twips.
    QSize Exterior() const
    {
        return {ui::pixelsToTwipsX(Marco()->width()), ui::pixelsToTwipsY(Marco()->height())};
    }
    // What the pass reads: the outer size, the left pane's width, the main tab control's size.
    billing::MedidasVentana Medidas() const
    {
        billing::ModeloTwips &g = v_->Twips();
        return {Exterior().width(), Exterior().height(), g[v_->picclientes].Width(), g[v_->StabClientes].Width(),
                g[v_->StabClientes].Height()};
    }
    // The splitter moved: the left pane `d` twips wider (narrower when negative).
    void Separador(int d)
    {
        v_->AjustarListaClientes(d);
        QCoreApplication::processEvents();
    }

    billing::CajaTwips &operator[](QWidget *control) const { return v_->Twips()[control]; }

    // Every box of the model, to compare two layouts.
    std::map<const QWidget *, QRect> Cajas(const std::vector<QWidget *> &controles) const
    {
        std::map<const QWidget *, QRect> c;
        for (QWidget *w : controles)
            c[w] = (*this)[w].Caja();
        return c;
    }

    // The widget stands where its box says, within a pixel (a negative size shows as none).
    ::testing::AssertionResult EnPantalla(QWidget *control) const
    {
        const QRect caja = (*this)[control].Caja();
        const QRect esperado = ui::twipsToPixels(caja.x(), caja.y(), std::max(0, caja.width()),
                                                 std::max(0, caja.height()));
        const QRect real = control->geometry();
        const auto cerca = [](int a, int b) { return std::abs(a - b) <= 1; };
        if (cerca(real.x(), esperado.x()) && cerca(real.y(), esperado.y()) && cerca(real.width(), esperado.width())
            && cerca(real.height(), esperado.height()))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << control->objectName().toStdString() << " at " << real.x() << "," << real.y() << " " << real.width()
            << "x" << real.height() << " px; its box " << caja.x() << "," << caja.y() << " " << caja.width() << "x"
            << caja.height() << " twips is " << esperado.x() << "," << esperado.y() << " " << esperado.width() << "x"
            << esperado.height() << " px";
    }

private:
    billing::FrmClientes *v_;
};

} // namespace test
