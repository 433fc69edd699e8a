#pragma once
// The ports of Nubrisca. The help-desk ports a customer connects to follow the technician
// chosen ("Técnico 1" to "Técnico 4"), three consecutive ports each; a technician's own
// program always listens on those of "Técnico 1".
#include "remote/relevo.h"

#include <array>

namespace nubrisca {

struct PuertosTecnico {
    quint16 sesion; // PuertoSesion
    quint16 sesion2; // PuertoSesion2
    quint16 ficheros; // PuertoFicheros
};

inline constexpr int kTecnicos = 4;

// By option: "Técnico 1" to "Técnico 4".
inline constexpr std::array<PuertosTecnico, kTecnicos> kPuertosTecnico = {{
    {6000, 6001, 6002},
    {6003, 6004, 6005},
    {6006, 6007, 6008},
    {6009, 6010, 6011},
}};

// Every port of the program; tests give free ones.
struct PuertosNubrisca {
    // The local programs' ports on both sides, and where the technician listens.
    PuertosRelevo relevo;
    // Where the technician waits for files.
    quint16 ficheros = kPuertosTecnico[0].ficheros;
    // Where a customer connects, by the technician chosen.
    std::array<PuertosTecnico, kTecnicos> tecnicos = kPuertosTecnico;
};

} // namespace nubrisca
