#pragma once
// A handler of a window run so that a failure ends that handler only: a failure of the
// database (or any other exception that escapes) is shown to the user with its text, critical
// icon and title `titulo` ("Aviso" unless given; "" is the program's title), and the window
// stays as far as the handler got.
//
//   connect(boton, &QPushButton::clicked, this, [this] { EjecutarEnVentana(this, [this] { Grabar(); }); });
//   if (!EjecutarEnVentana(this, [&] { n = Contar(); }, QString())) return;
//
// Returns whether the handler ran to its end.
#include <QString>

#include <functional>

class QWidget;

namespace billing {

bool EjecutarEnVentana(QWidget *ventana, const std::function<void()> &accion,
                       const QString &titulo = QStringLiteral("Aviso"));

} // namespace billing
