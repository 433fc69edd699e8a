#pragma once
// The small office the manual's pictures show: a program folder of its own (a temporary
// folder named by ZVK_PROGRAM_DIR for this process), with the suite's templates, its settings
// and a new database holding a few clients, fees, delivery notes, payments on account, unit
// counts, obligations and a case file. Today is fixed: 30/06/2026, working year 2026.
//
//   Demostracion demo(carpetaDeLaSuite);
//   if (!demo.Preparar()) fail(demo.Fallo());
//   ... the main window starts on it; then demo.Facturar(mes, fecha) makes invoices ...
#include <QDate>
#include <QString>
#include <QTemporaryDir>

class Demostracion {
public:
    explicit Demostracion(QString carpetaSuite);
    ~Demostracion();

    bool Preparar();
    QString Fallo() const { return fallo_; }

    QString Carpeta() const { return carpeta_.path(); }
    QString Fichero(const QString &nombre) const { return carpeta_.filePath(nombre); }

    static QDate Hoy() { return QDate(2026, 6, 30); }
    static QString Usuario() { return QStringLiteral("Administrador"); }
    static QString Clave() { return QStringLiteral("demo26"); }

    // A printed billing run of the fees due in `mes` and every pending delivery note up to
    // `fecha`, dated `fecha`, with its PDF archive: what "Facturación" does. Runs on the
    // database the main window has open.
    bool Facturar(int mes, QDate fecha);
    // After the months billed: this month's unit counts, a payment on account, and the first
    // quarter collected.
    void DespuesDeFacturar();

private:
    bool copiarPlantillas();
    bool escribirAjustes();
    bool llenarBaseDatos();

    QString suite_;
    QTemporaryDir carpeta_;
    QString fallo_;
};
