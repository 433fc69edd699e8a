#pragma once
// The pictures the manual shows, one PNG each, made on the demonstration office in the order
// the manual meets them. False when one of them could not be made.
class Capturador;
class Demostracion;

bool HacerCapturas(Capturador &capturador, Demostracion &demo);
