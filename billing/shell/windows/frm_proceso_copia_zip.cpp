/*
 * Builds a backup dialog that switches between two looks: at rest it shows an explanation, during
 * a copy a status line and a box with a bar. A click on command1 hands the dialog to
 * CopiaSeguridad as its progress receiver and waits in Iniciar until the run is over. Meanwhile
 * grupoIniciado fixes the step of the bar, ficheroIniciado advances it and grupoTerminado fills
 * it. These callbacks share paso_ and the current width of lbl_progreso, so a group has to be
 * started before its files are reported.
 */
#include "billing/shell/windows/frm_proceso_copia_zip.h"

#include "billing/shell/windows/nombresventanas.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace billing {

frm_proceso_copia_zip::frm_proceso_copia_zip(QWidget *parent) : QDialog(parent)
{
    setObjectName(kFrmProcesoCopiaZip);
    setWindowTitle(QStringLiteral("Proceso de copia de seguridad"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *titulo = ui::titleLabel(QStringLiteral("Copia de Seguridad "), this, 4);
    auto *subtitulo = ui::titleLabel(QStringLiteral("Copia de seguridad de los datos en carpeta local"), this);

    Label1 = new QLabel(QStringLiteral(
        "El proceso creará una carpeta en la ubicación que usted determine que contendrá los datos "
        "de sus clientes junto a los ficheros necesarios para la recuperación de la información si "
        "fuera necesario."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));

    lbl_total = new QLabel(this);
    lbl_total->setObjectName(QStringLiteral("lbl_total"));
    lbl_total->setAutoFillBackground(true);
    // The selector names lbl_total, so the white background and border do not pass down to the
    // bar, which is its child.
    lbl_total->setStyleSheet(QStringLiteral("QLabel#lbl_total { background: white; border: 1px solid gray; }"));
    lbl_total->setFixedSize(ui::twipsToPixelsX(6000), ui::twipsToPixelsY(495));
    lbl_total->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_total->setTextFormat(Qt::PlainText);
    lbl_progreso = new QLabel(lbl_total);
    lbl_progreso->setObjectName(QStringLiteral("lbl_progreso"));
    lbl_progreso->setStyleSheet(QStringLiteral("background: rgb(0, 0, 255);"));
    const int altoBarra = ui::twipsToPixelsY(120);
    // Child coordinates: the bar lies on the bottom edge of the box and starts with no width.
    lbl_progreso->setGeometry(0, lbl_total->height() - altoBarra, 0, altoBarra);

    command1 = new QPushButton(QStringLiteral("Iniciar copia"), this);
    command1->setObjectName(QStringLiteral("command1"));
    command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Salir"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(command1, &QPushButton::clicked, this, &frm_proceso_copia_zip::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(command1);
    botones->addWidget(Command2);
    auto *capas = new QVBoxLayout(this);
    capas->addWidget(titulo);
    capas->addWidget(subtitulo);
    capas->addSpacing(ui::twipsToPixelsY(120));
    capas->addWidget(Label1);
    capas->addWidget(Label5);
    capas->addWidget(lbl_total);
    capas->addStretch();
    capas->addLayout(botones);
    setFixedWidth(lbl_total->width() + ui::twipsToPixelsX(600));
    // The resting look comes before the height is calculated, because a layout leaves hidden
    // widgets out of its size.
    mostrarReposo();
    // The explanation wraps: the window is never lower than its lines need at that width.
    setMinimumHeight(heightForWidth(width()));
}

QWidget *frm_proceso_copia_zip::Crear(QWidget *parent)
{
    auto *ventana = new frm_proceso_copia_zip(parent);
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    return ventana;
}

void frm_proceso_copia_zip::mostrarReposo()
{
    Label5->hide();
    lbl_total->hide();
    Label1->show();
}

void frm_proceso_copia_zip::command1_Click()
{
    Label5->setText(QStringLiteral("Catalogando y copiando ficheros..."));
    Label5->show();
    lbl_total->clear();
    lbl_total->show();
    anchoBarra(0);
    Label1->hide();
    // Iniciar holds up the event loop, so the status text is painted at once instead of waiting
    // for it.
    Label5->repaint();
    command1->setEnabled(false);
    CopiaSeguridad(this, this).Iniciar();
    command1->setEnabled(true);
    mostrarReposo();
}

// The width is cut off at that of the box, since rounded steps can add up to more than it.
void frm_proceso_copia_zip::anchoBarra(int ancho)
{
    lbl_progreso->resize(std::min(ancho, lbl_total->width()), lbl_progreso->height());
    lbl_progreso->repaint();
}

void frm_proceso_copia_zip::grupoIniciado(int ficheros)
{
    anchoBarra(0);
    // The extra part leaves room for grupoTerminado to fill. In a box 400 pixels wide, 3 files
    // give a step of 100 and the bar stands at 100, 200 and 300 before it is filled. With 1000
    // files the step rounds to 0 and the bar stays empty until the group ends.
    paso_ = int(std::lround(double(lbl_total->width()) / (ficheros + 1)));
}

void frm_proceso_copia_zip::ficheroIniciado(const QString &destino)
{
    lbl_total->setText(destino);
    lbl_total->repaint();
    anchoBarra(lbl_progreso->width() + paso_);
}

void frm_proceso_copia_zip::grupoTerminado()
{
    anchoBarra(lbl_total->width());
}

} // namespace billing
