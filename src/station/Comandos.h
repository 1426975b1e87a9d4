#pragma once
// The station driven without a mouse: the key map, the command codes (typed after an X or
// scanned from a sheet of command barcodes), the field toggle of the pick lists, and keeping the
// window in front.

#include "station/codigos/FiltroTeclas.h"

#include <QString>

class QKeyEvent;
class QWidget;

namespace korva::forms {
class DBEdit;
class DBLookupComboBox;
}  // namespace korva::forms

namespace korva::station {

struct ContextoEstacao;
struct CodigoFase2;
struct ComandoLido;

class Comandos {
  public:
    explicit Comandos(ContextoEstacao& ctx);

    // The screen's key preview. True: the key was used up.
    bool FormKeyDown(QKeyEvent* event);
    // Character keys: the command capture and the badge focus. True: the key was used up.
    bool FormKeyPress(QKeyEvent* event);
    // Runs a command code, decoded (decodificarComando). The capture is emptied whatever happens.
    void ExecutaComando(const ComandoLido& comando);
    // TimerFocoAutomatico: bring the station to the front unless one of its dialogs is showing.
    void TimerFocoAutomaticoTimer();

    bool capturando() const { return captura_.capturando(); }
    // vCodigoBarraUSB: the command code being captured.
    const QString& vCodigoBarraUSB() const { return captura_.texto(); }
    void limparCaptura() { captura_.limpar(); }

  private:
    enum class Campo { Especie, Destino, Tipificacao, Qualidade, Idade, Endereco };
    struct Escolha {
        forms::DBLookupComboBox* lista;
        forms::DBEdit* descricao;
    };
    Escolha escolha(Campo campo) const;
    // Opens (or reopens) the list behind the field, as showing it asks.
    void abrirLista(Campo campo);
    void abrirEspecies();
    void esconderOutras(Campo campo);
    // F6, F7, F10, F11 from the keys.
    void alternar(Campo campo);
    void teclaEspecie();
    void teclaQualidade();
    // F6 to F11 from a code.
    void codigoCampo(Campo campo);
    void executarFase2(const CodigoFase2& codigo);
    void escolherValor(const QString& valor);
    void alterarDataAbate();
    void lerEnter();

    ContextoEstacao& ctx_;
    CapturaComando captura_;
};

}  // namespace korva::station
