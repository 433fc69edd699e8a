/*
 * Checks which command, file text, data and owner window clsAyuda hands to the help viewer
 * service. In the fixture tests a recording service takes the viewer's place, so a call on ayuda
 * ends as an entry in the recorder's list, which the test reads back in call order. The file text
 * and owner are set on ayuda before any call. The last test leaves the recorder out and watches
 * the shell for the file that gets opened.
 */
#include "billing/widgets/clsayuda.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

using billing::HelpRequest;

namespace {

class RecordingHelp final : public billing::HelpViewerService {
public:
    std::vector<HelpRequest> calls;
    int show(const HelpRequest &r) override
    {
        calls.push_back(r);
        // The tests expect this number back from clsAyuda, which shows that the viewer's result is
        // passed on; 0 is what they expect when the viewer was not asked.
        return 77;
    }
};

class HelpService : public test::ScriptedTest {
protected:
    ui::ScopedService<billing::HelpViewerService> viewer{std::make_unique<RecordingHelp>()};
    // The cast holds because the service installed above is created as a RecordingHelp.
    RecordingHelp &help() { return static_cast<RecordingHelp &>(*viewer); }
    QWidget owner;
    billing::clsAyuda ayuda;
    void SetUp() override
    {
        ayuda.OwnerHwnd = &owner;
        // The leading blanks, the blank before "::" and the topic after it are all there to be cut
        // off: the bare file is "/opt/zvk/brenovia.chm".
        ayuda.HelpFile = QStringLiteral("  /opt/zvk/brenovia.chm ::/html/clientes.htm");
    }
};

TEST_F(HelpService, CommandsGetTheBareFileOrTheWholeTextAsTheyShould)
{
    const QString bare = QStringLiteral("/opt/zvk/brenovia.chm");
    EXPECT_EQ(ayuda.DisplayContext(1200), 77);
    EXPECT_EQ(ayuda.DisplayTopic(QString()), 77);
    EXPECT_EQ(ayuda.DisplayTopic(QStringLiteral("html/altas.htm")), 77);
    EXPECT_EQ(ayuda.DisplayIndex(QString()), 77);
    EXPECT_EQ(ayuda.DisplaySearch(), 77);
    EXPECT_EQ(ayuda.DisplayTOC(), 77);
    EXPECT_EQ(ayuda.PopUp(QStringLiteral("Código del cliente")), 77);
    ASSERT_EQ(help().calls.size(), 7u);

    const auto &c = help().calls;
    EXPECT_EQ(c[0].command, billing::HH_HELP_CONTEXT);
    EXPECT_EQ(std::get<int>(c[0].data), 1200);
    EXPECT_EQ(c[1].command, billing::HH_DISPLAY_TOPIC);
    // The topic inside HelpFile is dropped as well, not used in place of the empty argument.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(c[1].data)) << "no topic: the file opens";
    EXPECT_EQ(std::get<QString>(c[2].data), QStringLiteral("html/altas.htm"));
    EXPECT_EQ(c[3].command, billing::HH_DISPLAY_INDEX);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(c[3].data));
    const auto &busqueda = std::get<billing::HelpSearch>(c[4].data);
    EXPECT_TRUE(busqueda.execute);
    EXPECT_TRUE(busqueda.text.isEmpty());
    EXPECT_EQ(c[5].command, billing::HH_DISPLAY_TOC);
    // The first six calls share the bare file and the owner; the seventh, the pop-up, is checked
    // apart because it gets HelpFile uncut.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(c[size_t(i)].file, bare) << i;
        EXPECT_EQ(c[size_t(i)].owner, &owner) << i;
    }
    EXPECT_EQ(c[6].command, billing::HH_DISPLAY_TEXT_POPUP);
    EXPECT_EQ(c[6].file, ayuda.HelpFile) << "the pop-up gets the whole text";
    const auto &popup = std::get<billing::HelpPopup>(c[6].data);
    EXPECT_EQ(popup.text, QStringLiteral("Código del cliente"));
    EXPECT_EQ(popup.font, QStringLiteral("Verdana,8"));
    EXPECT_EQ(popup.foreground, -1);
}

