#pragma once
// The files a billing run writes before its commit (the PDF copies of printed invoices, the
// electronic invoices): each is written in its final folder under its final name +
// ".TMP" and put in place only once the run is committed, by a rename that replaces an
// older file of that name at once. A run that does not commit leaves none of them: what was
// not placed or let go (Soltar) is deleted when the list goes.
//
//   FicherosProceso ficheros;
//   writePdf(doc, ficheros.Temporal(carpeta + "/Fac000042.PDF"));
//   ... commit ...
//   ficheros.Soltar();   // the saved run's record of what it owes puts them in place
#include <QString>
#include <QStringList>

#include <vector>

namespace billing {

class FicherosProceso {
public:
    FicherosProceso() = default;
    ~FicherosProceso();
    FicherosProceso(const FicherosProceso &) = delete;
    FicherosProceso &operator=(const FicherosProceso &) = delete;

    // The temporary name under which `definitivo` is written; the file joins the list.
    QString Temporal(const QString &definitivo);
    // Leaves a file out of the list and deletes what was written of it (a failed export).
    void Olvidar(const QString &definitivo);
    // Deletes every file of the list.
    void Descartar();
    // Empties the list and leaves its files as they are: the saved run's record of what it
    // owes to the disk now puts them in place (ficherospendientes.h).
    void Soltar() { definitivos_.clear(); }

    std::size_t size() const { return definitivos_.size(); }

private:
    std::vector<QString> definitivos_;
};

// `temporal` renamed to `definitivo`, replacing a file of that name in one step; "" on
// success, otherwise the system's reason.
QString Renombrar(const QString &temporal, const QString &definitivo);

// Deletes the files of `carpeta` that a killed run left behind: those whose name is the name
// of an invoice file of the run (copy, electronic invoice, e-mail file, image) followed by
// ".TMP", but for the full paths in `debidos`, which a saved run still has to put in place.
void BorrarTemporalesDeProceso(const QString &carpeta, const QStringList &debidos = {});

} // namespace billing
