#pragma once
// The catalogue of billing concepts (table CONCEPTOS of the main database): a code, a text and
// a short text for the bank's receipt line. Fees name a concept by its code; the code's index
// does not make it unique, so "the concept of a code" is the first row with it in table order.
// Codes and texts go into the statements bound; every operation works on BdPrincipal and
// throws db::Error.
//
//   for (const ConceptoEnLista &c : CatalogoConceptos::Lista()) ... c.usado ...
//   VersionFila version = CatalogoConceptos::Version(actual);   // before the concept is read
//   if (CatalogoConceptos::Grabar(txt0, txt1, txt2, version).resultado == ...::Rechazado) ... // the code exists
#include "billing/data/versionfila.h"

#include <QString>

#include <optional>
#include <vector>

namespace billing {

struct Concepto {
    qint32 codigo = 0;
    QString texto;      // "" when it has none
    QString textoCorto; // "" when it has none
};

struct ConceptoEnLista {
    qint32 codigo = 0;
    QString texto;
    bool usado = false; // a fee names its code
};

class CatalogoConceptos {
public:
    // Every concept in table order, each marked with whether a fee uses it (one query).
    static std::vector<ConceptoEnLista> Lista();
    // The highest code plus 1; 1 for an empty table.
    static qint32 SiguienteCodigo();
    // The first concept of the code; nullopt when none has it.
    static std::optional<Concepto> Leer(qint32 codigo);
    // The text of the first concept of the code, trimmed; "" when none has it.
    static QString Texto(qint32 codigo);

    // A code as typed: the first six characters after trimming, as a whole number of the
    // 16-bit column; an empty text is 0. nullopt for anything else ("abc", "12,5", 40000).
    static std::optional<qint16> LeerCodigo(const QString &texto);
    // The concepts of a code as a save checks them, read now; the version of a new concept.
    static VersionFila Version(qint32 codigo);
    static VersionFila Nuevo();

    enum class Resultado {
        Grabado,
        Rechazado, // a code that is no code, a code another concept holds (also when an existing
                   // concept's code is changed to it), or a concept gone meanwhile
        Cambiado,  // another workstation changed the concept since it was read
    };
    struct Grabacion {
        Resultado resultado;
        qint16 codigo = 0; // the code stored
    };
    // Saves the fields as a new concept (the version of a new one) or over the first concept
    // of the version's code while that code's concepts are as read, texts trimmed and a
    // single blank when empty. Nothing is written unless Grabado; the version then holds the
    // stored code's concepts.
    static Grabacion Grabar(const QString &codigo, const QString &texto, const QString &textoCorto,
                            VersionFila &version);
    // Deletes the first concept of the code (fees keep the code).
    static void Eliminar(qint32 codigo);
};

} // namespace billing
