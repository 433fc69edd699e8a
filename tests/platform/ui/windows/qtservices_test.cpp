/*
 * Tests the message box calls, the dialog font, the modal helper and Qt's translations with real
 * widgets. The first test answers its boxes from a script and then reads the record; the title
 * test puts the real Qt box in place and closes it through whenModal, which must be set up before
 * the call that blocks. Font and translators belong to the whole application, so a test that
 * changes them puts them back before it ends.
 */
#include "platform/ui/appfont.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/translations.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/qtservices.h"
#include "tests/support/modal.h"
#include "tests/support/scripted.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window whose code asks two questions, as the program's windows do.
class AskingWindow : public QWidget {
public:
    // Collects one word for each branch taken, so a single comparison shows both the answers and
    // their order.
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
    // This reply names no text, so the text of the second box is checked from the record further
    // down.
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

TEST(MessageBoxTitle, TheBoxIsWideEnoughForItsTitleInTheCaption)
{
    // The window manager draws the title in the caption beside its buttons and cuts what does
    // not fit ("Convert…orarios"): a short text must not make the box narrower than its title.
    const QFont antes = QApplication::font();
    ui::useDialogFont();
    // The real service is needed here, since a scripted answer would give no widget to measure.
    const ui::ScopedService<ui::MessageBoxService> qt(std::make_unique<ui::QtMessageBoxService>());
    for (const QString &titulo : {QStringLiteral("Convertir honorarios"),
                                  QStringLiteral("Gestión masiva de honorarios: cambio de importes")}) {
        // Starts at 0 so that a box that was never measured fails the comparison below.
        int ancho = 0;
        // Set before MsgBox, which does not return until the box is closed; the callback measures
        // the width and then accepts it.
        test::whenModal([&](QWidget *w) {
            ancho = w->width();
            static_cast<QDialog *>(w)->accept();
        });
        ui::MsgBox(QStringLiteral("Hecho."), ui::vbInformation, titulo);
        // The needed width is taken in bold, which runs wider than the normal weight, plus the
        // extra for the caption.
        QFont negrita = QApplication::font();
        negrita.setBold(true);
        EXPECT_GE(ancho, QFontMetrics(negrita).horizontalAdvance(titulo) + ui::kCaptionExtraWidth) << titulo.toStdString();
    }
    // The font is shared by the whole application, and later tests would otherwise measure with
    // this one.
    QApplication::setFont(antes);
}

TEST(DialogFont, CaptionsFitButtonsMeasuredInTwips)
{
    const QFont before = QApplication::font();
    ui::useDialogFont();
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("Liberation Sans"));
    // A 975-twip button (65 pixels) holds "Seleccionar" with room for its frame.
    QPushButton b(QStringLiteral("Seleccionar"));
    // At 15 twips to the pixel, 975 by 495 twips gives 65 by 33 pixels.
    b.resize(ui::twipsToPixelsX(975), ui::twipsToPixelsY(495));
    // With 8 pixels kept for the frame, the caption may take at most 57 of the 65.
    EXPECT_LE(b.fontMetrics().horizontalAdvance(b.text()) + 8, b.width());
    QApplication::setFont(before);
}

TEST(Modal, WhenModalDrivesAnExecDialog)
{
    QDialog d;
    auto *ok = new QPushButton(QStringLiteral("Aceptar"), &d);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    // exec() blocks in its own event loop, so the click has to be arranged beforehand; it ends the
    // loop through accept().
    test::whenModal([](QWidget *w) {
        w->findChild<QPushButton *>()->click();
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
}

// Qt's standard texts read in Spanish once the translation is loaded.
TEST(QtTranslations, StandardButtonsAndTextFieldMenuInSpanish)
{
    // Loaded before the widgets are made, so that they are built with the translated texts.
    ASSERT_TRUE(ui::loadQtTranslations());
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), QStringLiteral("Abrir"));
    QLineEdit field(QStringLiteral("texto"));
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList items;
    // An action's text may carry its shortcut after a tab; only the part before it is kept, with
    // the "&" of the mnemonic.
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            items << a->text().section(QLatin1Char('\t'), 0, 0);
    }
    EXPECT_TRUE(items.contains(QStringLiteral("&Deshacer"))) << items.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("&Pegar"))) << items.join(QLatin1Char('|')).toStdString();
    // The translators are found as children of the application object. Left installed, they would
    // turn the texts of later tests into Spanish.
    for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>())
        QCoreApplication::removeTranslator(t);
}

} // namespace
