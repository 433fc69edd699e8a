// The sending run over a real document folder, a real SMTP server on 127.0.0.1 and the real
// "TEMPORAL.MDB": what is sent, the boxes, the red rows, the names afterwards, the result rows
// (read with the sqlite3 tool) and the report request.
#include "common/credentials.h"
#include "mailer/arranquecorvessa.h"
#include "mailer/enviodocumentos.h"
#include "mailer/modulocorreo.h"
#include "mailer/valorescorvessa.h"
#include "platform/net/connectioncheck.h"
#include "tests/mailer/ventanaprueba.h"
#include "tests/support/instalacioncorreo.h"
#include "tests/support/scripted.h"
#include "tests/support/servidorsmtp.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

using namespace mailer;

namespace {

// The path is relative to the installation folder and ends in a slash, because file names are
// appended straight to it.
const QString kCarpeta = QStringLiteral("Datos/FacturasPorEmail/2024/");
// The same password goes into the stored settings and into the searches for readable copies, so
// both must use this constant.
const QString kClave = QStringLiteral("Clave-SMTP-7");

// Each test gets its own SMTP server and its own installation. A test builds the window after
// SetUp, so that it lists the documents placed there, ticks rows, calls MandarCorreos and then
// compares four traces of the run: the boxes shown, the messages the server received, the file
// names in the folder and the rows in the result table.
class Envio : public test::ScriptedTest {
protected:
    void SetUp() override
    {
        // The server has to be listening before the settings are written, because its port goes
        // into them. A fatal failure here also keeps the test body from running.
        QString error;
        ASSERT_TRUE(smtp.start(&error)) << error.toStdString();
        db::Database bd = inst.baseFacturacion();
        // The four customers cover the outcomes of the address check: 122 has no address, 123 has
        // one that needs trimming and lowering, 124 has one with no dot after the at sign, and 125
        // has one that is good as stored.
        inst.cliente(bd, 122, QStringLiteral("Sin Correo"));
        inst.cliente(bd, 123, QStringLiteral("Norte"), {{QStringLiteral("  Cliente@Correo.ES "), 1}});
        inst.cliente(bd, 124, QStringLiteral("Este"), {{QStringLiteral("este@correo"), 1}});
        inst.cliente(bd, 125, QStringLiteral("Oeste"), {{QStringLiteral("oeste@correo.es"), 1}});
        inst.documento(kCarpeta + QStringLiteral("000122_20240105_000001_P.PDF"));
        // The sizes given here are used later: 3000 and 5000 bytes set the lower bounds for the
        // message totals, and 3000 tells the new file from an older sent copy.
        inst.documento(kCarpeta + QStringLiteral("000123_20240131_000045_P.PDF"), 3000);
        inst.documento(kCarpeta + QStringLiteral("000124_20240201_000046_P.PDF"));
        inst.documento(kCarpeta + QStringLiteral("000125_20240110_000047_p.pdf"), 5000);
        inst.servidorCorreo(smtp.port(), kClave);
        const QString d = QStringLiteral("DocumentoPORemail");
        inst.grabar(d, QStringLiteral("Asunto"), QStringLiteral("Su factura"));
        GrabarCuerpo(inst.ini(), d, QStringLiteral("Mensaje"), QStringLiteral("Le adjuntamos su factura.\r\nSaludos"));
        inst.grabar(d, QStringLiteral("ConfirmacionLeido"), QStringLiteral("1"));
        // The settings are loaded last, since loading copies what was written above into
        // Valores.Correo. A test that wants another value after this point changes the copy in
        // memory.
        ASSERT_TRUE(AbrirOrigen());
        PrepararBaseTemporal();
        CargarConfiguracionCorreo();
    }
    QStringList nombres() const
    {
        // Sorting by name gives a fixed order, so tests can compare whole lists.
        return QDir(inst.dir.file(kCarpeta)).entryList(QDir::Files, QDir::Name);
    }
    // The result rows as the sqlite3 tool reads them.
    QStringList resultados() const
    {
        // A separate process reads the database file, so the rows seen are those the run really
        // left on disk, independent of the program's own database code.
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {RutaBaseTemporal(), QStringLiteral("SELECT CAMPO1 || '|' || CAMPO2 || '|' || "
                                                                                "CAMPO3 FROM INFORMETMP2008 ORDER BY Id")});
        p.waitForFinished(10000);
        const QString salida = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        // Splitting an empty string would give a list with one empty entry, so no output is turned
        // into an empty list explicitly.
        return salida.isEmpty() ? QStringList() : salida.split(QLatin1Char('\n'));
    }

