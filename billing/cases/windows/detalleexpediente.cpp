#include "billing/cases/windows/detalleexpediente.h"

#include "billing/data/programvalues.h"
#include "billing/widgets/controladorregistros.h"
#include "control/windows/velnod.h"
#include "platform/text/format.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QFrame>
#include <QLabel>

namespace billing {

namespace {

using velnod::dtChar;
using velnod::dtFecha;
using velnod::dtSingle;

// The case-file fields (in fraLista); field 9 only where the variant has the warning date.
const DefinicionCampo kCampos[] = {
    {0, " Código", dtChar, 15, 0, 120, 300, 2055, 435, 0},
    {1, " Descripción", dtChar, 50, 0, 2280, 300, 9295, 435, 0},
    {2, " Inicio", dtFecha, 6, 0, 120, 840, 1455, 435, 0},
    {3, " Finalización", dtFecha, 6, 0, 2040, 840, 1455, 435, 0},
    {9, " Fecha tope aviso", dtFecha, 6, 0, 3960, 840, 1755, 435, 0},
    {4, " Provisiones de fondos", dtSingle, 9, 2, 120, 1380, 2055, 435, 0},
};

QString fechaCampo(const QDate &d) { return text::formatDate(d, u"ddmmyy"); }

} // namespace

DetalleExpediente::DetalleExpediente(VentanaExpedientes ventana, AnfitrionExpedientes &anfitrion, QWidget *pagina,
                                     const Colocar &colocar)
    : QObject(pagina), variante_(VarianteDe(ventana)), anfitrion_(anfitrion)
{
    fraLista = new QFrame(pagina);
    fraLista->setObjectName(QStringLiteral("fraLista"));
    fraLista->setFrameShape(QFrame::StyledPanel);
    colocar(fraLista, 120, 60, 11895, 2760);
    Label1_15 = ui::titleLabel(QStringLiteral(" Datos del expediente"), fraLista);
    Label1_15->setObjectName(QStringLiteral("Label1_15"));
    colocar(Label1_15, 0, 0, 11895, 255);
    Label12 = new QLabel(fraLista);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    colocar(Label12, 9120, 30, 2655, 195);
    Label12->setVisible(variante_.rotuloExpediente);

    for (const DefinicionCampo &d : kCampos) {
        if (d.indice == 9 && !variante_.fechaTope)
            continue;
        velnod::Velnod *v = CrearCampo(fraLista, "Velnod1Ex", d, colocar);
        Velnod1Ex[size_t(d.indice)] = v;
        const int i = d.indice;
        connect(v, &velnod::Velnod::Change, this, [this] { anfitrion_.Controlador().CampoCambiado(); });
        connect(v, &velnod::Velnod::GotFocus, this, [this, i] { Velnod1Ex_GotFocus(i); });
    }
    // The provision of funds is the sum of the payments on account: shown, never typed.
    Velnod1Ex[4]->setEnabled(false);
}

bool DetalleExpediente::ExpedienteModificado() const { return anfitrion_.Controlador().Grabar(); }

void DetalleExpediente::ponerId(qint32 id)
{
    id_ = id;
    IdExpedienteActual = id;
}

void DetalleExpediente::rotulo(const QString &texto)
{
    if (variante_.rotuloExpediente)
        Label12->setText(texto);
}

void DetalleExpediente::mostrarCampos(bool conCliente)
{
    for (int i : {2, 3, 4})
        Velnod1Ex[size_t(i)]->setVisible(conCliente);
}

void DetalleExpediente::Vaciar()
{
    ponerId(0);
    rotulo(QStringLiteral("Expediente sin determinar"));
    for (velnod::Velnod *v : Velnod1Ex)
        if (v)
            PonerValor(v, QStringLiteral(" "));
    PonerValor(Velnod1Ex[4], QStringLiteral("0"));
    mostrarCampos(anfitrion_.ClienteExpedientes() != 0);
    anfitrion_.Controlador().HabilitarGrabar(false);
}

bool DetalleExpediente::Mostrar(qint32 id)
{
    ponerId(id);
    return ActualizarListaeXPE();
}

bool DetalleExpediente::ActualizarListaeXPE()
{
    const std::optional<Expediente> e = Expedientes::Leer(id_);
    if (!e) {
        ui::MsgBox(QStringLiteral("El registro seleccionado no existe"), ui::vbInformation, QStringLiteral(" Aviso"),
                   anfitrion_.Ventana());
        return false;
    }
    PonerValor(Velnod1Ex[0], e->codigo);
    PonerValor(Velnod1Ex[1], e->descripcion);
    rotulo(QStringLiteral("Expediente ") + Expedientes::Nombre(*e));
    const bool conCliente = anfitrion_.ClienteExpedientes() != 0;
    mostrarCampos(conCliente);
    if (conCliente) {
        PonerValor(Velnod1Ex[2], fechaCampo(e->fechaInicio));
        PonerValor(Velnod1Ex[3], fechaCampo(e->fechaFin));
        if (Velnod1Ex[9])
            PonerValor(Velnod1Ex[9], fechaCampo(e->fechaTope));
    }
    anfitrion_.Controlador().HabilitarGrabar(false);
    return true;
}

CamposExpediente DetalleExpediente::campos() const
{
    const auto fecha = [this](int i) -> CampoFecha {
        const velnod::Velnod *v = Velnod1Ex[size_t(i)];
        return v ? CampoFecha{v->visualText(), v->value().toString()} : CampoFecha{};
    };
    return {Velnod1Ex[0]->value().toString(), Velnod1Ex[1]->value().toString(), fecha(2), fecha(3), fecha(9)};
}

std::optional<Expediente> DetalleExpediente::GrabarExpeExpediente()
{
    const std::optional<Expediente> e =
        Expedientes::Guardar(variante_, id_, anfitrion_.ClienteExpedientes(), campos());
    if (!e)
        return std::nullopt;
    ponerId(qint32(e->id));
    rotulo(QStringLiteral("Expediente ") + Expedientes::Nombre(*e));
    return e;
}

std::optional<QVariant> DetalleExpediente::GrabarExpedienteOTarea()
{
    ControladorRegistros &c = anfitrion_.Controlador();
    if (!GrabarExpeExpediente()) {
        // Deleted meanwhile (another workstation): nothing written, back to a fresh list.
        ui::MsgBox(QStringLiteral("El registro seleccionado no existe"), ui::vbInformation, QStringLiteral(" Aviso"),
                   anfitrion_.Ventana());
        c.Descartar();
        c.LlenarLista();
        return std::nullopt;
    }
    c.HabilitarGrabar(false);
    ActualizarListaeXPE();
    c.LlenarLista();
    return QVariant(id_);
}

void DetalleExpediente::Velnod1Ex_GotFocus(int indice)
{
    velnod::Velnod *v = Velnod1Ex[size_t(indice)];
    switch (variante_.cursorExpediente) {
    case VarianteExpedientes::Cursor::SeleccionarTodo:
        v->setSelStart(0);
        v->setSelLength(short(v->value().toString().size()));
        break;
    }
}

} // namespace billing
