#pragma once
// How the dialogs are laid out: controls placed by boxes measured in twips, and the bold
// labels of their titles and headings.
//
//   ui::placeInTwips(boton, 120, 600, 1215, 375);
//   const int derecha = ui::boxInTwips(boton).right();
//   ui::labelInTwips(QStringLiteral("Usuario:"), this, 360, 2810, 1740);
//   auto *titulo = ui::titleLabel(QStringLiteral("Registro de acceso"), this, 4);
//   header->resizeSection(0, std::max(ancho, ui::headingWidth(header, 0)));
#include <QRect>
#include <QString>

class QHeaderView;
class QLabel;
class QWidget;

namespace ui {

// Gives `widget` the box (left, top, width, height) in twips of its parent.
void placeInTwips(QWidget *widget, int left, int top, int width, int height);
// The box of `widget` in twips of its parent, as placeInTwips takes it.
QRect boxInTwips(const QWidget *widget);

// Fits `window` to its contents and centres it on the primary screen.
void centerOnScreen(QWidget *window);

// A label of `parent` showing `text`, placed by its box in twips; a label's usual height is
// one line of 255 twips.
QLabel *labelInTwips(const QString &text, QWidget *parent, int left, int top, int width, int height = 255);

// A label of `parent` showing `text` in the parent's font made bold, its size multiplied by
// `scale` and then `pointsLarger` points added.
QLabel *titleLabel(const QString &text, QWidget *parent, qreal pointsLarger = 0, qreal scale = 1);

// The width in pixels that the heading of `section` needs to show its text whole at the
// header's font, room for a sort mark included when the header shows one; 0 for a heading
// without text.
int headingWidth(const QHeaderView *header, int section);

} // namespace ui
