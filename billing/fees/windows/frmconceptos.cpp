/*
 * Builds the concept window on the VentanaRegistros frame, which runs the list and the detail and
 * calls back into the functions stored here in GanchosRegistros. They share version_: emptying or
 * loading the detail sets it, and saving passes it to CatalogoConceptos::Grabar, which can then
 * answer that the row has changed. Iniciar takes the functions before the boxes are connected and
 * the list is first filled.
 */
#include "billing/fees/windows/frmconceptos.h"

#include "billing/data/ejecucionventana.h"
#include "billing/fees/catalogoconceptos.h"
#include "billing/shell/version.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/widgets/controladorregistros.h"
#include "billing/widgets/disposicionregistros.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/panelacciones.h"
#include "billing/widgets/piccabeza.h"
#include "platform/db/error.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QLabel>
#include <QLineEdit>

namespace billing {

namespace {

const QString kYaExiste = QStringLiteral("El concepto introducido ya existe.");
const QColor kRojo(255, 0, 0);
// Detail fields: left edge, top, and the width taken off the tab's width.
constexpr int kIzquierdaCampo = 1440, kMargenCampo = 1800;
// One top per box, 420 apart; with a height of 315 that leaves 105 between boxes.
constexpr int kTops[] = {600, 1020, 1440};

// Six digits make codes sort as text in the order of their numbers: "000009" comes before
// "000010", while "9" would come after "10".
QString codigoSeisCifras(qint32 codigo) { return text::formatInteger(codigo, u"000000"); }

} // namespace

frmConceptos::frmConceptos(QWidget *parent)
    : VentanaRegistros({MarcoRegistros::Conceptos, QStringLiteral("Conceptos"),
                        QStringLiteral("Mantenimiento de conceptos"), QStringLiteral("  Lista    "),
                        QStringLiteral("  Detalle    ")},
                       parent)
{
    setObjectName(kFrmConceptos);
    setWindowTitle(QStringLiteral("Conceptos "));
    PicCabeza1->setObjectName(QStringLiteral("PicCabeza"));
    PicCabeza1->logo->setPixmap(LogoZvk(48));
    lbl_info = PanelXP2->lblregistros;
    ListView1->addColumn(QStringLiteral("Código"), 1000);
    ListView1->addColumn(QStringLiteral("Concepto"), 4000);
    ListView1->addColumn(QStringLiteral("Texto corto"), 2000);

    QWidget *detalle = PaginaDetalle();
    const char *titulos[] = {" Código", "Texto", "Texto corto"};
    // Index i ties together title, top, label and box. The functions below rely on that order: 0
    // is the code, 1 the text, 2 the short text.
    for (int i = 0; i < 3; ++i) {
        lbltxt[size_t(i)] = new QLabel(QString::fromUtf8(titulos[i]), detalle);
        lbltxt[size_t(i)]->setObjectName(QStringLiteral("lbltxt%1").arg(i));
        ui::placeInTwips(lbltxt[size_t(i)], 120, kTops[i], kIzquierdaCampo - 180, 285);
        txt[size_t(i)] = new QLineEdit(detalle);
        txt[size_t(i)]->setObjectName(QStringLiteral("txt%1").arg(i));
        ui::placeInTwips(txt[size_t(i)], kIzquierdaCampo, kTops[i], 6000, 315);
    }
    // The box accepts up to 255 characters; the shorter length in the text below is advice and is
    // not checked here.
    txt[2]->setMaxLength(255);
    Label4 = new QLabel(
        QStringLiteral("Si en el lanzamiento de remesas bancarias va a optar por la opción de que su banco imprima en "
                       "el recibo el detalle del cargo indique para su mejor identificación un texto corto. Tenga en "
                       "cuenta que, por limitaciones de la Norma bancaria,  el tamaño deberá tener un máximo de 30 o "
                       "35 carácteres"),
        detalle);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui::placeInTwips(Label4, kIzquierdaCampo, 1860, 6000, 1000);

    GanchosRegistros g;
    g.registros = [] {
        std::vector<FilaRegistro> filas;
        for (const ConceptoEnLista &c : CatalogoConceptos::Lista()) {
            const QString codigo = codigoSeisCifras(c.codigo);
            // The key is the number, not the six-digit text, because the functions below read it
            // with toInt(). A concept whose usado is false gets the red colour.
            filas.push_back({codigo, {c.texto}, QVariant::fromValue(c.codigo), {text::upper(c.texto), codigo},
                             c.usado ? QColor() : kRojo});
        }
        return filas;
    };
    g.eliminar = [](const QVariant &clave) { CatalogoConceptos::Eliminar(clave.toInt()); };
    // front() needs at least one key, and only the first is looked up.
    g.preguntaEliminar = [](const std::vector<QVariant> &claves) -> std::optional<PreguntaEliminar> {
        // A concept deleted meanwhile (from another window) asks nothing.
        if (!CatalogoConceptos::Leer(claves.front().toInt()))
            return std::nullopt;
        return PreguntaEliminar{QStringLiteral("Va a eliminar el concepto seleccionado "),
                                QStringLiteral("Borrar concepto ")};
    };
    g.vaciarDetalle = [this] {
        version_ = CatalogoConceptos::Nuevo();
        for (QLineEdit *t : txt)
            t->clear();
        // The next code is only a proposal in an editable box; Grabar receives whatever stands
        // there when saving.
        txt[0]->setText(QString::number(CatalogoConceptos::SiguienteCodigo()));
    };
    g.llenarDetalle = [this](const QVariant &clave) {
        // Key 0 stands for no record: the boxes and version_ stay as they are.
        if (clave.toInt() == 0)
            return;
        // Taken before the row is read, so that a change falling between the two shows up as
        // Cambiado when saving instead of being overwritten unseen.
        version_ = CatalogoConceptos::Version(clave.toInt());
        const auto concepto = CatalogoConceptos::Leer(clave.toInt());
        // A concept deleted meanwhile leaves all three boxes empty.
        txt[0]->setText(concepto ? QString::number(concepto->codigo) : QString());
        txt[1]->setText(concepto ? concepto->texto : QString());
        txt[2]->setText(concepto ? concepto->textoCorto : QString());
        // Has to follow the three setText calls, since each can emit textChanged and so count as a
        // change.
        Controlador().HabilitarGrabar(false); // loading is not an edit
    };
    // llenar is a copy of the loading function: g is moved away at Iniciar, and inside this
    // function the name g means the result of the save.
    g.guardarDetalle = [this, llenar = g.llenarDetalle](bool nuevo, const QVariant &clave) -> std::optional<QVariant> {
        // Drops the version of a row loaded earlier, so that a new concept is stored as a new row
        // and not over that one.
        if (nuevo)
            version_ = CatalogoConceptos::Nuevo();
        CatalogoConceptos::Grabacion g{CatalogoConceptos::Resultado::Rechazado};
        // A failing database is shown as such (nothing was stored); only a refused code "already exists".
        if (!EjecutarEnVentana(this, [&] {
                g = CatalogoConceptos::Grabar(txt[0]->text(), txt[1]->text(), txt[2]->text(), version_);
            }))
            return std::nullopt;
        switch (g.resultado) {
        // The key goes back in the same type, qint32, that the list rows carry.
        case CatalogoConceptos::Resultado::Grabado: return QVariant::fromValue(qint32(g.codigo));
        case CatalogoConceptos::Resultado::Rechazado:
            ui::MsgBox(kYaExiste, ui::vbInformation, QStringLiteral("Aviso"), this);
            break;
        case CatalogoConceptos::Resultado::Cambiado:
            // Reading the row again replaces what was typed and renews version_. Whatever the
            // answer, this save counts as not done and nullopt is returned.
            if (PreguntarReleerRegistro(this))
                llenar(clave);
            break;
        }
        return std::nullopt;
    };
    // The text box comes first rather than the code, which a new record already has filled in.
    g.primerCampo = [this] { return txt[1]; };

    Iniciar(std::move(g), DisposicionRegistros::AnchoMenos({txt[0], txt[1], txt[2], Label4}, kMargenCampo));
    // From here on a text set by code reaches CampoCambiado just as a typed one does, which is why
    // llenarDetalle turns saving off at its end.
    for (QLineEdit *t : txt)
        connect(t, &QLineEdit::textChanged, &Controlador(), &ControladorRegistros::CampoCambiado);
    LlenarLista();
}

void frmConceptos::LlenarLista() { Controlador().LlenarLista(); }

void frmConceptos::GrabarCambios() { Controlador().GuardarRegistro(); }

} // namespace billing