TEST_F(HelpService, ControlHelpNeedsTheControlsHelpContext)
{
    QLineEdit sinContexto;
    EXPECT_EQ(ayuda.HelpContext(&sinContexto, QString()), 0);
    EXPECT_EQ(ayuda.HelpContextPop(&sinContexto), 0);
    // A control without a HelpContextID property ends the call before the viewer is reached.
    EXPECT_TRUE(help().calls.empty());

    QLineEdit campo;
    campo.setProperty("HelpContextID", 310);
    campo.setProperty("IdControl", 4);
    EXPECT_EQ(ayuda.HelpContext(&campo, QString()), 77);
    EXPECT_EQ(ayuda.HelpContext(&campo, QStringLiteral("principal")), 77);
    EXPECT_EQ(ayuda.HelpContextPop(&campo), 77);
    ASSERT_EQ(help().calls.size(), 3u);
    EXPECT_EQ(help().calls[0].file, QStringLiteral("/opt/zvk/brenovia.chm"));
    EXPECT_EQ(std::get<int>(help().calls[0].data), 310);
    // A window name is appended to the bare file after " >"; an empty name, as in the first call,
    // adds nothing.
    EXPECT_EQ(help().calls[1].file, QStringLiteral("/opt/zvk/brenovia.chm >principal"));
    EXPECT_EQ(help().calls[1].owner, &owner);
    EXPECT_EQ(help().calls[2].command, billing::HH_TP_HELP_WM_HELP);
    EXPECT_EQ(help().calls[2].file, ayuda.HelpFile);
    EXPECT_EQ(help().calls[2].owner, &campo) << "owned by the control's own window";
    // Pairs of control id and help context, closed by a pair of zeros: IdControl 4 goes with
    // context 310.
    EXPECT_EQ((std::get<std::array<int, 4>>(help().calls[2].data)), (std::array<int, 4>{4, 310, 0, 0}));
}

TEST_F(HelpService, PopUpSitsBelowTheLeftOfTheActiveWindow)
{
    QWidget ventana;
    ventana.setGeometry(100, 50, 400, 300);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    if (QApplication::activeWindow() != &ventana)
        GTEST_SKIP() << "no active window on this platform";
    ayuda.PopUp(QStringLiteral("x"));
    const QRect g = ventana.frameGeometry();
    // Worked in twips, 15 to the pixel. A frame at (100, 50) that is 300 high gives x = (1500 +
    // 360) / 15 = 124 and y = (750 + 2250 + 240) / 15 = 216.
    const QPoint esperado((g.x() * 15 + 360) / 15, (g.y() * 15 + g.height() * 15 / 2 + 240) / 15);
    EXPECT_EQ(std::get<billing::HelpPopup>(help().calls.at(0).data).position, esperado);
}

TEST(HelpViewer, MissingFileShowsNothingAndAnExistingOneOpensWithItsProgram)
{
    test::TempProgramDir dir;
    billing::clsAyuda ayuda;
    ayuda.HelpFile = dir.file(QStringLiteral("NoHay.chm::/a.htm"));
    EXPECT_EQ(ayuda.DisplayTOC(), 0);
    EXPECT_TRUE(test::shell().opened.empty());

    const QString fichero = dir.write(QStringLiteral("Brenovia.chm"), "ITSF");
    // The name differs from the written file in case alone, yet the shell must get the spelling
    // found on disk.
    ayuda.HelpFile = dir.file(QStringLiteral("BRENOVIA.CHM::/a.htm"));
    EXPECT_NE(ayuda.DisplayContext(5), 0);
    ASSERT_EQ(test::shell().opened.size(), 1u);
    EXPECT_EQ(test::shell().opened[0], QUrl::fromLocalFile(fichero));
}

} // namespace
