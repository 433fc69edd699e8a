#pragma once
// Turning what a user typed into dates and numbers, and preparing texts for storage, file
// names and exported figures.
#include "platform/db/money.h"

#include <QString>

// A typed date: "/", ".", ";", ":", "-" and "_" all separate; six or eight digits without
// separators read as ddmmyy or ddmmyyyy. Accepted: the date as "dd/mm/yyyy", or "" for an
// empty entry unless `aviso` (which also has a refusal announced in a message box).
// Refused: `valida` false and the entry with its separators turned into "/".
QString ValidarFecha(const QString &entrada, bool aviso, bool &valida);

// The leading number of the text, a comma read as the decimal point; 0 when there is none.
double TextoANumero(const QString &texto);

// The text without blanks around it, or one blank when nothing else is left.
QString BlancoSiVacio(const QString &texto);

// The text usable as a file name: "\", "/" and "|" become "_"; "*", "?", '"', "<" and ">"
// go; control characters (a line break of a name) become blanks. A text of blanks only comes
// back unchanged.
QString LimpiarNombreFichero(const QString &texto);

// The number with two decimals and a point, no grouping: 1234.5 gives "1234.50".
QString FormatoPuntoDecimal(double valor);
QString FormatoPuntoDecimal(db::Money valor);

// "Enero" to "Diciembre" for 1 to 12, a single blank for any other number.
QString NombreMes(int mes);

// The part of a path after its last separator ("\" or "/"); the whole text without one.
QString NombreFicheroDeRuta(const QString &ruta);
