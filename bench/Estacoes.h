#pragma once
// Several stations recording at once, each a process of its own (this program started again
// with --filha), each its own workstation row and set of badges, with the screen's timers
// running: the 5-second refresh of the classified list and the keep-in-front tick.

#include "Bancada.h"

namespace korva::bench {

struct RodadaEstacoes {
    Amostras ateCommit;
    Amostras atePronta;
    double comandos = 0;    // statements per recording, F9 to commit
    double banco = 0;       // ms waiting on them per recording
    double segundos = 0;    // wall time of the paced run
    double cpuOcupada = 0;  // share of the machine's CPU time busy during the run (0..1)
};

// Starts `estacoes` stations; once all are ready each reads and records `meias` halves of its
// set, one every `ritmoMs` milliseconds. The demo day is put back before and after.
RodadaEstacoes rodarEstacoes(int estacoes, int meias, int ritmoMs);

// The child's side: workstation BANCADA0<conjunto> on its set of badges. Prints "PRONTA", waits
// for a line on standard input, then one "G <ms até o commit> <ms até pronta> <comandos>
// <ms nos comandos>" line
// per recording (or "ERRO <texto>") and "FIM". Its first two recordings warm the new backend
// up and are not reported.
int executarFilha(int conjunto, int meias, int ritmoMs);

}  // namespace korva::bench
