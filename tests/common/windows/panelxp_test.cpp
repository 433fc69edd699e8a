// The collapsible panel: its layout at every size, collapsing and expanding by its buttons
// and by its methods, with the order of its events and the height it comes back to.
#include "common/windows/panelxp.h"
#include "platform/ui/twips.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

int px(int twips) { return ui::twipsToPixelsX(twips); }
int py(int twips) { return ui::twipsToPixelsY(twips); }
QRect caja(const QWidget *parte) { return PanelXP::cajaTwips(parte); }

// The panel's events in the order they came.
class Eventos {
public:
    explicit Eventos(PanelXP &p)
    {
        QObject::connect(&p, &PanelXP::Resize, &contexto_, [this] { vistos << QStringLiteral("Resize"); });
        QObject::connect(&p, &PanelXP::Minimized, &contexto_, [this] { vistos << QStringLiteral("Minimize"); });
        QObject::connect(&p, &PanelXP::Maximized, &contexto_, [this] { vistos << QStringLiteral("Maximize"); });
    }
    QStringList vistos;

private:
    QObject contexto_;
};

TEST(PanelXPComun, PartsFollowEverySize)
{
    PanelXP panel;
    EXPECT_EQ(PanelXP::BackColor(), QColor(214, 223, 248));
    EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(214, 223, 248));
    panel.show();

    struct Caso {
        int ancho, alto;
    };
    // Design size, wider and taller, and lower than the body's top plus the bottom edge.
    for (const Caso c : {Caso{3225, 1500}, Caso{6000, 2100}, Caso{2100, 300}}) {
        Eventos eventos(panel);
        panel.resize(px(c.ancho), py(c.alto));
        QCoreApplication::processEvents();
        SCOPED_TRACE(c.ancho);
        EXPECT_EQ(caja(panel.Picture1()), QRect(0, 0, c.ancho, 375));
        EXPECT_EQ(caja(panel.Picture2()), QRect(0, c.alto - 30, c.ancho, 30));
        const int cuerpo = c.alto - 30 - 360;
        if (cuerpo >= 0)
            EXPECT_EQ(caja(panel.Image1()), QRect(0, 360, c.ancho, cuerpo));
        else
            EXPECT_GE(caja(panel.Image1()).height(), 0) << "the body keeps its last height";
        // The buttons keep their distance from the right edge, to the pixel.
        EXPECT_EQ(panel.Picture4()->geometry(), QRect(px(c.ancho - 70 - 315), py(30), px(315), py(280)));
        EXPECT_EQ(panel.Picture3()->geometry(), QRect(px(c.ancho - 60 - 315), 0, px(315), py(315)));
        if (c.ancho != 3225)
            EXPECT_EQ(eventos.vistos, QStringList{QStringLiteral("Resize")});
    }
    EXPECT_EQ(panel.Picture4()->cursor().hotSpot(), QPoint(12, 1));
    EXPECT_EQ(panel.Picture3()->cursor().pixmap().size(), QSize(32, 32));
    EXPECT_TRUE(panel.Picture4()->isVisible());
    EXPECT_FALSE(panel.Picture3()->isVisible());
}

TEST(PanelXPComun, CollapseAndExpandByTheButtonsRestoreTheHeightToTheTwip)
{
    PanelXP panel;
    panel.resize(px(3225), py(2835));
    panel.show();
    QCoreApplication::processEvents();
    Eventos eventos(panel);

    QTest::mouseClick(panel.Picture4(), Qt::LeftButton);
    EXPECT_TRUE(panel.minimizado());
    EXPECT_EQ(panel.altoTwips(), 375);
    EXPECT_EQ(panel.alturaExpandidaTwips(), 2835);
    EXPECT_FALSE(panel.Picture4()->isVisible());
    EXPECT_TRUE(panel.Picture3()->isVisible());

    QTest::mouseClick(panel.Picture3(), Qt::LeftButton);
    EXPECT_FALSE(panel.minimizado());
    EXPECT_EQ(panel.altoTwips(), 2835);
    EXPECT_TRUE(panel.Picture4()->isVisible());
    EXPECT_FALSE(panel.Picture3()->isVisible());
    EXPECT_EQ(eventos.vistos, (QStringList{QStringLiteral("Resize"), QStringLiteral("Minimize"),
                                           QStringLiteral("Resize"), QStringLiteral("Maximize")}));
    EXPECT_EQ(caja(panel.Image1()), QRect(0, 360, 3225, 2835 - 30 - 360));
}

TEST(PanelXPComun, MethodsActAsTheButtonsAndDoNothingOutOfTurn)
{
    PanelXP panel; // hidden: the events come all the same, at once
    Eventos eventos(panel);
    panel.Maximize();
    EXPECT_TRUE(eventos.vistos.isEmpty()) << "never collapsed: nothing to go back to";
    EXPECT_EQ(panel.altoTwips(), 1500);

    panel.Minimize();
    EXPECT_EQ(panel.altoTwips(), 375);
    const QStringList trasPlegar = eventos.vistos;
    EXPECT_EQ(trasPlegar, (QStringList{QStringLiteral("Resize"), QStringLiteral("Minimize")}));
    panel.Minimize();
    EXPECT_EQ(eventos.vistos, trasPlegar) << "collapsing a collapsed panel raises nothing";

    panel.Maximize();
    EXPECT_EQ(panel.altoTwips(), 1500);
    EXPECT_EQ(eventos.vistos.mid(2), (QStringList{QStringLiteral("Resize"), QStringLiteral("Maximize")}));

    // A window that collapses a panel of caption height has nothing to collapse.
    panel.setAltoTwips(375);
    eventos.vistos.clear();
    panel.Minimize();
    EXPECT_TRUE(eventos.vistos.isEmpty());
}

} // namespace
