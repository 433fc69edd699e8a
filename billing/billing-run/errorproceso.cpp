/*
 * Reduces a caught exception to a number and a description, and those to the text of the error
 * box.
 */
#include "billing/billing-run/errorproceso.h"

#include "platform/db/error.h"
#include "platform/report/error.h"

namespace billing {

namespace {
constexpr int kImpresora = 20513;
constexpr int kErrorInterno = 51;
} // namespace

Fallo DescribirFallo(std::exception_ptr fallo)
{
    try {
        // Rethrown to recover its type, so `fallo` must not be null. ErrorProceso is a
        // std::runtime_error and has to be caught before std::exception, or its own number would
        // be replaced by 51.
        std::rethrow_exception(fallo);
    } catch (const ErrorProceso &e) {
        return {e.numero(), e.descripcion()};
    } catch (const db::Error &e) {
        return {e.number(), e.description()};
    } catch (const report::Error &e) {
        return {e.number(), e.message()};
    } catch (const std::exception &e) {
        return {kErrorInterno, QString::fromUtf8(e.what())};
    } catch (...) {
        return {kErrorInterno, QStringLiteral("Error interno")};
    }
}

QString TextoErrorProceso(const Fallo &fallo)
{
    if (fallo.numero == kImpresora)
        return QStringLiteral("Error de impresión. Revise impresora");
    return QStringLiteral("Error de proceso ") + QString::number(fallo.numero) + QLatin1Char('\r')
           + fallo.descripcion;
}

} // namespace billing
