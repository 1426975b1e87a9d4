#pragma once
// The quality occurrence panel: notes of the carcass on screen (occurrence of the catalogue and
// band), kept in memory until the recording stores them, and its deletion mode.

namespace korva::station {

struct ContextoEstacao;

class Ocorrencias {
  public:
    explicit Ocorrencias(ContextoEstacao& ctx);

    // Panel set-up when the panel is shown: deletion mode off, the band taken from the band
    // list, the catalogue reopened (first occurrence preselected), and with a record on screen
    // the list's first note dropped.
    void configurarPainel();
    // A record was loaded: the list is closed and reopened (it keeps its notes).
    void registroAberto();
    // "+": add the chosen occurrence for the chosen band, or remove it in deletion mode.
    void btnAdicionarOcorrenciaClick();
    // "-": remove the list's current note.
    void btnExcluirOcorrenciaClick();
    void ativaDesativaModoExclusaoOcorrencia(bool ligar);
    // The band list closed: the band follows its text.
    void cmbBandaPropertiesCloseUp();

  private:
    ContextoEstacao& ctx_;
};

}  // namespace korva::station
