// The journal template the program folder receives, on a new database: the invoices of a
// real billing run give a balanced entry whose lines carry the template's accounts, and the
// accounting import file of that entry is written.
#include "billing/remittances/exportacionasiento.h"
#include "billing/remittances/ficherocontaplus.h"
#include "billing/remittances/generadorasiento.h"
#include "tests/billing/billing-run/facturacion.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using billing::Apunte;

// The accounts of the template's records, in file order.
QStringList cuentasDePlantilla(const QString &ruta)
{
    // Each record is a CRLF line with its fields split at '|'. section() counts from 0, so 1, 1
    // takes the second field, the account; lines starting with // are skipped.
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    QStringList cuentas;
    for (const QString &l : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (!l.startsWith(QLatin1String("//")))
            cuentas << l.section(u'|', 1, 1);
    return cuentas;
}

// A blank cell counts as zero, since an entry line fills just one of debit and credit. Other cells
// must hold an amount in Spanish notation, such as 239,4.
db::Money importe(const QString &celda)
{
    return celda.trimmed().isEmpty() ? db::Money() : *db::Money::fromSpanish(celda.trimmed());
}

// Each test starts with the template copied to the program folder and a billing run already
// recorded, which leaves two invoices of 2026.
class PlantillaAsiento : public test::Facturacion {
protected:
    const QString plantilla = test::sourceDir() + QStringLiteral("/templates/asiento.cfg");

    void SetUp() override
    {
        test::Facturacion::SetUp();
        // The expected figures of both tests rest on these two rates.
        ajuste(QStringLiteral("Facturación"), QStringLiteral("TipoIVA"), QStringLiteral("21"));
        ajuste(QStringLiteral("Facturación"), QStringLiteral("TipoIRPF"), QStringLiteral("15"));
        // QFile::copy does not overwrite, so this also fails when the folder already has an
        // asiento.cfg.
        ASSERT_TRUE(QFile::copy(plantilla, dir.file(QStringLiteral("asiento.cfg"))));
        // A company with a monthly fee and a supplied expense; a client without withholding.
        test::Cliente empresa, autonoma;
        empresa.id = 12;
        empresa.nombre = QStringLiteral("TALLERES GIL SL");
        autonoma.id = 7;
        autonoma.nombre = QStringLiteral("MARTA LOPEZ");
        autonoma.sinIva = true; // "Sin retención"
        cliente(empresa);
        cliente(autonoma);
        // Client 12 is to pay 180 + 37,80 IVA - 27 withheld + 48,60 of supplied expense, which
        // bears no tax, so 239,40. Client 7 has no withholding and pays 100 + 21 = 121.
        albaran(12, QDate(2026, 12, 2), QStringLiteral("Asesoría fiscal"), db::Money(180));
        albaran(12, QDate(2026, 12, 9), QStringLiteral("Tasas del registro"), *db::Money::fromText(u"48.60"), true);
        albaran(7, QDate(2026, 12, 15), QStringLiteral("Alta censal"), db::Money(100));
        ASSERT_EQ(grabar(entrada()), billing::ProcesarFacturacion::Fin::Grabado);
        // Client 7 gets invoice 1 although it was added last; the lines expected below depend on
        // this numbering.
        ASSERT_EQ(filas(QStringLiteral("SELECT IdFactura, IdCliente FROM FACTURAS2026 ORDER BY IdFactura")),
                  QStringList({QStringLiteral("1|7"), QStringLiteral("2|12")}));
    }
};

TEST_F(PlantillaAsiento, TwoInvoicesGiveABalancedEntryWithTheTemplatesAccounts)
{
    const billing::ResultadoAsiento r = billing::GeneradorAsiento::Generar(QString(), QString());
    ASSERT_TRUE(r.hayFacturas);
    // "Asiento|Cuenta|Subcuenta|Descripción|Debe|Haber": zero amounts give no line.
    QStringList lineas;
    // Only the amounts are trimmed; the other cells must match exactly, leading zeros included.
    for (const Apunte &a : r.apuntes)
        lineas << QStringList{a[Apunte::Asiento], a[Apunte::Cuenta], a[Apunte::Subcuenta], a[Apunte::Descripcion],
                              a[Apunte::Debe].trimmed(), a[Apunte::Haber].trimmed()}
                      .join(u'|');
    // Invoice 2 has 239,4 + 27 = 266,4 in debit and 180 + 37,8 + 48,6 = 266,4 in credit. Invoice 1
    // has no 473 or 440 line, as nothing was withheld or supplied.
    EXPECT_EQ(lineas, QStringList({
                          QStringLiteral("001|430|000007|Factura nº 1|121|"),
                          QStringLiteral("001|705|0|Factura nº 1||100"),
                          QStringLiteral("001|477|0|IVA fra. nº 1||21"),
                          QStringLiteral("002|430|000012|Factura nº 2|239,4|"),
                          QStringLiteral("002|473|0|Retención fra. nº 2|27|"),
                          QStringLiteral("002|705|0|Factura nº 2||180"),
                          QStringLiteral("002|477|0|IVA fra. nº 2||37,8"),
                          QStringLiteral("002|440|0|Suplidos fra. nº 2||48,6"),
                      }));

    // Every account is one of the file's, and every record of the file was used.
    QSet<QString> usadas;
    for (const Apunte &a : r.apuntes)
        usadas.insert(a[Apunte::Cuenta]);
    const QStringList cuentas = cuentasDePlantilla(plantilla);
    // Comparing sets checks both directions. Accounts 473 and 440 are reached just through invoice
    // 2, so its withholding and its supplied expense must stay in the data.
    EXPECT_EQ(usadas, QSet<QString>(cuentas.begin(), cuentas.end()));

    // Each invoice's entry balances, and so does the whole.
    std::map<QString, db::Money> saldo;
    // Debit adds and credit subtracts, from a zero that the map creates on first use: entry 001
    // goes 121 - 100 - 21 = 0.
    for (const Apunte &a : r.apuntes)
        saldo[a[Apunte::Asiento]] += importe(a[Apunte::Debe]) - importe(a[Apunte::Haber]);
    // Without this count, an empty list of lines would pass the loop below.
    EXPECT_EQ(saldo.size(), 2u);
    for (const auto &[asiento, s] : saldo)
        EXPECT_TRUE(s.isZero()) << asiento.toStdString();
    billing::ModeloAsiento modelo;
    modelo.Cargar(r.apuntes);
    const billing::SumasAsiento sumas = modelo.RecalcularSumas();
    // Debit is 121 + 239,40 + 27 and credit 100 + 21 + 180 + 37,80 + 48,60. The model writes two
    // decimals, unlike the cells of the lines.
    EXPECT_EQ(sumas.debe, QStringLiteral("387,40"));
    EXPECT_EQ(sumas.haber, QStringLiteral("387,40"));
    EXPECT_EQ(sumas.descuadre, QStringLiteral("0,00"));
    EXPECT_FALSE(sumas.descuadrado);
}

TEST_F(PlantillaAsiento, TheEntryIsWrittenAsTheAccountingImportFile)
{
    billing::ModeloAsiento modelo;
    modelo.Cargar(billing::GeneradorAsiento::Generar(QString(), QString()).apuntes);
    const QString fichero = billing::FicheroContaplus::Ruta();
    // The boxes appear during the export, so both must be expected before the call.
    test::messageBoxes().expect(QStringLiteral("El proceso generará el fichero ") + fichero + u'.');
    test::messageBoxes().expect(QStringLiteral("Proceso concluido"));
    ASSERT_TRUE(billing::ExportacionAsiento::GenerarFicheroIntercambio(modelo, modelo.RecalcularSumas().descuadre,
                                                                       QStringLiteral("CONTAPLUS"), QDate(2026, 12, 31)));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Eight entry lines of 289 bytes each, line end included, make 2312 bytes with nothing before
    // or after them.
    ASSERT_EQ(bytes.size(), 8 * 289);
    // Entry, date and subaccount of each record, and its debit and credit in euros.
    QStringList registros;
    for (int i = 0; i < 8; ++i) {
        const QByteArray r = bytes.mid(i * 289, 289);
        EXPECT_TRUE(r.endsWith("\r\n"));
        // The fields are cut by byte position: entry at 0, date at 6, subaccount at 14, debit at
        // 238 and credit at 254. A change of width in an earlier field would shift those after it.
        registros << QString::fromLatin1(r.mid(0, 6).trimmed() + "|" + r.mid(6, 8) + "|" + r.mid(14, 12).trimmed()
                                         + "|" + r.mid(238, 16).trimmed() + "|" + r.mid(254, 16).trimmed());
    }
    // Account and subaccount are joined into eight digits: 430 with 000007 gives 43000007, and 705
    // with 0 gives 70500000. The date is the one passed to the export, not that of the delivery
    // notes, and the side without an amount is written as 0.00.
    EXPECT_EQ(registros, QStringList({
                             QStringLiteral("1|20261231|43000007|121.00|0.00"),
                             QStringLiteral("1|20261231|70500000|0.00|100.00"),
                             QStringLiteral("1|20261231|47700000|0.00|21.00"),
                             QStringLiteral("2|20261231|43000012|239.40|0.00"),
                             QStringLiteral("2|20261231|47300000|27.00|0.00"),
                             QStringLiteral("2|20261231|70500000|0.00|180.00"),
                             QStringLiteral("2|20261231|47700000|0.00|37.80"),
                             QStringLiteral("2|20261231|44000000|0.00|48.60"),
                         }));
}

} // namespace
