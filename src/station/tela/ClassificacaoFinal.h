#pragma once
// TF_ClassificacaoFinal "Classificação Final": the workplace at the end of the slaughter line
// where each half carcass is identified by its badge, classified, stored and labelled.
//
// The window owns the controls (ControlesTela, named as the plant names them), the datasets
// (DadosEstacao), the one message box controller with its Timer2, the timers and the wiring.
// What the screen does lives in one class per concern, in the rooms of src/station
// (docs/code-map.md); the window builds them, lower rooms first, handing each the others it uses.

#include "forms/SingleForm7.h"
#include "station/contexto/ControlesTela.h"

#include <memory>

namespace korva::forms {
class ControleMensagem;
}
namespace korva::session {
class TGlobal_Library;
}

namespace korva::station {

struct ContextoEstacao;
class DadosEstacao;
class Inicio;
class Identificacao;
class LeitorCracha;
class Comandos;
class Gravacao;
class Paineis;
class Ocorrencias;
class Enderecamento;
class Regras;
class Pesagem;
class DestinoCamara;
class Estorno;
class Rastreabilidade;
class FaixaSituacao;
class Graficos;
class Etiquetas;

class TF_ClassificacaoFinal : public forms::TCF_Single_Form7, public ControlesTela {
    Q_OBJECT

  public:
    enum class Estado { Criada, Pronta, Degradada, Fechada };

    // The creation step runs here: workstation, company and peripheral settings are read from
    // the session's connection.
    explicit TF_ClassificacaoFinal(session::TGlobal_Library& session, QWidget* parent = nullptr);
    ~TF_ClassificacaoFinal() override;

    Estado estado() const;
    ContextoEstacao& contexto() { return *ctx_; }
    DadosEstacao& dados() { return *dados_; }
    forms::ControleMensagem& mensagens() { return *mensagens_; }
    Identificacao& identificacao() { return *identificacao_; }
    LeitorCracha& leitor() { return *leitor_; }
    Comandos& comandos() { return *comandos_; }
    Gravacao& gravacao() { return *gravacao_; }
    Paineis& paineis() { return *paineis_; }
    Etiquetas& etiquetas() { return *etiquetas_; }

  protected:
    bool FormKeyDown(QKeyEvent* event) override;
    bool FormKeyPress(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormShow();
    void ligarEventos();
    void ligarListas();

    session::TGlobal_Library& session_;
    std::unique_ptr<forms::ControleMensagem> mensagens_;
    std::unique_ptr<DadosEstacao> dados_;
    std::unique_ptr<ContextoEstacao> ctx_;
    std::unique_ptr<Inicio> inicio_;
    std::unique_ptr<Identificacao> identificacao_;
    std::unique_ptr<LeitorCracha> leitor_;
    std::unique_ptr<Comandos> comandos_;
    std::unique_ptr<Gravacao> gravacao_;
    std::unique_ptr<Paineis> paineis_;
    std::unique_ptr<FaixaSituacao> faixa_;
    std::unique_ptr<Ocorrencias> ocorrencias_;
    std::unique_ptr<Enderecamento> enderecamento_;
    std::unique_ptr<Regras> regras_;
    std::unique_ptr<Pesagem> pesagem_;
    std::unique_ptr<DestinoCamara> destinoCamara_;
    std::unique_ptr<Estorno> estorno_;
    std::unique_ptr<Rastreabilidade> rastreabilidade_;
    std::unique_ptr<Graficos> graficos_;
    std::unique_ptr<Etiquetas> etiquetas_;
    bool inicioAgendado_ = false;
};

}  // namespace korva::station
