/*
 * Shows a small calendar window and uses a click on a day to change the working year. On its first
 * show the window places itself relative to the main window, whether it sits in an MDI frame or
 * stands alone. A click in another year asks for confirmation, writes the year to the ini file and
 * then calls the main window's mnu_nuevo_usuario_Click, which takes up the change. The day and
 * month clicked play no part.
 */
#include "billing/shell/windows/frmfechagestion.h"

#include "billing/data/ficheroini.h"
#include "billing/data/programvalues.h"
#include "billing/shell/arranque.h"
#include "billing/shell/windows/mdiform1.h"
#include "billing/shell/windows/nombresventanas.h"
#include "common/settingsfile.h"
#include "platform/ui/clock.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"

#include <QCalendarWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace billing {

frmFechaGestion::frmFechaGestion(QWidget *parent) : QWidget(parent)
{
    setObjectName(kFrmFechaGestion);
    setWindowTitle(QStringLiteral(" Calendario"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // The window deletes itself on closing, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);

    MonthView1 = new QCalendarWidget(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    MonthView1->setFirstDayOfWeek(Qt::Monday);
    MonthView1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthView1->move(0, 0);
    // The calendar needs its final size first, because sizeHint below is worked out from it.
    MonthView1->adjustSize();
    // The calendar shows whole: the window is never smaller than it.
    setMinimumSize(sizeHint());
    resize(sizeHint());
    // Selecting a date in code does not emit clicked, so opening the window cannot start a change
    // of year.
    MonthView1->setSelectedDate(ui::today());
    connect(MonthView1, &QCalendarWidget::clicked, this, &frmFechaGestion::MonthView1_DateClick);
}

QSize frmFechaGestion::sizeHint() const
{
    // The calendar sits at 0,0, so the whole margin falls to its right and below it.
    return MonthView1->size() + QSize(ui::twipsToPixelsX(100), ui::twipsToPixelsY(500));
}

void frmFechaGestion::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show places the window; after that it stays where the user has moved it.
    if (colocada_)
        return;
    colocada_ = true;
    // Near the lower right corner of the main window.
    QWidget *marco = parentWidget();
    auto *sub = qobject_cast<QMdiSubWindow *>(marco);
    if (sub)
        sub->adjustSize();
    // Inside an MDI area the frame has to move, since moving this widget would shift it within its
    // own frame.
    QWidget *ventana = sub ? static_cast<QWidget *>(sub) : this;
    QWidget *principal = MDIForm1::actual();
    if (!principal)
        return;
    // In the frame's coordinates, measured from the main window's outer size.
    const QPoint esquina(principal->width() - ventana->width() - ui::twipsToPixelsX(400),
                         principal->height() - ventana->height() - ui::twipsToPixelsY(1600));
    // A main window smaller than the calendar plus its margins would give negative coordinates; 0
    // keeps the upper left corner in view.
    ventana->move(std::max(0, esquina.x()), std::max(0, esquina.y()));
}

void frmFechaGestion::MonthView1_DateClick(const QDate &fecha)
{
    const QString ano = QString::number(fecha.year()).rightJustified(4, QLatin1Char('0'));
    // The years are compared as numbers. An EjercicioActual that is empty or not a number counts
    // as 0, so a click then leads to the question.
    if (ano.toInt() == EjercicioActual.toInt())
        return;
    if (ui::MsgBox(QStringLiteral("¿Quiere cambiar el ejercicio de trabajo al año ") + ano
                       + QLatin1Char('?'),
                   ui::vbYesNo, QStringLiteral("Cambio de ejercicio"), this)
        != ui::vbYes)
        return;
    // The year is saved before the new login starts, so that it is there to be read. Without a
    // main window this is all that happens. Keep the call below as the last step, because the main
    // window closes in it and this window belongs to that window.
    GrabarIni(ArchivoIni(), kFacturacion, QStringLiteral("Ejercicio"), ano);
    if (MDIForm1 *principal = MDIForm1::actual())
        principal->mnu_nuevo_usuario_Click();
}

} // namespace billing