    test::ServidorSmtp smtp;
    test::InstalacionCorreo inst;
};

TEST_F(Envio, AddressesAreCheckedAfterTrimmingAndLowering)
{
    struct Caso {
        const char *direccion, *normalizada;
        bool valida;
    };
    const Caso casos[] = {
        {"  Cliente@Correo.ES ", "cliente@correo.es", true}, {"a@b.es", "a@b.es", true},
        {"a@b.e", "a@b.e", false},                        {"ana perez@correo.es", "ana perez@correo.es", false},
        {"ana@@correo.es", "ana@@correo.es", false},      {"a@b@correo.es", "a@b@correo.es", false},
        {"ana@.correo.es", "ana@.correo.es", false},      {"ana.@correo.es", "ana.@correo.es", false},
        {"@correo.es", "@correo.es", false},              {"ana.correo.es@", "ana.correo.es@", false},
        {"ana@correo.es.", "ana@correo.es.", false},      {"ana@correo", "ana@correo", false},
        {"", "", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.direccion);
        QString d = QString::fromUtf8(c.direccion);
        // The check rewrites its argument, so d is a fresh copy per case. The trimmed, lowered
        // form is expected for refused addresses too.
        EXPECT_EQ(CompruebaDireccionEMail(d), c.valida);
        EXPECT_EQ(d, QString::fromUtf8(c.normalizada));
    }
}

TEST_F(Envio, NothingCheckedSendsNothingAndEmptiesTheResults)
{
    db::Database::open(RutaBaseTemporal()).execute(QStringLiteral("INSERT INTO INFORMETMP2008 (CAMPO1) VALUES ('de antes')"));
    VentanaPrueba v;
    MandarCorreos(v);
    EXPECT_TRUE(smtp.mensajes().empty());
    EXPECT_TRUE(resultados().isEmpty());
    EXPECT_TRUE(v.informes.empty());
    EXPECT_FALSE(v.progresoVisible);
    // With four documents in the folder the counter is left at 5, even though nothing was ticked
    // and the bar is hidden again.
    EXPECT_EQ(v.progreso, 5);
    EXPECT_TRUE(test::messageBoxes().shown().empty());
}

