/*
 * Stands in for the document window with a plain vector of rows, so that actions written against
 * VentanaDocumentos can run without widgets. refrescar fills lista from LeerDocumentos, a test
 * ticks rows with marcarNombres, and the action then works through the overridden methods, which
 * number rows from 1. What the action would have shown on screen is kept in fields that the test
 * reads afterwards.
 */
#pragma once
// The main window's list without a window: rows filled from the real folder through the
// list filler, with their check marks, icons, tags and colours, and what the actions asked of
// the window (labels, progress, reports).
#include "common/peticioninforme.h"
#include "mailer/filadocumento.h"
#include "mailer/ventanadocumentos.h"

#include <QStringList>
#include <vector>

class VentanaPrueba : public mailer::VentanaDocumentos {
public:
    struct Fila {
        mailer::FilaDocumento documento;
        bool marcada = false;
        bool roja = false;
    };
    // The constructor already reads with this filter. To start with another one, pass false,
    // change filtro and call refrescar.
    mailer::FiltroDocumentos filtro{2024, 13, {}, QStringLiteral("FACTURAS")};
    std::vector<Fila> lista;
    int seleccionada = 0;
    QString seleccionados;
    bool progresoVisible = false;
    int progreso = 0, maximo = 0;
    std::vector<PeticionInforme> informes;
    int refrescos = 0;

    explicit VentanaPrueba(bool llenar = true)
    {
        if (llenar)
            refrescar();
    }
    void refrescar() override
    {
        lista.clear();
        // Only the document is given, so marcada and roja start as false: a refill drops ticks and
        // red marks.
        for (const mailer::FilaDocumento &f : mailer::LeerDocumentos(filtro))
            lista.push_back({f});
        seleccionada = lista.empty() ? 0 : 1;
        ++refrescos;
    }
    // Checks the rows whose file names contain `parte`.
    void marcarNombres(std::initializer_list<const char *> partes)
    {
        // The whole path is searched, with case respected, and existing ticks are kept, so calls
        // add up.
        for (Fila &f : lista)
            for (const char *p : partes)
                if (f.documento.ruta.contains(QString::fromUtf8(p)))
                    f.marcada = true;
    }
    QStringList rojas() const
    {
        QStringList r;
        for (const Fila &f : lista)
            if (f.roja)
                r << f.documento.destinatario;
        return r;
    }

    QWidget *ventana() override { return nullptr; }
    int filas() const override { return int(lista.size()); }
    // Row i is element i - 1. The index is not checked, so i must lie between 1 and filas().
    bool marcada(int i) const override { return lista[size_t(i - 1)].marcada; }
    void marcar(int i, bool m) override { lista[size_t(i - 1)].marcada = m; }
    QString texto(int i) const override { return lista[size_t(i - 1)].documento.destinatario; }
    QString email(int i) const override { return lista[size_t(i - 1)].documento.email; }
    int icono(int i) const override { return lista[size_t(i - 1)].documento.icono; }
    void setIcono(int i, int n) override { lista[size_t(i - 1)].documento.icono = n; }
    QString ruta(int i) const override { return lista[size_t(i - 1)].documento.ruta; }
    void setRuta(int i, const QString &r) override { lista[size_t(i - 1)].documento.ruta = r; }
    void marcarError(int i) override { lista[size_t(i - 1)].roja = true; }
    int filaSeleccionada() const override { return seleccionada; }
    void setTextoSeleccionados(const QString &t) override { seleccionados = t; }
    void mostrarProgreso(bool v) override { progresoVisible = v; }
    void setProgreso(int v, int m) override { progreso = v, maximo = m; }
    // What `enviando` heard: (document row, bytes sent, whole size).
    struct Envio {
        int fila;
        qint64 enviados, total;
    };
    std::vector<Envio> envios;
    // The row is taken from the last setProgreso call, so progress must be set before a document's
    // bytes are reported.
    void enviando(qint64 enviados, qint64 total) override { envios.push_back({progreso, enviados, total}); }
    // Stores a copy of the global Peticion, so requests made later do not alter those already
    // recorded.
    void mostrarInforme() override { informes.push_back(Peticion); }
};
