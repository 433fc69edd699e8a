#include "billing/data/shellservices.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <QStorageInfo>
#include <gtest/gtest.h>
#include <system_error>

namespace {

class ShellServices : public test::ScriptedTest {
protected:
    test::TempProgramDir dir;
};

TEST_F(ShellServices, DocumentsAndProgramsOfTheProgramFolderOpenWithoutRegardToCase)
{
    // A document with the execute bit (as on a shared Windows disk) is still a document.
    const QString manual = dir.write(QStringLiteral("Manual ZVK Brenovia.pdf"), "%PDF-1.4");
    QFile::setPermissions(manual, QFile::permissions(manual) | QFileDevice::ExeOwner);
    const QString programa = dir.write(QStringLiteral("corvessa"), "#!/bin/sh\n");
    QFile::setPermissions(programa, QFile::permissions(programa) | QFileDevice::ExeOwner);

    // As with the Windows ShellExecute call, a value above 32 means success; the failures tested
    // below have constants of their own.
    EXPECT_GT(billing::AbrirDocumento(QStringLiteral("MANUAL ZVK BRENOVIA.PDF"), {}, {}), 32);
    ASSERT_EQ(test::shell().opened.size(), 1u);
    // The address handed to the shell carries the name as it is on disk, not the capitals asked
    // for.
    EXPECT_EQ(test::shell().opened[0], QUrl::fromLocalFile(manual));

    // The file on disk is corvessa: the lookup has to get past both the .exe ending and the
    // capital. The quotes keep "con espacios" together as one argument and are not passed on.
    EXPECT_GT(billing::AbrirDocumento(QStringLiteral("Corvessa.exe"),
                                      QStringLiteral("ZVKFACTURACION \"con espacios\" /R"), {}),
              32);
    ASSERT_EQ(test::shell().started.size(), 1u);
    EXPECT_EQ(test::shell().started[0].program, programa);
    EXPECT_EQ(test::shell().started[0].arguments,
              (QStringList{QStringLiteral("ZVKFACTURACION"), QStringLiteral("con espacios"),
                           QStringLiteral("/R")}));
    // A program is started in the program folder, whatever the current folder of the caller.
    EXPECT_EQ(test::shell().started[0].workingDir, dir.path());

    EXPECT_GT(billing::AbrirDocumento(QStringLiteral("https://example.org/nubrisca"), {}, {}), 32);
    EXPECT_EQ(test::shell().opened.back(), QUrl(QStringLiteral("https://example.org/nubrisca")));

    EXPECT_EQ(billing::AbrirDocumento(QStringLiteral("NoExiste.pdf"), {}, {}),
              billing::kErrorFicheroNoEncontrado);
    // From here on the scripted shell reports failure, which must come back as the missing
    // association and not as a missing file.
    test::shell().result = false;
    EXPECT_EQ(billing::AbrirDocumento(manual, {}, QStringLiteral("3")),
              billing::kErrorSinAsociacion);
    // The three are the manual, the web address and the refused second try at the manual.
    // NoExiste.pdf never reached the shell.
    EXPECT_EQ(test::shell().opened.size(), 3u);
}

TEST_F(ShellServices, MailAddressCannotAddFieldsToTheMessage)
{
    // In a mailto address a bare ? would begin the subject and body fields and a # the fragment.
    // Both must travel percent-encoded as part of the address, which decodes to the very text
    // given.
    const QString direccion = QStringLiteral("cliente@despacho.es?subject=x&body=y#z ñ");
    EXPECT_GT(billing::AbrirCorreo(nullptr, direccion), 32);
    ASSERT_EQ(test::shell().opened.size(), 1u);
    const QUrl url = test::shell().opened[0];
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_FALSE(url.hasQuery());
    EXPECT_FALSE(url.hasFragment());
    EXPECT_EQ(url.path(QUrl::FullyDecoded), direccion);
    EXPECT_TRUE(url.toString(QUrl::FullyEncoded).startsWith(QLatin1String("mailto:cliente@despacho.es%3F")));
}

TEST_F(ShellServices, FloppyDriveIsNeverReadyAndCancelGivesFalse)
{
    const QString aviso = QStringLiteral("Por favor, introduzca un disco en la unidad A");
    // Retry only brings the same question up again, so two answers are queued; Cancel ends the
    // loop with false.
    test::messageBoxes().expect(aviso, ui::vbRetry);
    test::messageBoxes().expect(aviso, ui::vbCancel);
    EXPECT_FALSE(billing::ComprobarDisco(QStringLiteral("A:"), QString()));
    const auto &caja = test::messageBoxes().shown().front();
    EXPECT_EQ(caja.buttons, ui::vbRetryCancel);
    EXPECT_EQ(caja.icon, ui::vbExclamation);
    EXPECT_EQ(caja.title, ui::applicationTitle());
}

TEST_F(ShellServices, VolumeLabelOfAPathIsComparedWithoutRegardToCase)
{
    // The label is whatever the volume under the temporary folder has on this machine. An added X
    // differs from it even where the volume has no label.
    const QString etiqueta = QStorageInfo(dir.path()).name();
    EXPECT_TRUE(billing::ComprobarDisco(dir.path(), etiqueta.toLower()));
    EXPECT_TRUE(billing::ComprobarDisco(dir.path(), etiqueta.toUpper()));
    EXPECT_FALSE(billing::ComprobarDisco(dir.path(), etiqueta + QStringLiteral("X")));
    // A drive letter other than the floppy's raises an error instead of asking for a disk, and so
    // does a path that does not exist.
    EXPECT_THROW(billing::ComprobarDisco(QStringLiteral("C:"), QString()), std::system_error);
    EXPECT_THROW(billing::ComprobarDisco(dir.file(QStringLiteral("no/existe")), QString()),
                 std::system_error);
}

TEST_F(ShellServices, FolderTestAndFolderBrowser)
{
    dir.write(QStringLiteral("Datos/Facturas2026/f.pdf"), "x");
    EXPECT_TRUE(billing::ExisteCarpeta(dir.file(QStringLiteral("datos/FACTURAS2026"))));
    // The path of a plain file counts as existing too, so a true result does not prove that the
    // path is a folder.
    EXPECT_TRUE(billing::ExisteCarpeta(dir.file(QStringLiteral("Datos/Facturas2026/f.pdf"))));
    EXPECT_FALSE(billing::ExisteCarpeta(dir.file(QStringLiteral("Datos/Facturas2025"))));
    EXPECT_FALSE(billing::ExisteCarpeta(QString()));

    // An empty optional stands for a cancelled dialog, which gives an empty string.
    test::dialogs().folders.push_back(std::nullopt);
    EXPECT_EQ(billing::ElegirCarpeta(nullptr, QStringLiteral("Carpeta de destino")), QString());
    EXPECT_EQ(test::dialogs().asked.back().title, QStringLiteral("Carpeta de destino"));
    test::dialogs().folders.push_back(QStringLiteral("/srv/copias/"));
    EXPECT_EQ(billing::ElegirCarpeta(nullptr, QStringLiteral("t")), QStringLiteral("/srv/copias"));
    // The slash at the end is removed except where it is the whole path, since removing it there
    // would leave an empty string, the answer for a cancelled dialog.
    test::dialogs().folders.push_back(QStringLiteral("/"));
    EXPECT_EQ(billing::ElegirCarpeta(nullptr, QStringLiteral("t")), QStringLiteral("/"));
}

} // namespace
