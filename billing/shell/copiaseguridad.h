#pragma once
// Backup copies of the billing data: a folder "VUVODA_<ddmmyyyy>_<hhmmss>" in a folder the
// user chooses, holding one compressed copy ("<name>.LBF", one zlib stream) of each report
// template "9F*.RPT", settings file "*.INI" and database "*.MDB" of the program folder, of
// the main database and of every file of the invoice archive beside it (the folders
// "Facturas<yyyy>", "E-Facturas<yyyy>" and "FacturasPorEmail"), and three catalogues
// ("<base>.lbk" for the program folder, "<base>MDB.lbk" for the main database,
// "<base>FACTURAS.lbk" for the archive): the source folder on the first line, then one
// copied name a line, CR LF ended. An archive name keeps its folders below the database's
// folder ("Facturas2026/Fac000001.PDF"), and so does its copy in the backup folder
// ("Facturas2026/Fac000001.PDF.LBF"): every catalogue is restored alike. Databases are
// copied consistently while open (a snapshot of what is committed), then compressed.
#include <QString>
#include <QStringList>

class QWidget;

namespace billing {

// What a window shows while a backup runs.
class ProgresoCopia {
public:
    virtual ~ProgresoCopia() = default;
    // A group of `ficheros` files starts.
    virtual void grupoIniciado(int ficheros) = 0;
    // The file about to be written, as the full path of its compressed copy.
    virtual void ficheroIniciado(const QString &destino) = 0;
    // The group's last file is written.
    virtual void grupoTerminado() = 0;
};

class CopiaSeguridad {
public:
    explicit CopiaSeguridad(QWidget *ventana = nullptr, ProgresoCopia *progreso = nullptr);

    // The whole backup: asks for the destination ("" on cancel: nothing happens), creates the
    // backup folder, copies the four groups (the main database closed around the last one
    // and always opened again on RutaBaseDatos) and the invoice archive of the database's
    // folder, adds the recovery tool when the program folder holds it and ends with a
    // message that names the folder, counts the archive's files and says where the restore
    // is explained; it says so when the main database was not copied (its source folder not
    // chosen, or no file there). A failure stops the copy and is reported. Returns the
    // backup folder (with its trailing separator) of a complete backup, "" otherwise.
    QString Iniciar();

    // Catalogues and compresses the files of `origen` that match `patron` (all of them when
    // it is empty) into `carpetaCopia`, listing them in the catalogue `<carpetaCopia><
    // catalogo>.lbk`. An empty `origen` is asked for; when that is cancelled too, the user is
    // told and the group is skipped (-1). `origen` gets its trailing separator. Names that
    // hold ".EXE", hidden files and the key folder of the service passwords are left out.
    // Returns the number of files copied. Throws std::runtime_error when a file cannot be
    // read or written.
    int CopiarFicheros(const QString &patron, const QString &catalogo, const QString &carpetaCopia,
                       QString &origen);

    // Catalogues and compresses the invoice archive of `carpetaDatos` (every ordinary file
    // under its folders "Facturas<yyyy>", "E-Facturas<yyyy>" and "FacturasPorEmail", found
    // without regard to case) into `carpetaCopia`, listing them in `<carpetaCopia><
    // catalogo>.lbk`. Returns the number of files copied. Throws std::runtime_error when a
    // file cannot be read or written.
    int CopiarArchivoFacturas(const QString &carpetaDatos, const QString &catalogo, const QString &carpetaCopia);

private:
    void copiarGrupos(const QString &carpetaCopia, const QString &base);
    void comprimirGrupo(const QString &origen, const QStringList &nombres, const QString &carpetaCopia);
    QWidget *ventana_;
    ProgresoCopia *progreso_;
    bool sinBaseDatos_ = false; // the main database's group was skipped or found no file
    int archivados_ = -1;       // files of the invoice archive copied; -1: its folder unknown
    QString carpetaDatos_;      // where the archive was looked for
};

} // namespace billing
