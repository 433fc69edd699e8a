#pragma once
// The files a billing run writes before its commit (the PDF copies of printed invoices, the
// electronic invoices): each is written in its final folder under its final name followed by
// the run's own mark and ".TMP", so that runs of several workstations at once never write
// over each other's. Once the run has its write lock and its checks have passed, each is
// renamed to its final name + ".TMP" (the form the saved run's record of what it owes knows,
// ficherospendientes.h), and put in place after the commit. A run that does not commit leaves
// none of them: what was not let go (Soltar) is deleted when the list goes; what a killed run
// left is deleted by a later run (BorrarTemporalesDeProceso).
//
//   FicherosProceso ficheros(carpetaDatos);
//   writePdf(doc, ficheros.Temporal(carpeta + "/Fac000042.PDF"));
//   ... the write lock taken, the checks passed ...
//   ficheros.Preparar();   // "Fac000042.PDF.TMP"
//   ... commit ...
//   ficheros.Soltar();     // the saved run's record of what it owes puts them in place
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace billing {

class FicherosProceso {
public:
    // The run's mark is held in `carpetaDatos` (the data folder) while the list lives, so that
    // other runs know its files are not a killed run's.
    explicit FicherosProceso(const QString &carpetaDatos);
    ~FicherosProceso();
    FicherosProceso(const FicherosProceso &) = delete;
    FicherosProceso &operator=(const FicherosProceso &) = delete;

    // The run's own temporary name under which `definitivo` is written; the file joins the list.
    QString Temporal(const QString &definitivo);
    // Leaves a file out of the list and deletes what was written of it (a failed export).
    void Olvidar(const QString &definitivo);
    // Renames every file of the list to its final name + ".TMP", replacing a file of that
    // name; throws std::runtime_error with the system's reason when one cannot be renamed.
    void Preparar();
    // Deletes every file of the list.
    void Descartar();
    // Empties the list and leaves its files as they are: the saved run's record of what it
    // owes to the disk now puts them in place (ficherospendientes.h).
    void Soltar() { definitivos_.clear(); }

    std::size_t size() const { return definitivos_.size(); }

private:
    QString actual(const QString &definitivo) const;

    struct Marca;
    std::unique_ptr<Marca> marca_;
    std::vector<QString> definitivos_;
    bool preparados_ = false;
};

// `temporal` renamed to `definitivo`, replacing a file of that name in one step; "" on
// success, otherwise the system's reason.
QString Renombrar(const QString &temporal, const QString &definitivo);

// Deletes the files of `carpeta` that a killed run left behind, to be called with the write
// lock held: those whose name is the name of an invoice file of the run (copy, electronic
// invoice, e-mail file, image) followed by ".TMP", but for the full paths in `debidos`, which
// a saved run still has to put in place; and those followed by a run's mark and ".TMP" whose
// run no longer lives (its mark in `carpetaDatos` is held by no one).
void BorrarTemporalesDeProceso(const QString &carpeta, const QStringList &debidos = {},
                               const QString &carpetaDatos = {});
// Deletes the marks of killed runs from the data folder.
void BorrarMarcasMuertas(const QString &carpetaDatos);

} // namespace billing
