#pragma once
// The traceability service as the station meets it in the bench: an in-process simulator that is
// well, down, refusing, hanging or dripping its answers, with the plant's integration registry
// pointed at it (the bench plant keeps the service unregistered otherwise) for the life of the
// object; the registry as it was afterwards.

#include "Simulador.h"

#include <QByteArray>
#include <QString>

namespace korva::bench {

class ServicoSimulado {
  public:
    enum class Modo { Bem, Fora, Recusa, Pendurado, Gotejando };
    static constexpr Modo kModos[] = {Modo::Bem, Modo::Fora, Modo::Recusa, Modo::Pendurado, Modo::Gotejando};
    static QString nome(Modo modo);

    explicit ServicoSimulado(Modo modo);
    ~ServicoSimulado();
    ServicoSimulado(const ServicoSimulado&) = delete;
    ServicoSimulado& operator=(const ServicoSimulado&) = delete;

    // How every path answers from now on: the mode's way (a path may be given, "*" is all).
    void comportar(Modo modo, const std::string& caminho = "*");
    ecotrace_sim::Simulador& sim() { return sim_; }

    // Sends owed in the queue.
    static int pendentes();

  private:
    ecotrace_sim::Simulador sim_;
    QByteArray registroAntes_;
};

}  // namespace korva::bench
