#pragma once
// State that a program keeps outside its program-wide values (registries of windows, pages or
// actions, shared windows, caches, a connection of its own) registers, beside its definition,
// how it goes back to what it is at start. The program's own reset (billing::ReiniciarPrograma,
// mailer::ReiniciarPrograma, updater::ReiniciarPrograma) puts its values back and runs every
// registration, so that the state of one test never reaches the next:
//
//   namespace {
//   std::optional<Tablas> cache;
//   const bool reiniciable = (AlReiniciarPrograma([] { cache.reset(); }), true);
//   } // namespace
//
// Registrations are made during static initialisation and never removed; each must work
// whatever state it finds.
#include <functional>

// Registers `reinicio`, run by every ReiniciarRegistrados() after those registered before it.
void AlReiniciarPrograma(std::function<void()> reinicio);
// Runs every registration.
void ReiniciarRegistrados();
