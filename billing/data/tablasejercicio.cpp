/*
 * Builds the yearly table names by appending the year; the number forms convert it to text and
 * call the text forms, so each prefix is written once.
 */
#include "billing/data/tablasejercicio.h"

namespace billing {

QString TablaFacturasDe(const QString &anio) { return QStringLiteral("Facturas") + anio; }

QString TablaAlbaranesDe(const QString &anio) { return QStringLiteral("Albaranes") + anio; }

QString TablaFacturasDe(int anio) { return TablaFacturasDe(QString::number(anio)); }

QString TablaAlbaranesDe(int anio) { return TablaAlbaranesDe(QString::number(anio)); }

} // namespace billing
