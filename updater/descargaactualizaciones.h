#pragma once
// The module download: every checked row of the module list that is not obsolete is
// fetched compressed ("ZLB" + module) into the program folder, over HTTP or, when the
// version list came that way, over FTP; unpacked beside the installed module; installed
// only when it is whole and its length and digest are the list's, by an atomic rename
// over the installed file of that name (case ignored, its spelling kept); and the
// compressed copy is deleted. Also the single-file transfers the search uses, the progress
// display and the details of the selected row.
#include "updater/estadoactualizacion.h"
#include "updater/servicioactualizacion.h"

namespace updater {

class DescargaActualizaciones {
public:
    DescargaActualizaciones(ServicioActualizacion &servicio, EstadoActualizacion &estado);

    // Downloads and installs the marked modules; the interactive end names the modules
    // that could not be installed.
    void DescargaDeActualizaciones();

    // One file over HTTP (port 8082, the update server's credentials) into
    // `rutaDestino` + `fichero` (the folder ends in "/"): "versiones.md5" and
    // "versiones.md6" from <product>/, anything else from <product>/ZLIB/. True when the
    // answer was whole and the file could be written.
    bool DescargarFichero(const QString &fichero, const QString &rutaDestino);
    // The same over FTP, in lower case, through the kept session.
    bool DescargarFicheroFTP(const QString &fichero, const QString &rutaDestino);

    // The transfer's report after each block: speed and bar (HTTP), or "Servidor FTP".
    void Progreso(qint64 tamano, qint64 recibidos, qint64 velocidad);
    // The selected row's module, date and size in the detail labels.
    void InformaAlDetalle();
    // "Eliminar registros".
    void EliminacionDeFicherosChequeados();

private:
    bool instalar(const FilaModulo &fila, QString *motivo);
    void finConFallo();

    ServicioActualizacion &servicio_;
    VentanaPrincipal &ventana_;
    EstadoActualizacion &estado_;
};

} // namespace updater