TEST_F(Envio, CheckedDocumentsAreSentRenamedAndRecorded)
{
    VentanaPrueba v;
    // Rows are picked by a part of the file name, here the leading customer number; later tests
    // use the document number in the middle.
    v.marcarNombres({"000122", "000123", "000124", "000125"});
    MandarCorreos(v);

    EXPECT_TRUE(test::messageBoxes().shown().empty()) << "refused addresses show no box";
    // One row is red for a missing address and the other for a malformed one. Neither stops the
    // run, as 000125 comes after both and is still sent.
    EXPECT_EQ(v.rojas(), (QStringList{"00122 SIN CORREO", "00124 ESTE"}));
    for (const VentanaPrueba::Fila &f : v.lista) {
        // A row that was sent must change in memory as well as on disk: its icon becomes 2 and its
        // path follows the renamed file, so that the window does not point at a name that is gone.
        if (!f.roja) {
            EXPECT_EQ(f.documento.icono, 2);
            EXPECT_TRUE(f.documento.ruta.endsWith(QLatin1String("ENVIADO.PDF")));
            EXPECT_EQ(v.lista[1].roja, false);
        }
    }
    // The last extension is replaced whatever its letter case, and the rest of the name is kept:
    // 000125_20240110_000047_p.pdf becomes 000125_20240110_000047_p.ENVIADO.PDF. Refused documents
    // keep their names.
    EXPECT_EQ(nombres(), (QStringList{"000122_20240105_000001_P.PDF", "000123_20240131_000045_P.ENVIADO.PDF",
                                      "000124_20240201_000046_P.PDF", "000125_20240110_000047_p.ENVIADO.PDF"}));
    EXPECT_EQ(v.lista[1].documento.ruta, inst.dir.file(kCarpeta + QStringLiteral("000123_20240131_000045_P.ENVIADO.PDF")));
    // Refused documents leave no row here. The recorded address is the normalized one, and the
    // recorded file name is the one after renaming.
    EXPECT_EQ(resultados(), (QStringList{"00123 NORTE|cliente@correo.es|000123_20240131_000045_P.ENVIADO.PDF",
                                         "00125 OESTE|oeste@correo.es|000125_20240110_000047_p.ENVIADO.PDF"}));

    const auto recibidos = smtp.mensajes();
    ASSERT_EQ(recibidos.size(), 2u);
    EXPECT_EQ(recibidos[0].to, QStringList{QStringLiteral("cliente@correo.es")}) << "sent trimmed and in small letters";
    EXPECT_EQ(recibidos[0].from, QStringLiteral("envios@despacho.es"));
    EXPECT_TRUE(recibidos[0].auth);
    EXPECT_EQ(recibidos[0].cabecera("Subject"), QStringLiteral("Su factura"));
    EXPECT_EQ(recibidos[0].cuerpo, QStringLiteral("Le adjuntamos su factura.\r\nSaludos"));
    EXPECT_TRUE(recibidos[0].tiene("Disposition-Notification-To"));
    ASSERT_EQ(recibidos[1].adjuntos.size(), 1u);
    // The customer receives the attachment under its name from before the rename, while the result
    // row holds the new name.
    EXPECT_EQ(recibidos[1].adjuntos[0].nombre, QStringLiteral("000125_20240110_000047_p.pdf"));

    // One report is requested for the whole run, not one for each message.
    ASSERT_EQ(v.informes.size(), 1u);
    const PeticionInforme &p = v.informes[0];
    EXPECT_EQ(p.InformeTitulo, QStringLiteral("Envio de facturas"));
    EXPECT_EQ(p.InformeSubtitulo, QStringLiteral("Asunto: Su factura"));
    EXPECT_EQ(p.InformeBaseDatos, inst.dir.file(QStringLiteral("Temporal.mdb")));
    EXPECT_EQ(p.InformeFichero, QStringLiteral("9Fac0019.rpt"));
    EXPECT_EQ(p.InformeModo, ModoPantalla);
    EXPECT_TRUE(p.InformeSQL.isEmpty());
    EXPECT_FALSE(v.progresoVisible);

    // No readable password anywhere in the program folder, nor in what the server logged.
    QDirIterator todo(inst.dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (todo.hasNext()) {
        QFile f(todo.next());
        f.open(QIODevice::ReadOnly);
        EXPECT_FALSE(f.readAll().contains(kClave.toUtf8())) << f.fileName().toStdString();
    }
    EXPECT_FALSE(smtp.salida().contains(kClave));
}

TEST_F(Envio, WhileADocumentGoesTheEventsRunAndItsProgressIsTold)
{
    VentanaPrueba v;
    v.marcarNombres({"000123", "000125"});
    // A pending event runs as the first document goes, before the server has it.
    bool enElEnvio = false;
    // 99 cannot be mistaken for a real count, so the check for 0 fails if the event never runs.
    size_t recibidosEntonces = 99;
    // A zero timer fires only when events are processed, and the test itself never does that
    // before its checks. The lambda can therefore run only if MandarCorreos lets events through.
    QTimer::singleShot(0, [&] {
        enElEnvio = v.progresoVisible;
        recibidosEntonces = smtp.mensajes().size();
    });
    MandarCorreos(v);
    EXPECT_TRUE(enElEnvio) << "the event ran during the run";
    EXPECT_EQ(recibidosEntonces, 0u) << "the event ran while the first document went";
    EXPECT_EQ(smtp.mensajes().size(), 2u);

    // The progress of each document, from nothing to the whole message, on its own row.
    ASSERT_FALSE(v.envios.empty());
    // Rows are counted from 1 here: 000123 is the second document in the folder and 000125 the
    // fourth.
    for (const int fila : {2, 4}) {
        std::vector<VentanaPrueba::Envio> suyos;
        for (const VentanaPrueba::Envio &e : v.envios)
            if (e.fila == fila)
                suyos.push_back(e);
        ASSERT_GE(suyos.size(), 2u) << fila;
        EXPECT_EQ(suyos.front().enviados, 0) << fila;
        EXPECT_EQ(suyos.back().enviados, suyos.back().total) << fila;
        // Base64 turns 3 bytes into 4 characters, so 3000 bytes become 4000 and 5000 become 6668
        // before headers and line ends. A total above the bound must include the attachment.
        EXPECT_GT(suyos.back().total, fila == 2 ? 4000 : 6600) << "the message holds its attachment";
        for (size_t i = 1; i < suyos.size(); ++i)
            EXPECT_GE(suyos[i].enviados, suyos[i - 1].enviados);
    }
}

TEST_F(Envio, DocumentsSentBeforeAreSentAgainOnlyWhenConfirmed)
{
    inst.documento(kCarpeta + QStringLiteral("000125_20240301_000050_P.ENVIADO.PDF"));
    const QString pregunta = QStringLiteral("En la selección actual tiene mensajes que ya fueron enviados.\n¿Confirma que desea reenviarlos?");
    {
        VentanaPrueba v;
        // The selection mixes a document already sent with one that never was. Answering no
        // cancels both, so 000123 is not sent either.
        v.marcarNombres({"000050", "000123"});
        db::Database::open(RutaBaseTemporal()).execute(QStringLiteral("INSERT INTO INFORMETMP2008 (CAMPO1) VALUES ('x')"));
        test::messageBoxes().expect(pregunta, ui::vbNo);
        MandarCorreos(v);
        EXPECT_TRUE(smtp.mensajes().empty());
        EXPECT_TRUE(resultados().isEmpty());
        EXPECT_FALSE(v.progresoVisible);
        EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbQuestion);
    }
    VentanaPrueba v;
    v.marcarNombres({"000050"});
    test::messageBoxes().expect(pregunta, ui::vbYes);
    MandarCorreos(v);
    EXPECT_EQ(smtp.mensajes().size(), 1u);
    // A document that already carries the sent mark does not get a second one when it is sent
    // again.
    EXPECT_TRUE(nombres().contains(QStringLiteral("000125_20240301_000050_P.ENVIADO.PDF"))) << "the sent name stays";
    EXPECT_EQ(resultados(), QStringList{"00125 OESTE|oeste@correo.es|000125_20240301_000050_P.ENVIADO.PDF"});
}

