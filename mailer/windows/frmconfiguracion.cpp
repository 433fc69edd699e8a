/*
 * Builds the mass notice window, fills its recipient list and hands the sending to EnviarAvisos.
 * The constructor places the controls, connects them and ends in Form_Load, which picks the
 * recipient source by Valores.modo and shows the stored notice. Both loaders go through llenar,
 * and the resulting rows are offered to the sender through the VentanaAvisos accessors. The body
 * changes form on each crossing: CuerpoMostrado towards the editor, CuerpoAlmacenado towards the
 * file or the mail. Sending and closing both store the notice first.
 */
#include "mailer/windows/frmconfiguracion.h"

#include "common/windows/frmreporte.h"
#include "common/windows/panelxp.h"
#include "mailer/modulocorreo.h"
#include "mailer/plantillacorreo.h"
#include "mailer/valorescorvessa.h"
#include "mailer/windows/casillavb.h"
#include "mailer/windows/etiquetasaccion.h"
#include "mailer/windows/listacorreo.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace mailer;

frmConfiguracion::frmConfiguracion(QWidget *parent)
    : VentanaCorreo(QStringLiteral(" Comunicaciones masivas"), QStringLiteral("Comunicaciones masivas"),
                    QStringLiteral("Envio masivo de comunicaciones a clientes"), parent)
{
    setObjectName(QStringLiteral("frmConfiguracion"));
    lblCmd_->crear(0, QStringLiteral("Enviar"), P1(), 600, 480, QStyle::SP_ArrowForward);
    EtiquetasAccion::separador(P1(), 780);
    lblCmd_->crear(1, QStringLiteral("Salir"), P1(), 600, 870, QStyle::SP_DialogCloseButton);
    setAltoP1(1300);

    // The top is the 120 margin, the 1300 just given to P1 and a gap of 100, so 1520 twips; a new
    // height for P1 has to be repeated here.
    p2_ = panel(PicMenu(), QStringLiteral("P2"), QStringLiteral("Filtros de selección"), 105, 120 + 1300 + 100, 2600);
    txtFiltro_ = new QLineEdit(p2_);
    txtFiltro_->setObjectName(QStringLiteral("txtFiltro"));
    ui::placeInTwips(txtFiltro_, 240, 480, 2745, 315);
    auto *ayuda = new QLabel(QStringLiteral("Puede seleccionar grupos de clientes en base a dígitos de control incluidos en el "
                                            "campo controles de su ficha. Introduzca en el campo los controles a seleccionar."),
                             p2_);
    ayuda->setWordWrap(true);
    ayuda->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    ui::placeInTwips(ayuda, 240, 900, 2745, 1600);
    // Keeps P2 the same 100 twips below P1 whenever P1 changes height. QRect::bottom() is the last
    // pixel inside the panel, hence the + 1.
    connect(P1(), &PanelXP::Resize, this, [this] { p2_->move(p2_->x(), P1()->geometry().bottom() + 1 + ui::twipsToPixelsY(100)); });

    ssTab1_ = new QTabWidget(zona());
    ssTab1_->setObjectName(QStringLiteral("SSTab1"));
    ui::placeInTwips(ssTab1_, 120, 120, 6800, 5600);
    auto *aviso = new QWidget;
    auto *direcciones = new QWidget;
    ssTab1_->addTab(aviso, QStringLiteral("  Mensaje de aviso"));
    ssTab1_->addTab(direcciones, QStringLiteral("  Direcciones e-mail  "));

    encabezado(QStringLiteral("Aviso a clientes"), 120, 120, aviso);
    rotulo(QStringLiteral("Asunto"), 120, 570, 1400, aviso);
    txtAsunto_ = new QLineEdit(aviso);
    txtAsunto_->setObjectName(QStringLiteral("txtAsuntoAviso"));
    ui::placeInTwips(txtAsunto_, 1560, 540, 4940, 315);
    rotulo(QStringLiteral("Mensaje de aviso"), 120, 960, 1400, aviso);
    txtMensaje_ = new QPlainTextEdit(aviso);
    txtMensaje_->setObjectName(QStringLiteral("txtMensajeAviso"));
    txtMensaje_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::placeInTwips(txtMensaje_, 1560, 940, 4940, 2900);
    encabezado(QStringLiteral("Opciones"), 120, 4000, aviso);
    check1_ = new CasillaVB(QStringLiteral("Confirmación de lectura"), aviso);
    check1_->setObjectName(QStringLiteral("Check1"));
    ui::placeInTwips(check1_, 1560, 4350, 3500, 315);

    encabezado(QStringLiteral("Clientes con e-mail"), 120, 120, direcciones);
    lv_ = new ListaCorreo(direcciones);
    lv_->setObjectName(QStringLiteral("Lv"));
    lv_->addColumn(QStringLiteral("Destinatario"), 3200);
    lv_->addColumn(QStringLiteral("Email"), 2900);
    ui::placeInTwips(lv_, 120, 480, 6500, 4600);

    menu_ = new QMenu(QStringLiteral("Menu"), this);
    menu_->setObjectName(QStringLiteral("Menu"));
    // Object name, caption and the word that Seleccion compares; a new word needs a branch there
    // too.
    const struct {
        const char *nombre, *caption, *palabra;
    } entradas[] = {{"MnuTodos", "Marcar todos", "TODO"}, {"MnuNinguno", "Desmarcar todos", "NADA"},
                    {"MnuInvertir", "Invertir selección", "INVERTIR"}};
    for (const auto &e : entradas) {
        QAction *a = menu_->addAction(QString::fromUtf8(e.caption));
        a->setObjectName(QString::fromUtf8(e.nombre));
        const QString palabra = QString::fromUtf8(e.palabra);
        connect(a, &QAction::triggered, this, [this, palabra] {
            // Seleccion takes a non-const reference and the captured word is const inside the
            // lambda, so it gets a fresh copy at each click.
            QString p = palabra;
            Seleccion(p);
        });
    }
    // The position is taken as relative to the viewport, below the column headings, and must be
    // mapped from there for the menu to open at the pointer.
    connect(lv_, &ListaCorreo::MouseUp, this, [this](Qt::MouseButton boton, const QPoint &donde) {
        if (boton == Qt::RightButton)
            menu_->popup(lv_->viewport()->mapToGlobal(donde));
    });
    // Every change of the filter text rebuilds the list, so ticks set by hand are replaced by
    // those the loader returns.
    connect(txtFiltro_, &QLineEdit::textChanged, this, &frmConfiguracion::CargarClientesConEmail);
    connect(lblCmd_, &EtiquetasAccion::Click, this, &frmConfiguracion::lbl_cmd_Click);
    // Comes last because it writes to P2, the list and the notice fields, which must all exist by
    // then.
    Form_Load();
}

