/*
 * Downloads files with net::SesionFTP from an FTP server on this machine that serves a temporary
 * folder. The first Descargar logs in and leaves the session open, later ones use it again, and
 * Cerrar or a cancellation ends it. The server's count of logins is what shows whether a session
 * was reused.
 */
#include "platform/net/sesionftp.h"
#include "tests/support/ftpfixture.h"
#include "tests/support/localserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class Ftp : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(raiz_.filePath(QStringLiteral("zvkfacturacion/zlib")));
        escribir(QStringLiteral("zvkfacturacion/versiones.md6"), "ZEVKORA, UPDATE VERSION 6\r\n");
        // Three megabytes arrive in many blocks, which the cancellation test needs to stop
        // halfway.
        grande_ = QByteArray(3 * 1024 * 1024, 'g');
        escribir(QStringLiteral("zvkfacturacion/zlib/zlbgrande.dll"), grande_);
        QString error;
        ASSERT_TRUE(ftp_.start(&error)) << error.toStdString();
        // The port is read after start(), once the server is listening.
        sesion_.setPuerto(ftp_.port());
    }
    void escribir(const QString &nombre, const QByteArray &datos)
    {
        QFile f(raiz_.filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }

    // The order of these members matters: ftp_ takes its folder from raiz_, so raiz_ must come
    // first. Destruction runs the other way, the session before the server and the folder after
    // both.
    QTemporaryDir raiz_;
    test::FtpFixture ftp_{raiz_.path(), QStringLiteral("usuario"), QStringLiteral("clave")};
    net::SesionFTP sesion_;
    QByteArray grande_;
};

TEST_F(Ftp, OneLoginServesSeveralFiles)
{
    QByteArray datos;
    QString error;
    ASSERT_TRUE(sesion_.Descargar(QStringLiteral("127.0.0.1"), QStringLiteral("usuario"), QStringLiteral("clave"),
                                  QStringLiteral("zvkfacturacion/versiones.md6"), &datos, &error))
        << error.toStdString();
    EXPECT_EQ(datos, QByteArray("ZEVKORA, UPDATE VERSION 6\r\n"));
    EXPECT_TRUE(sesion_.Abierta());
    ASSERT_TRUE(sesion_.Descargar(QStringLiteral("127.0.0.1"), QStringLiteral("usuario"), QStringLiteral("clave"),
                                  QStringLiteral("zvkfacturacion/zlib/zlbgrande.dll"), &datos, &error))
        << error.toStdString();
    // datos still held the first file before this call, so equality also shows that the content is
    // replaced and not appended.
    EXPECT_EQ(datos, grande_);
    EXPECT_EQ(ftp_.logins(), 1);

    // Closed, the next file logs in anew.
    sesion_.Cerrar();
    EXPECT_FALSE(sesion_.Abierta());
    ASSERT_TRUE(sesion_.Descargar(QStringLiteral("127.0.0.1"), QStringLiteral("usuario"), QStringLiteral("clave"),
                                  QStringLiteral("zvkfacturacion/versiones.md6"), &datos, &error));
    EXPECT_EQ(ftp_.logins(), 2);
}

TEST_F(Ftp, FailuresAreReported)
{
    QByteArray datos;
    QString error;
    EXPECT_FALSE(sesion_.Descargar(QStringLiteral("127.0.0.1"), QStringLiteral("usuario"), QStringLiteral("mala"),
                                   QStringLiteral("zvkfacturacion/versiones.md6"), &datos, &error));
    EXPECT_FALSE(error.isEmpty());
    // The message may be shown to the user, so it must not carry the rejected password.
    EXPECT_FALSE(error.contains(QStringLiteral("mala")));
    EXPECT_FALSE(sesion_.Descargar(QStringLiteral("127.0.0.1"), QStringLiteral("usuario"), QStringLiteral("clave"),
                                   QStringLiteral("zvkfacturacion/no.md6"), &datos, &error));
    // A host that contains a login is refused, as it would change the address being built.
    EXPECT_FALSE(sesion_.Descargar(QStringLiteral("usuario@127.0.0.1"), QStringLiteral("usuario"),
                                   QStringLiteral("clave"), QStringLiteral("x"), &datos, &error));
    const test::ClosedLoopbackPort sinServidor;
    // A session of its own keeps the port of the fixture's session untouched; a refused connection
    // must not pass for a cancellation.
    net::SesionFTP cerrado;
    cerrado.setPuerto(sinServidor.port());
    EXPECT_FALSE(cerrado.Descargar(QStringLiteral("127.0.0.1"), QStringLiteral("usuario"), QStringLiteral("clave"),
                                   QStringLiteral("x"), &datos, &error));
    EXPECT_FALSE(cerrado.Cancelado());
}

TEST_F(Ftp, ACancelEndsTheTransfer)
{
    bool cancelar = false;
    sesion_.setCancelar([&] { return cancelar; });
    int bloques = 0;
    // This callback runs repeatedly during the transfer. Its third call raises the flag, which the
    // cancel callback then hands to the session, so the stop falls within the big file without
    // depending on time.
    sesion_.setEventos([&] {
        if (++bloques == 3)
            cancelar = true;
    });
    QByteArray datos;
    EXPECT_FALSE(sesion_.Descargar(QStringLiteral("127.0.0.1"), QStringLiteral("usuario"), QStringLiteral("clave"),
                                   QStringLiteral("zvkfacturacion/zlib/zlbgrande.dll"), &datos));
    EXPECT_TRUE(sesion_.Cancelado());
    EXPECT_LT(datos.size(), grande_.size());
    // A cancellation closes the session as well, so it is not kept for a next file.
    EXPECT_FALSE(sesion_.Abierta());
}

} // namespace