TEST_F(Envio, AnOlderSentCopyIsReplaced)
{
    inst.documento(kCarpeta + QStringLiteral("000123_20240131_000045_P.ENVIADO.PDF"), 10);
    VentanaPrueba v;
    // Both files contain 000045, so picking by name would tick the sent copy as well and bring up
    // the resend question. Icon 1 selects the unsent one.
    for (VentanaPrueba::Fila &f : v.lista)
        f.marcada = f.documento.icono == 1 && f.documento.ruta.contains(QLatin1String("000045"));
    MandarCorreos(v);
    EXPECT_EQ(nombres().filter(QStringLiteral("000045")), QStringList{"000123_20240131_000045_P.ENVIADO.PDF"});
    // The size shows which content survived: 3000 bytes is the document just sent, 10 would be the
    // older copy.
    EXPECT_EQ(QFileInfo(inst.dir.file(kCarpeta + QStringLiteral("000123_20240131_000045_P.ENVIADO.PDF"))).size(), 3000);
}

TEST_F(Envio, FailedSendsShowBothBoxesAndTurnEveryRowRed)
{
    ui::ScopedService<net::ConnectionCheck> sin(std::make_unique<test::SinConexion>());
    inst.documento(kCarpeta + QStringLiteral("000125_20240301_000050_P.PDF"));
    VentanaPrueba v;
    v.marcarNombres({"000045", "000047", "000050"});
    const QString sinRed = QStringLiteral("No se puede enviar el correo. Verificar la conexión a internet si está disponible");
    QStringList esperadas;
    // Each failed document brings two boxes, first the cause and then the addressee. Customer 125
    // has two documents ticked, so its address appears twice: a failure neither ends the run nor
    // skips later documents for the same customer.
    for (const char *d : {"cliente@correo.es", "oeste@correo.es", "oeste@correo.es"}) {
        test::messageBoxes().expect(sinRed);
        test::messageBoxes().expect(QStringLiteral("El programa no pudo procesar el mensaje para ") + QString::fromUtf8(d)
                                    + QStringLiteral("\nEl mensaje no será enviado"));
    }
    MandarCorreos(v);
    const auto &cajas = test::messageBoxes().shown();
    ASSERT_EQ(cajas.size(), 6u);
    for (size_t i = 0; i < cajas.size(); ++i) {
        // Even positions hold the cause, titled with its error number, which is 0 for a missing
        // connection; odd positions hold the notice about the addressee.
        EXPECT_EQ(cajas[i].title, i % 2 ? QStringLiteral("Aviso") : QStringLiteral("0"));
        EXPECT_EQ(cajas[i].icon, ui::vbCritical);
    }
    EXPECT_EQ(v.rojas(), (QStringList{"00123 NORTE", "00125 OESTE", "00125 OESTE"}));
    EXPECT_TRUE(v.informes.empty());
    EXPECT_TRUE(resultados().isEmpty());
    EXPECT_EQ(nombres().filter(QStringLiteral("ENVIADO")), QStringList());
}

