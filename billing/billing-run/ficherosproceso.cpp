#include "billing/billing-run/ficherosproceso.h"

#include "billing/billing-run/nombresfactura.h"
#include "platform/fs/systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>

namespace billing {

FicherosProceso::~FicherosProceso() { Descartar(); }

QString FicherosProceso::Temporal(const QString &definitivo)
{
    definitivos_.push_back(definitivo);
    return definitivo + kSufijoTemporal;
}

void FicherosProceso::Olvidar(const QString &definitivo)
{
    std::erase(definitivos_, definitivo);
    QFile::remove(definitivo + kSufijoTemporal);
}

void FicherosProceso::Descartar()
{
    for (const QString &definitivo : definitivos_)
        QFile::remove(definitivo + kSufijoTemporal);
    definitivos_.clear();
}

QString Renombrar(const QString &temporal, const QString &definitivo)
{
    if (std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(definitivo).constData()) == 0)
        return {};
    return fs::systemErrorText(errno);
}

void BorrarTemporalesDeProceso(const QString &carpeta, const QStringList &debidos)
{
    const QDir dir(carpeta);
    QStringList guardados;
    for (const QString &d : debidos)
        guardados << QFileInfo(d).absoluteFilePath();
    for (const QString &nombre : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (!nombre.endsWith(kSufijoTemporal, Qt::CaseInsensitive)
            || guardados.contains(QFileInfo(dir.absoluteFilePath(nombre)).absoluteFilePath()))
            continue;
        const QString definitivo = nombre.chopped(kSufijoTemporal.size());
        static const QRegularExpression copia(QStringLiteral("^Fac\\d{6,}\\.PDF$"));
        static const QRegularExpression eFactura(QStringLiteral("^\\d{8,}\\.xml$"));
        if (copia.match(definitivo).hasMatch() || eFactura.match(definitivo).hasMatch()
            || LeerNombreFacturaEmail(definitivo) || LeerNombreImagenFactura(definitivo))
            QFile::remove(dir.filePath(nombre));
    }
}

} // namespace billing
