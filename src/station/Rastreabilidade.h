#pragma once
// The station's calls to the traceability service: the classification of the recorded side (or
// sides) once a recording is committed, the rescue weight on a DIF terminal in mode 2, and the
// quality asked of the automatic grading API when a record is loaded.

namespace korva::station {

struct ContextoEstacao;

class Rastreabilidade {
  public:
    explicit Rastreabilidade(ContextoEstacao& ctx);

  private:
    ContextoEstacao& ctx_;
};

}  // namespace korva::station
