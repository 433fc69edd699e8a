#pragma once
#include <QWidget>

class QCalendarWidget;

namespace billing {

// The calendar " Calendario": a click on a day of another year, once confirmed, makes that
// year the working year and logs in again (the main window is closed and opened anew).
// A child window of the main window's frame, opened without waiting.
class frmFechaGestion : public QWidget {
    Q_OBJECT
public:
    explicit frmFechaGestion(QWidget *parent = nullptr);

    QCalendarWidget *MonthView1;

    // A click on the day `fecha`.
    void MonthView1_DateClick(const QDate &fecha);

    // The calendar with the window's margins: the size its frame window takes.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool colocada_ = false;
};

} // namespace billing
