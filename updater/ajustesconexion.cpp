/*
 * Carries the connection settings between the settings in memory and a copy that can be edited,
 * and tests them against the server. CargarAjustes builds the copy, and GuardarCambios writes it
 * back to memory before it touches the folder, the start-up entry and "UPDATE.INI".
 * ComprobarConexion takes no copy: it works from the settings in memory, so edited values count in
 * the test once they have been saved. Problems are told in message boxes and none of these
 * functions returns a status.
 */
#include "updater/ajustesconexion.h"

#include "common/settingsfile.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/net/jrdownload.h"
#include "platform/net/sesionftp.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/messagebox.h"
#include "updater/cqueryreg.h"
#include "updater/direccionservidor.h"
#include "updater/estadoactualizacion.h"
#include "updater/funciones.h"
#include "updater/servicioactualizacion.h"
#include "updater/updateini.h"
#include "updater/valoresactualizacion.h"

#include <QDir>
#include <QFileInfo>

namespace updater {

QString ProgramaTosvari() { return QDir(fs::programDir()).filePath(QStringLiteral("tosvari")); }

// The trimming and the capitals apply to the returned copy; the settings in memory stay as they
// are until GuardarCambios stores the copy.
AjustesConexion CargarAjustes()
{
    AjustesConexion a;
    a.servidor = text::trim(ServidorURL);
    a.certificado = CertificadoServidor;
    a.usuario = text::upper(text::trim(UsuarioActualizacion));
    a.password = text::trim(PasswordActualizacion);
    // The folder keeps its spelling: on this system capitals name another folder.
    a.ruta = text::trim(RutaDescarga);
    if (a.ruta.isEmpty())
        a.ruta = fs::fromWindowsPath(ObtenerRutaFicheros() + QStringLiteral("\\PROGRAMA\\"));
    a.soloDesactualizados = SoloDesactualizados;
    // Unlike the other fields this one is read from the file at each call. A missing key gives "0"
    // and so false; a value such as "1" gives true.
    a.residente =
        text::val(LeerIni(ArchivoUpdateIni(), QStringLiteral("SERVIDOR"), QStringLiteral("RESIDENTE"), QStringLiteral("0")))
        != 0;
    return a;
}

void GuardarCambios(const AjustesConexion &a)
{
    ServidorURL = a.servidor;
    CertificadoServidor = fs::fromWindowsPath(text::trim(a.certificado));
    UsuarioActualizacion = a.usuario;
    PasswordActualizacion = a.password;
    // A folder such as "/srv/mod" is kept as "/srv/mod/", because file names are appended to it.
    // An empty folder stays empty: adding the slash would turn it into the root.
    RutaDescarga = fs::fromWindowsPath(a.ruta);
    if (!RutaDescarga.isEmpty() && !RutaDescarga.endsWith(QLatin1Char('/')))
        RutaDescarga += QLatin1Char('/');
    SoloDesactualizados = a.soloDesactualizados;

    if (!RutaDescarga.isEmpty()) {
        PunteroEspera();
        // A relative folder is not created, since it would land wherever the process happens to be
        // running. The pointer goes back to normal before the message, so the box does not open
        // under a busy pointer.
        const bool localizable = QDir::isAbsolutePath(RutaDescarga);
        if (localizable && !QFileInfo(RutaDescarga).isDir())
            CrearRutaCompleta(RutaDescarga);
        PunteroNormal();
        if (!localizable)
            ui::MsgBox(QStringLiteral("La ruta indicada no se puede localizar, puede continuar, pero el programa puede no "
                                      "funcionar correctamente"),
                       ui::vbCritical, QStringLiteral("Aviso"));
    }

    const cQueryReg registro;
    // The start-up entry is touched when its presence and RESIDENTE disagree. If both say yes or
    // both say no, whatever is there stays.
    const bool existe = !registro.GetRegString(kClaveInicio, kValorInicio).isEmpty();
    if (existe && !a.residente) {
        registro.DeleteKey(kClaveInicio, kValorInicio);
    } else if (!existe && a.residente) {
        // With the program in "/opt/zvk" and the product "OTRO" the command is "/opt/zvk/tosvari"
        // in quotes followed by OTRO|LIVE. The quotes hold a folder name with blanks together as
        // one argument.
        const QString orden = QLatin1Char('"') + ProgramaTosvari() + QStringLiteral("\" ") + CodigoProducto
            + QStringLiteral("|LIVE");
        if (registro.SetReg(kClaveInicio, kValorInicio, orden, 1, true) != 0)
            ui::MsgBox(QStringLiteral("No se puede definir la aplicación como autoarranque en el inicio"), ui::vbCritical,
                       QStringLiteral("Aviso"));
    }

    // This step comes last, so a failure here does not undo the settings in memory or the start-up
    // entry.
    QString motivo;
    if (!GrabarConfiguracion(a.residente, &motivo))
        ui::MsgBox(QStringLiteral("No se ha podido guardar la contraseña: ") + motivo, ui::vbCritical, QStringLiteral("Aviso"));
}

void ComprobarConexion(long puertoFtp)
{
    const auto correcta = [] { ui::MsgBox(QStringLiteral("Conexión correcta"), ui::vbInformation, QStringLiteral("Aviso")); };
    const auto incorrecta = [] {
        ui::MsgBox(QStringLiteral("El usuario, la contraseña o la dirección IP del servidor no son válidos\r\n"
                                  "Compruebe que los datos coinciden con los facilitados."),
                   ui::vbCritical, QStringLiteral("Aviso"));
    };
    PunteroEspera();
    const DireccionServidor servidor = LeerDireccion(ServidorURL);
    // A secure server is tested by this branch alone: it returns at its end, and a failure does
    // not lead to an FTP attempt.
    if (servidor.Segura()) {
        net::jrDownload d;
        d.setServidor(servidor.host);
        d.setPuerto(servidor.PuertoO(EstadoActualizacion::kPuertoHttp));
        d.setSeguro(true);
        d.setCertificado(CertificadoServidor);
        d.setURL(CodigoProducto + QStringLiteral("/versiones.md6"));
        d.setUsuario(UsuarioActualizacion);
        d.setPassword(PasswordActualizacion);
        d.Descargar();
        PunteroNormal();
        // The certificate reason is looked at before the general message, so that a refused
        // certificate is not blamed on the user name or the password.
        if (!d.HuboError())
            correcta();
        else if (!d.MotivoCertificado().isEmpty())
            ui::MsgBox(QStringLiteral("No se ha podido comprobar la identidad del servidor de actualizaciones: ")
                           + d.MotivoCertificado() + QStringLiteral(".\r\n")
                           + QStringLiteral("Si el servidor usa un certificado propio, elija el archivo del certificado y "
                                            "pulse \"Aceptar\" antes de comprobar la conexión."),
                       ui::vbCritical, QStringLiteral("Aviso"));
        else
            incorrecta();
        return;
    }
    // Without a fall-back address no login is tried and `conectada` stays false, which gives the
    // same message as a refused login.
    const std::optional<DireccionServidor> ftpDireccion = DireccionRespaldoFTP(ServidorURL, ServidorFTP);
    bool conectada = false;
    if (ftpDireccion) {
        net::SesionFTP ftp;
        ftp.setPuerto(ftpDireccion->PuertoO(puertoFtp));
        ftp.setTlsObligatorio(ftpDireccion->Segura());
        ftp.setCertificado(CertificadoServidor);
        conectada = ftp.Conectar(ftpDireccion->host, UsuarioActualizacion, PasswordActualizacion);
        ftp.Cerrar();
    }
    PunteroNormal();
    if (conectada)
        correcta();
    else
        incorrecta();
}

} // namespace updater
