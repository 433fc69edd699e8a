#include "billing/fees/windows/modelounidades.h"

#include "billing/fees/unidadesfacturacion.h"
#include "billing/widgets/codepickers.h"
#include "platform/ui/messagebox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace billing {

namespace {

struct DefinicionCaja {
    const char *caption;
    int limite; // characters typed; 0: none
    int ancho;  // twips
};
const DefinicionCaja kCajas[] = {
    {" Clave", 6, 1200}, {"Periodo", 0, 4000}, {"Cod. Enlace", 35, 4000}, {"Unidades", 0, 4000}};
constexpr int kSeparacion = 420, kAlto = 285;

} // namespace

ModeloUnidades::ModeloUnidades(Configuracion configuracion, QWidget *detalle, const Colocar &colocar)
    : config_(std::move(configuracion))
{
    for (int i = 0; i < 4; ++i) {
        const DefinicionCaja &d = kCajas[i];
        const int arriba = config_.arribaCampo + i * kSeparacion;
        auto *l = new QLabel(QString::fromUtf8(d.caption), detalle);
        l->setObjectName(QStringLiteral("lblUnidades_%1").arg(i));
        colocar(l, 120, arriba, config_.izquierdaCampo - 180, kAlto);
        auto *t = new QLineEdit(detalle);
        t->setObjectName(QStringLiteral("txtUnidades_%1").arg(i));
        colocar(t, config_.izquierdaCampo, arriba, d.ancho, kAlto);
        if (d.limite > 0) {
            t->setMaxLength(d.limite);
            limites_[i] = d.limite;
            QObject::connect(t, &QLineEdit::textEdited, t, [t, limite = d.limite](const QString &texto) {
                t->setMaxLength(std::max(limite, int(texto.size())));
            });
        }
        QObject::connect(t, &QLineEdit::textChanged, t, [this] {
            if (controlador_)
                controlador_->CampoCambiado();
        });
        lblUnidades[size_t(i)] = l;
        txtUnidades[size_t(i)] = t;
    }
    botonClave = new QPushButton(QStringLiteral("..."), detalle);
    botonClave->setObjectName(QString::fromUtf8(config_.botonClave));
    botonClave->setAutoDefault(false);
    colocar(botonClave, config_.izquierdaCampo + kCajas[kClave].ancho + 60, config_.arribaCampo, 315, kAlto);
    QObject::connect(botonClave, &QPushButton::clicked, botonClave, [this] { SeleccionarClaveUnidad(); });
}

void ModeloUnidades::Enlazar(ControladorRegistros &controlador) { controlador_ = &controlador; }

void ModeloUnidades::poner(int indice, const QString &texto)
{
    QLineEdit *t = txtUnidades[size_t(indice)];
    if (const auto l = limites_.find(indice); l != limites_.end())
        t->setMaxLength(std::max(l->second, int(texto.size())));
    t->setText(texto);
}

void ModeloUnidades::aviso(const QString &texto) const
{
    ui::MsgBox(texto, ui::vbInformation, QStringLiteral("Aviso"), txtUnidades[0]->window());
}

void ModeloUnidades::vaciar()
{
    version_ = UnidadesFacturacion::Nueva();
    for (int i = 0; i < 4; ++i)
        poner(i, QString());
    poner(kEnlace, config_.enlaceNuevo ? config_.enlaceNuevo() : QString());
    controlador_->HabilitarGrabar(false);
}

void ModeloUnidades::SeleccionarClaveUnidad()
{
    QString clave, descripcion;
    SeleccionarClave(clave, descripcion);
    if (!clave.isEmpty())
        poner(kClave, clave);
}

GanchosRegistros ModeloUnidades::Ganchos()
{
    GanchosRegistros g;
    g.registros = [this] {
        const std::optional<QStringList> codigos =
            config_.codigosCliente ? std::optional(config_.codigosCliente()) : std::nullopt;
        std::vector<FilaRegistro> filas;
        for (const Unidad &u : UnidadesFacturacion::Todas()) {
            FilaRegistro f{u.clave, {u.periodo, u.enlace, UnidadesFacturacion::TextoUnidades(u)},
                           QVariant::fromValue(u.id), UnidadesFacturacion::TextosBusqueda(u), {}};
            f.listar = !codigos || UnidadesFacturacion::DelCliente(u, *codigos);
            filas.push_back(std::move(f));
        }
        return filas;
    };
    g.eliminar = [](const QVariant &clave) { UnidadesFacturacion::Eliminar(clave.toLongLong()); };
    g.preguntaEliminar = [this](const std::vector<QVariant> &claves) -> std::optional<PreguntaEliminar> {
        if (!UnidadesFacturacion::Leer(claves.front().toLongLong())) {
            aviso(QStringLiteral("El detalle de unidades ya no existe (se ha eliminado o facturado)."));
            return std::nullopt;
        }
        return PreguntaEliminar{QStringLiteral("Va a eliminar el detalle de unidades seleccionado\r\n¿Confirma la acción?"),
                                QStringLiteral("Borrar unidad ")};
    };
    g.vaciarDetalle = [this] { vaciar(); };
    g.llenarDetalle = [this](const QVariant &clave) {
        // A row gone meanwhile leaves the boxes as they are; its save says so.
        if (const qint64 id = clave.toLongLong(); id != 0) {
            version_ = UnidadesFacturacion::Version(id);
            if (const std::optional<Unidad> u = UnidadesFacturacion::Leer(id)) {
                poner(kClave, u->clave);
                poner(kPeriodo, u->periodo);
                poner(kEnlace, u->enlace);
                poner(kUnidades, UnidadesFacturacion::TextoUnidades(*u));
            }
        }
        controlador_->HabilitarGrabar(false);
    };
    g.guardarDetalle = [this, llenar = g.llenarDetalle](bool nueva, const QVariant &clave) -> std::optional<QVariant> {
        const DatosUnidad datos{txtUnidades[kClave]->text(), txtUnidades[kPeriodo]->text(),
                                txtUnidades[kEnlace]->text(), txtUnidades[kUnidades]->text()};
        if (nueva)
            version_ = UnidadesFacturacion::Nueva();
        const UnidadesFacturacion::Grabacion r = UnidadesFacturacion::Grabar(datos, version_);
        if (r.resultado == UnidadesFacturacion::Resultado::Cambiada) {
            // Nothing written: the detail keeps what was typed, unless the stored row is read again.
            if (PreguntarReleerRegistro(txtUnidades[0]->window()))
                llenar(clave);
            return std::nullopt;
        }
        if (r.resultado != UnidadesFacturacion::Resultado::Grabada) {
            aviso(UnidadesFacturacion::Motivo(r.resultado));
            if (r.resultado == UnidadesFacturacion::Resultado::NoExiste)
                controlador_->Descartar(); // a fresh list without it
            return std::nullopt;
        }
        return QVariant::fromValue(r.id);
    };
    // A new row starts at its key, a row shown at its period.
    g.primerCampo = [this] { return controlador_->ModoNuevo ? txtUnidades[kClave] : txtUnidades[kPeriodo]; };
    g.grabarHabilitado = config_.grabarHabilitado;
    return g;
}

} // namespace billing