// In Facturacion mode the filter panel is shown and the clients are loaded unfiltered. In any
// other mode the panel is hidden, which also keeps the filter from being typed in, and the list is
// filled only if the alternative database is open; otherwise it stays empty.
void frmConfiguracion::Form_Load()
{
    if (Valores.modo == Modo::Facturacion) {
        p2_->show();
        CargarClientesConEmail(QString());
    } else {
        p2_->hide();
        if (Valores.BDAlternativa.isOpen())
            CargarDestinatariosAlternativos();
    }
    const Plantilla p = LeerPlantilla(kPlantillaAviso);
    txtAsunto_->setText(p.asunto);
    txtMensaje_->setPlainText(CuerpoMostrado(p.mensaje));
    check1_->setValor(p.confirmacion);
}

// Replaces the whole list. The tick of each row comes from the loader's marcado and is set after
// the row exists, through the number agregarFila returns.
void frmConfiguracion::llenar(const std::vector<Destinatario> &destinatarios)
{
    lv_->vaciar();
    for (const Destinatario &d : destinatarios) {
        const int n = lv_->agregarFila(d.texto, {d.email}, 0, d.tag);
        lv_->marcar(n, d.marcado);
    }
    // Rows count from 1, so an empty list gets 0, which is no row's number.
    lv_->seleccionar(lv_->filas() ? 1 : 0);
}

// The mailer:: prefix is needed: without it the name would resolve to this member and not to the
// free function that returns the recipients.
void frmConfiguracion::CargarClientesConEmail(const QString &filtro) { llenar(mailer::CargarClientesConEmail(filtro)); }

void frmConfiguracion::CargarDestinatariosAlternativos() { llenar(mailer::CargarDestinatariosAlternativos()); }

// The word must match exactly, capitals included; any other leaves the ticks as they are. INVERTIR
// works row by row, so ticks on rows 1 and 3 of four become ticks on 2 and 4.
void frmConfiguracion::Seleccion(QString &strSeleccion)
{
    for (int i = 1; i <= lv_->filas(); ++i) {
        if (strSeleccion == QLatin1String("TODO"))
            lv_->marcar(i, true);
        else if (strSeleccion == QLatin1String("NADA"))
            lv_->marcar(i, false);
        else if (strSeleccion == QLatin1String("INVERTIR"))
            lv_->marcar(i, !lv_->marcada(i));
    }
}

// The settings are read again after the write, so what is in memory follows the file.
void frmConfiguracion::GuardaDatos()
{
    GrabarPlantilla(kPlantillaAviso, {txtAsunto_->text(), CuerpoAlmacenado(txtMensaje_->toPlainText()), check1_->valor()});
    CargarConfiguracionCorreo();
}

// Index 0 stores the notice before sending it, so the stored text is the one being mailed. Index 1
// only closes, and closeEvent does the storing. Other numbers do nothing.
void frmConfiguracion::lbl_cmd_Click(int index)
{
    if (index == 0) {
        GuardaDatos();
        CargarConfiguracionCorreo();
        EnviarAvisos(*this);
    } else if (index == 1) {
        close();
    }
}

// Runs for "Salir" and for the window's own close button alike. The edits are stored without a
// question, so there is no way to leave and discard them.
void frmConfiguracion::closeEvent(QCloseEvent *event)
{
    GuardaDatos();
    CargarConfiguracionCorreo();
    VentanaCorreo::closeEvent(event);
}

int frmConfiguracion::filas() const { return lv_->filas(); }
bool frmConfiguracion::marcada(int fila) const { return lv_->marcada(fila); }
QString frmConfiguracion::texto(int fila) const { return lv_->texto(fila); }
// Sub-item 1 is the first value after the row's main text, the e-mail that llenar passes in
// braces.
QString frmConfiguracion::email(int fila) const { return lv_->subItem(fila, 1); }
QString frmConfiguracion::asunto() const { return txtAsunto_->text(); }
// Gives the same converted form that GuardaDatos stores, not the raw editor text.
QString frmConfiguracion::mensaje() const { return CuerpoAlmacenado(txtMensaje_->toPlainText()); }
int frmConfiguracion::confirmacion() const { return check1_->valor(); }

void frmConfiguracion::mostrarInforme() { SolicitarInforme(OpcionesVisor::correo(Valores.Correo.CorreoUsuario), this); }
