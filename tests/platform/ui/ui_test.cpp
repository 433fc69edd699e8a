#include "platform/ui/appfont.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/processexit.h"
#include "platform/ui/twips.h"
#include "platform/ui/waitcursor.h"
#include "tests/support/modal.h"
#include "tests/support/scripted.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A window whose code asks two questions, as the program's windows do.
class AskingWindow : public QWidget {
public:
    QString outcome;
    void run()
    {
        if (ui::MsgBox(QStringLiteral("¿Desea guardar los cambios?"), ui::vbYesNo + ui::vbQuestion,
                       QStringLiteral("Aviso"))
            == ui::vbYes)
            outcome += QLatin1String("guardar;");
        if (ui::MsgBox(QStringLiteral("Línea uno\rLínea dos"), ui::vbOKCancel)
            == ui::vbCancel)
            outcome += QLatin1String("cancelar;");
    }
};

class MessageBoxTest : public test::ScriptedTest {};

TEST_F(MessageBoxTest, ScriptedAnswersAndRecordedTexts)
{
    ui::setApplicationTitle(QStringLiteral("ZVK Brenovia"));
    test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios?"), ui::vbYes);
    test::messageBoxes().answer(ui::vbCancel);
    AskingWindow w;
    w.run();
    EXPECT_EQ(w.outcome, QStringLiteral("guardar;cancelar;"));

    const auto &shown = test::messageBoxes().shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(shown[0].buttons, ui::vbYesNo);
    EXPECT_EQ(shown[0].icon, ui::vbQuestion);
    // A lone CR becomes a line break; no title shows the application's.
    EXPECT_EQ(shown[1].text, QStringLiteral("Línea uno\nLínea dos"));
    EXPECT_EQ(shown[1].title, QStringLiteral("ZVK Brenovia"));
}

TEST(MessageBox, StyleCarriesButtonsIconAndDefault)
{
    const auto r = ui::MessageBoxRequest::fromStyle(
        QStringLiteral("x"), ui::vbAbortRetryIgnore + ui::vbCritical + ui::vbDefaultButton3, {});
    EXPECT_EQ(r.buttons, ui::vbAbortRetryIgnore);
    EXPECT_EQ(r.icon, ui::vbCritical);
    EXPECT_EQ(r.defaultButton, 2);
}

TEST(MessageBox, UnexpectedBoxFailsWithItsTextAndDoesNotWait)
{
    ui::MsgBoxResult result = ui::vbOK;
    EXPECT_NONFATAL_FAILURE(
        result = ui::MsgBox(QStringLiteral("No existe el fichero"), ui::vbYesNo),
        "No existe el fichero");
    EXPECT_EQ(result, ui::vbNo);
}

TEST(MessageBox, WrongTextFailsTheExpectation)
{
    test::messageBoxes().expect(QStringLiteral("Texto esperado"), ui::vbOK);
    EXPECT_NONFATAL_FAILURE(ui::MsgBox(QStringLiteral("Otro texto")), "Otro texto");
}

TEST(Dialogs, ScriptedAnswersAndCancel)
{
    test::dialogs().inputs.push_back(QStringLiteral("2025"));
    test::dialogs().inputs.push_back(std::nullopt);
    EXPECT_EQ(ui::InputBox(QStringLiteral("Ejercicio"), QStringLiteral("Cambio")),
              QStringLiteral("2025"));
    EXPECT_EQ(ui::InputBox(QStringLiteral("Ejercicio")), QString());
    EXPECT_EQ(test::dialogs().asked.size(), 2u);
    EXPECT_NONFATAL_FAILURE(ui::dialogs().openFile(QStringLiteral("Abrir base de datos"), {}, {},
                                                   nullptr),
                            "Abrir base de datos");
}

TEST(ExitService, RecordsAndRunsCleanupsNewestFirst)
{
    QString order;
    ui::addExitCleanup([&] { order += QLatin1Char('a'); });
    const int b = ui::addExitCleanup([&] { order += QLatin1Char('b'); });
    ui::addExitCleanup([&] { order += QLatin1Char('c'); });
    ui::removeExitCleanup(b);
    ui::runExitCleanups();
    EXPECT_EQ(order, QStringLiteral("ca"));
    ui::exitProcess(3);
    ASSERT_TRUE(test::exits().exited());
    EXPECT_EQ(test::exits().codes.front(), 3);
}

TEST(WaitCursor, RestoredOnEveryPath)
{
    {
        ui::WaitCursor w;
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        try {
            ui::WaitCursor inner;
            throw 1;
        } catch (int) {
        }
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        w.restore();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(DialogFont, CaptionsFitButtonsMeasuredInTwips)
{
    const QFont before = QApplication::font();
    ui::useDialogFont();
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("Liberation Sans"));
    // A 975-twip button (65 pixels) holds "Seleccionar" with room for its frame.
    QPushButton b(QStringLiteral("Seleccionar"));
    b.resize(ui::twipsToPixelsX(975), ui::twipsToPixelsY(495));
    EXPECT_LE(b.fontMetrics().horizontalAdvance(b.text()) + 8, b.width());
    QApplication::setFont(before);
}

TEST(Twips, FifteenPerPixelAt96Dpi)
{
    EXPECT_DOUBLE_EQ(ui::twipsPerPixelX(), 15.0);
    EXPECT_EQ(ui::twipsToPixelsX(1440), 96);
    EXPECT_EQ(ui::pixelsToTwipsY(10), 150);
}

TEST(Modal, WhenModalDrivesAnExecDialog)
{
    QDialog d;
    auto *ok = new QPushButton(QStringLiteral("Aceptar"), &d);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    test::whenModal([](QWidget *w) {
        w->findChild<QPushButton *>()->click();
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
}

} // namespace
