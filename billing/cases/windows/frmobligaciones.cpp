/*
 * Maintains the catalogue of obligation texts by supplying the record-window frame with hooks over
 * CatalogoObligaciones. Loading a record notes its version beside the text, and storing hands that
 * version back, so that a row changed or deleted in the meantime is noticed and not overwritten.
 * Edits reach the controller through the text field's change signal. The hooks are handed over by
 * Iniciar before the list is filled.
 */
#include "billing/cases/windows/frmobligaciones.h"

#include "billing/cases/catalogoobligaciones.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/widgets/partesregistro.h"
#include "billing/shell/version.h"
#include "billing/widgets/controladorregistros.h"
#include "billing/widgets/disposicionregistros.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/panelacciones.h"
#include "billing/widgets/piccabeza.h"
#include "platform/text/strings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>

namespace billing {

namespace {

// Ends in a space because the id is appended to it: obligation 12 reads "Descripción de la
// obligación 12".
const QString kCaptionDetalle = QStringLiteral("Descripción de la obligación ");
const QString kNoExiste = QStringLiteral("El registro seleccionado no existe");

// Shared by loading and storing, which can both find the row gone.
void noExiste() { ui::MsgBox(kNoExiste, ui::vbInformation, QStringLiteral(" Aviso")); }

} // namespace

FrmObligaciones::FrmObligaciones(QWidget *parent)
    : VentanaRegistros({MarcoRegistros::Obligaciones, QStringLiteral("Obligaciones genéricas"),
                        QStringLiteral("Textos genéricos de obligaciones"), QStringLiteral("  Lista "),
                        QStringLiteral("  Detalle ")},
                       parent)
{
    setObjectName(kFrmObligaciones);
    setWindowTitle(QStringLiteral(" Obligaciones"));
    PicCabeza1->logo->setPixmap(LogoZvk(48));
    ListView1->addColumn(QStringLiteral("Id"), 1000);
    ListView1->addColumn(QStringLiteral("Descripción"), 4000);

    QWidget *detalle = PaginaDetalle();
    gradiente1 = new QLabel(detalle);
    gradiente1->setObjectName(QStringLiteral("gradiente1"));
    gradiente1->setPixmap(FranjaDegradada());
    // Lets the strip stretch when the layout widens the label; otherwise the picture would keep
    // its own size.
    gradiente1->setScaledContents(true);
    ui::placeInTwips(gradiente1, 120, 120, 6000, 420);
    lbldescrip = ui::titleLabel(kCaptionDetalle, detalle);
    lbldescrip->setObjectName(QStringLiteral("lbldescrip"));
    // White, because the caption lies on the gradient strip. It is created after the strip, and Qt
    // stacks later siblings on top.
    QPalette blanco = lbldescrip->palette();
    blanco.setColor(QPalette::WindowText, Qt::white);
    lbldescrip->setPalette(blanco);
    ui::placeInTwips(lbldescrip, 240, 180, 5800, 300);
    txtObligacion = new QLineEdit(detalle);
    txtObligacion->setObjectName(QStringLiteral("txtObligacion"));
    ui::placeInTwips(txtObligacion, 120, 720, 6000, 315);
    lblAyuda = new QLabel(QStringLiteral("Introduzca aquí el texto que describa la tarea a realizar en su "
                                         "relación con los clientes. Esta descripción es la que se "
                                         "imprimirá en los informes de control."),
                          detalle);
    lblAyuda->setObjectName(QStringLiteral("lblAyuda"));
    lblAyuda->setWordWrap(true);
    lblAyuda->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui::placeInTwips(lblAyuda, 120, 1140, 6000, 900);

    GanchosRegistros g;
    g.registros = [] {
        std::vector<FilaRegistro> filas;
        for (const Obligacion &o : CatalogoObligaciones::Todas()) {
            // The code serves twice, as the row's first column and as a text the filter can match.
            const QString codigo = CatalogoObligaciones::Codigo(o.id);
            filas.push_back({codigo, {o.descripcion}, QVariant::fromValue(o.id),
                             {text::upper(text::trim(o.descripcion)), codigo}});
        }
        return filas;
    };
    g.eliminar = [](const QVariant &clave) { CatalogoObligaciones::Eliminar(clave.toLongLong()); };
    g.vaciarDetalle = [this] {
        // Marks the empty detail as a new record, so the version of the one shown before cannot be
        // used for storing.
        version_ = CatalogoObligaciones::Nueva();
        txtObligacion->clear();
        lbldescrip->setText(kCaptionDetalle);
    };
    g.llenarDetalle = [this](const QVariant &clave) {
        // The version is read before the text. If the row changes between the two reads, the older
        // version is the one kept, and storing reports the change; the other way round it would be
        // overwritten unnoticed.
        version_ = CatalogoObligaciones::Version(clave.toLongLong());
        const auto descripcion = CatalogoObligaciones::Descripcion(clave.toLongLong());
        if (!descripcion) {
            noExiste();
            return;
        }
        lbldescrip->setText(kCaptionDetalle + QString::number(clave.toLongLong()));
        // setText emits textChanged, which is connected to CampoCambiado below, so saving has to
        // be disabled after this line and not before.
        txtObligacion->setText(*descripcion);
        Controlador().HabilitarGrabar(false); // loading is not an edit
    };
    // Gives the key of the stored record, or nullopt when nothing was stored. The load hook is
    // captured as a copy because the outer g is moved into Iniciar later; it must therefore be
    // assigned before this line.
    g.guardarDetalle = [this, llenar = g.llenarDetalle](bool nuevo, const QVariant &clave) -> std::optional<QVariant> {
        // A record that is not in the table (the detail opened with no row selected, or the
        // row deleted meanwhile) has no row to edit: refused, nothing stored.
        if (nuevo)
            version_ = CatalogoObligaciones::Nueva();
        // This g is the outcome of the save and hides the hooks of the same name.
        const CatalogoObligaciones::Guardado g = CatalogoObligaciones::Guardar(version_, txtObligacion->text());
        switch (g.estado) {
        case EstadoGrabacion::Grabada:
            // A new record has its id only now, so the caption gets its number here.
            lbldescrip->setText(kCaptionDetalle + QString::number(g.id));
            return QVariant::fromValue(g.id);
        case EstadoGrabacion::Eliminada: noExiste(); break;
        // Someone else stored the row since it was read. Agreeing to read it again replaces the
        // typed text and takes the new version; declining leaves the text in the field. Neither
        // stores anything.
        case EstadoGrabacion::Cambiada:
            if (PreguntarReleerRegistro(this))
                llenar(clave);
            break;
        }
        return std::nullopt;
    };
    g.preguntaGuardar = [](const QVariant &clave) {
        return QStringLiteral("¿No ha guardado los datos de la obligación ") + QString::number(clave.toLongLong())
            + QStringLiteral("\r¿Desea guardar los cambios?");
    };
    g.primerCampo = [this] { return txtObligacion; };

    // The caption label is not in this list and so is not among the controls handed over for
    // widening.
    Iniciar(std::move(g), DisposicionRegistros::AnchoMenos({gradiente1, txtObligacion, lblAyuda}, 550));
    // Typing and setText both raise this signal, so code that fills the field has to undo the
    // edited state itself.
    connect(txtObligacion, &QLineEdit::textChanged, &Controlador(), &ControladorRegistros::CampoCambiado);
    Controlador().LlenarLista();
}

} // namespace billing
