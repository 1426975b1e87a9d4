#pragma once
// The plan capture (--planos): the station's start-up, a few readings and recordings, a refresh
// of the classified list and a label, once each, with the plans auto_explain sends as notices
// (PGOPTIONS, see scripts/bench) written to standard error for bench/plan-check.

namespace korva::bench {

// True from the start of the capture mode on: the station's connections keep libpq's notice
// output (bench/Libpq.cpp).
bool capturandoPlanos();
void capturarPlanos(bool sim);

// Runs the capture; 0 when every step went through without a message box.
int executarPlanos();
// The same steps with every statement the station sends, and its time, on standard output.
int executarPerfil();

}  // namespace korva::bench
