#pragma once
// The pictures of the suite's other programs, Corvessa, Tosvari and Nubrisca, made on the
// demonstration office after those of Brenovia.
class Capturador;

void CapturarOtrosProgramas(Capturador &capturador);
