/*
 * Checks how a titled panel lays out its parts: it is shown, enlarged, then shrunk below the room
 * its parts need, and the rectangles in twips and the Resize signal are compared after each
 * change. The last step relies on the body height left by the one before.
 */
#include "billing/widgets/paneltitulado.h"
#include "platform/ui/twips.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

int px(int twips) { return ui::twipsToPixelsX(twips); }

TEST(PanelTitulado, PicturesFollowTheSizeAndTheBodyNeverGetsANegativeHeight)
{
    billing::PanelTitulado panel;
    EXPECT_EQ(panel.BackColor(), 0xF8DFD6);
    EXPECT_EQ(panel.size(), QSize(px(3225), ui::twipsToPixelsY(1500)));
    EXPECT_EQ(panel.image1Twips(), QRect(0, 360, 3225, 495)) << "initial layout";
    QSignalSpy resize(&panel, &billing::PanelTitulado::Resize);

    panel.show();
    panel.resize(px(6000), ui::twipsToPixelsY(2100));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.picture1Twips(), QRect(0, 0, 6000, 375)) << "the caption keeps its height";
    EXPECT_EQ(panel.picture2Twips(), QRect(0, 2070, 6000, 30));
    EXPECT_EQ(panel.image1Twips(), QRect(0, 360, 6000, 2070 - 360));
    const qsizetype antes = resize.count();
    EXPECT_GE(antes, 1);

    // The bottom edge moves to 300 - 30 = 270, which would make the body 270 - 360 = -90 high, so
    // the body keeps its 1710 and only its width follows.
    panel.resize(px(2100), ui::twipsToPixelsY(300)); // lower than body top + bottom edge
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.image1Twips(), QRect(0, 360, 2100, 2070 - 360));
    EXPECT_EQ(panel.picture2Twips(), QRect(0, 270, 2100, 30));
    EXPECT_EQ(resize.count(), antes + 1) << "Resize is raised all the same";

}

} // namespace
