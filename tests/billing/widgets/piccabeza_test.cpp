/*
 * Drives the heading strip through its titles, a new logo margin and several widths, and checks
 * that the logo keeps its margin from the right end while the line fills the bottom. The last
 * width relies on the logo position left by the one before.
 */
#include "billing/widgets/piccabeza.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(PicCabeza, LogoKeepsItsMarginFromTheRightEndAndTheLineSpansTheStrip)
{
    billing::PicCabeza cabeza;
    cabeza.setTitulo(QStringLiteral("Obligaciones genéricas"));
    cabeza.setSubtitulo(QStringLiteral("Textos genéricos de obligaciones"));
    EXPECT_EQ(cabeza.lblTitulo->text(), QStringLiteral("Obligaciones genéricas"));
    EXPECT_TRUE(cabeza.lblTitulo->font().bold());
    EXPECT_EQ(cabeza.subtitulo(), QStringLiteral("Textos genéricos de obligaciones"));
    QSignalSpy resize(&cabeza, &billing::PicCabeza::Resize);
    cabeza.show();

    cabeza.resize(ui::twipsToPixelsX(9000), ui::twipsToPixelsY(billing::PicCabeza::kAlto));
    EXPECT_EQ(cabeza.logo->x(), ui::twipsToPixelsX(9000 - 720 - 400));
    EXPECT_EQ(ui::boxInTwips(cabeza.logo).size(), QSize(720, 720));
    EXPECT_EQ(cabeza.Linea->width(), cabeza.width());
    // QRect::bottom() is the last pixel row inside the rectangle, hence the height minus one.
    EXPECT_EQ(cabeza.Linea->geometry().bottom(), cabeza.height() - 1);

    // The new margin moves the logo at once, without a resize: 9000 - 720 - 1400 = 6880 twips.
    cabeza.setMargenLogo(1400);
    EXPECT_EQ(cabeza.logo->x(), ui::twipsToPixelsX(9000 - 720 - 1400));
    cabeza.resize(ui::twipsToPixelsX(12000), cabeza.height());
    EXPECT_EQ(cabeza.logo->x(), ui::twipsToPixelsX(12000 - 720 - 1400));
    EXPECT_EQ(cabeza.Linea->width(), cabeza.width());
    EXPECT_GE(resize.count(), 2);

    // 1500 - 720 - 1400 = -620, so the logo stays at the 9880 that the 12000 wide strip gave it.
    cabeza.resize(ui::twipsToPixelsX(1500), cabeza.height()); // narrower than logo and margin
    EXPECT_EQ(cabeza.logo->x(), ui::twipsToPixelsX(12000 - 720 - 1400)) << "a negative left is skipped";
    EXPECT_EQ(cabeza.Linea->width(), cabeza.width());
}

} // namespace
