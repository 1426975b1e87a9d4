#pragma once
// The station driven without a mouse: the key map, the command codes (typed after an X or
// scanned from a sheet of command barcodes), the field toggle of the pick lists, and keeping the
// window in front.

#include "station/codigos/FiltroTeclas.h"

#include <QString>

#include <functional>

class QCheckBox;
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
class Identificacao;
class LeitorCracha;
class Ocorrencias;
enum class Comando1;

class Comandos {
  public:
    // gravar: the recording command (F9, "XF9" and the like).
    Comandos(ContextoEstacao& ctx, Identificacao& identificacao, LeitorCracha& leitor,
             Ocorrencias& ocorrencias, std::function<void()> gravar);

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
    // F2 to F12 without a modifier. True: the key was used up.
    bool teclaDeFuncao(int key);
    // Alt+F12: the focus to the occurrence list (by way of the band), when the panel is shown.
    void focarOcorrencia();
    // Enter in the badge field reads the badge. True: the key was used up.
    bool lerEnter();
    // "<F2> Manual" (peloF4 false) or "<F4> Impressão Automática" switched, as a click does.
    void alternarCaixa(QCheckBox* caixa, bool peloF4);
    // F9: records, when the screen opened.
    void gravar();

    // Where a command code goes after phase 1: it ended there, or phase 2 runs on what the
    // command leaves, or on the whole code (nothing recognised, or the command's condition failed).
    enum class Seguimento { Fim, Restante, Inteiro };
    Seguimento executarFase1(Comando1 comando);
    // XALTS and the button codes.
    Seguimento codigoBotao(Comando1 comando);
    // XF2, XF4, XF9.
    Seguimento codigoTecla(Comando1 comando);
    // XF5 to XF11: the pick lists.
    Seguimento codigoLista(Comando1 comando);
    // XF5: the species list, when the species is chosen here.
    Seguimento codigoEspecie();
    // F6 to F11 from a code.
    void codigoCampo(Campo campo);
    void executarFase2(const CodigoFase2& codigo);
    void escolherValor(const QString& valor);
    void alterarDataAbate();

    ContextoEstacao& ctx_;
    Identificacao& identificacao_;
    LeitorCracha& leitor_;
    Ocorrencias& ocorrencias_;
    std::function<void()> gravar_;
    CapturaComando captura_;
};

}  // namespace korva::station