TEST_F(Envio, ARefusedLoginIsToldWithItsNumber)
{
    // The settings were already loaded in SetUp, so the wrong password is put in the copy that the
    // run uses; the stored one stays correct.
    Valores.Correo.CorreoPassword = QStringLiteral("otra");
    VentanaPrueba v;
    v.marcarNombres({"000047"});
    test::messageBoxes().expect(QStringLiteral("Posible error : Nombre de usuario o password incorrecto"));
    test::messageBoxes().expect(QStringLiteral("El programa no pudo procesar el mensaje para oeste@correo.es\nEl mensaje no será enviado"));
    MandarCorreos(v);
    EXPECT_EQ(test::messageBoxes().shown()[0].title, QStringLiteral("-2147220975"));
    EXPECT_EQ(v.rojas(), QStringList{"00125 OESTE"});
}

TEST_F(Envio, AMissingResultTableEndsTheRunWithItsError)
{
    db::Database::open(RutaBaseTemporal()).execute(QStringLiteral("DROP TABLE INFORMETMP2008"));
    VentanaPrueba v;
    v.marcarNombres({"000045"});
    // The reply is given without naming a text, because the message includes the database's own
    // wording; below, only its leading error number is compared.
    test::messageBoxes().answer(ui::vbOK);
    MandarCorreos(v);
    ASSERT_EQ(test::messageBoxes().shown().size(), 1u);
    EXPECT_EQ(test::messageBoxes().shown()[0].title, QStringLiteral("Aviso"));
    EXPECT_TRUE(test::messageBoxes().shown()[0].text.startsWith(QStringLiteral("1 "))) << test::messageBoxes().shown()[0].text.toStdString();
    // The table is needed before the first message goes, so a missing one ends the run with
    // nothing sent.
    EXPECT_TRUE(smtp.mensajes().empty());
    EXPECT_FALSE(v.progresoVisible);
}

} // namespace
