#pragma once
// What the station's concerns share: the window and its controls, the session's connection, the
// one message box controller, the datasets, the parameters, the screen state and where the screen
// is in its life. The window owns all of it. The concerns never reach each other through it: each
// is handed the others it uses when the window builds it, and what a room calls above itself
// (the recording's hooks below) is set by the room that provides it.

#include "ControlesTela.h"
#include "DesfechoMeia.h"
#include "Esperas.h"
#include "PerguntaDestino.h"
#include "Prontidao.h"
#include "labels/ParametrizacaoPeriferico.h"
#include "station/codigos/Leitura.h"
#include "station/dados/Parametros.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace korva::data {
class Connection;
}
namespace korva::forms {
class ControleMensagem;
}
namespace korva::labels {
class TImprimeEtqClass;
}

namespace korva::station {

class DadosEstacao;

// The reading that loaded the record on screen: what a recording of that record records (badge,
// band, label date), whatever the badge field has shown since. The field is not parsed again.
using LeituraAtual = CrachaLido;

// The carcass whose labels "&Última Etiqueta" prints again: the last one this station recorded.
struct UltimaEtiqueta {
    QString cracha;
    QString banda;
};

// Fields of the screen object that more than one concern reads.
struct EstadoTela {
    QString estacaoTrabalho;
    int v_DEFAULT_COMPANY = 0;
    bool FVerificaTerminalDIF = false;
    QVariant vTipoSequenciaAbate;
    QString vBanda = QStringLiteral("AB");
    QString vCracha;
    std::optional<LeituraAtual> leitura;
    UltimaEtiqueta ultimaEtiqueta;
    // The chamber destination question answered for the run under way.
    std::optional<RespostaDestino> respostaDestino;
    QVariant vEndereco;
    bool vAtualizarScroll = false;
    QString banda;  // band chosen in the occurrence panel
    bool ModoExclusaoOcorrenciaAtivo = false;
    QString porta;  // blank-label port, from the port-choice box
    // Read once per show: the production line's storage plan (Q_LinhaProducao) and the plant's
    // country code (the per-lot panel is for "5860").
    int utilizaPlanoArmazenagem = 0;
    QString codigoPaisEmpresa;
};

// What the recording calls out to and other concerns provide: the address checks, the chamber
// destination check after the post, the traceability sends after the commit and the labels. Each
// answers as a station with nothing to check would until its concern sets it.
struct GanchosGravacao {
    // False (after its own message) when the address may not take the carcass.
    std::function<bool(const QVariant& idEndereco)> F_ValidaEnderecamentoBloqueado = [](const QVariant&) {
        return true;
    };
    std::function<bool(const QVariant& idEndereco)> F_ValidaCapacidadeEndereco = [](const QVariant&) {
        return true;
    };
    std::function<bool(const QVariant& idEspecie, const QVariant& idEndereco)> F_ValidaEndereco =
        [](const QVariant&, const QVariant&) { return true; };
    // Runs after the record is applied; raises PerguntaPendente when it needs the operator.
    std::function<void()> ValidaDestinoCamara = [] {};
    // Asks the destination question outside the transaction; true when the operator goes on.
    std::function<bool(const PerguntaDestino&)> PerguntaDestinoCamara = [](const PerguntaDestino&) {
        return false;
    };
    // Inside the run, last before the commit: the sends the recording owes the traceability
    // service (the classification, the rescue weight) written to the queue, in the transaction.
    std::function<void()> EnfileiraEcotrace = [] {};
    // After the commit: the queue's sender told there is something to send.
    std::function<void()> EnviaEcotrace = [] {};
    // After a record is loaded, with the automatic grading API (mode 2): its grade chooses the
    // quality.
    std::function<void()> ConsultaQualidadeAutomatica = [] {};
    // After the commit, when labels are printed for this run.
    std::function<void()> ImprimeEtiquetas = [] {};
    // After a run, committed or rolled back: the side panels read again.
    std::function<void()> AtualizaPaineis = [] {};
    // A recording ended (committed, refused or declined), once its labels were printed.
    std::function<void(const DesfechoMeia&)> AoConcluir = [](const DesfechoMeia&) {};
    // What the traceability service is owed of the last recording: its sends still owed (0: all
    // delivered; -1: it owed none). Called on the screen's thread, again as the sender delivers.
    std::function<void(int devidos)> AoMudarEnvio = [](int) {};
};

struct ContextoEstacao {
    ContextoEstacao(QWidget& janela, ControlesTela& c, data::Connection& conexao,
                    forms::ControleMensagem& mensagens, DadosEstacao& dados);
    ~ContextoEstacao();
    ContextoEstacao(const ContextoEstacao&) = delete;
    ContextoEstacao& operator=(const ContextoEstacao&) = delete;

    QWidget& janela;
    ControlesTela& c;
    data::Connection& conexao;
    forms::ControleMensagem& mensagens;
    DadosEstacao& dados;

    // Longest a station waits for what another station's run holds (a record, an address) before
    // it tells its operator and gives up (outraEstacaoMs): that run lasts milliseconds unless its
    // operator is answering a question inside it, and one station's open dialog must not freeze
    // the others. Read when the screen opens.
    Esperas esperas;
    ParametrosEstacao parametros;
    labels::TParametrizacaoPeriferico parametroPeriferico;
    EstadoTela estado;
    std::unique_ptr<labels::TImprimeEtqClass> vImpressaoEtq;

    Prontidao prontidao;
    GanchosGravacao ganchos;

    // Work under way that a reader packet must not cut into (a reading, a command, the
    // recording: each may wait in a modal box while packets keep arriving). Packets that arrive
    // meanwhile wait their turn; aoFicarLivre runs when the last piece of work ends.
    int ocupado = 0;
    std::function<void()> aoFicarLivre;

    // The slaughter date of the screen (date part of cxDateEditDataAbate).
    QDate dataAbate() const;
    // The text of the slaughter date as the screen shows it (dd/mm/yyyy).
    QString textoDataAbate() const;
    int empresa() const { return estado.v_DEFAULT_COMPANY; }
    // The guard of every action that uses what the show step makes: true when it is there;
    // otherwise the operator is told what is missing and the action must do nothing.
    bool exigir(Prontidao::Requisito requisito);
    bool porBanda() const { return parametros.UTILIZA_DESCLASSIFICACAO_BANDA == 1; }

    // Messages in the message box: a notice closing by itself after 2.8 s, and the large text
    // that waits for OK. While messages are held (MensagensRetidas) each is kept instead, in
    // order, and shown when the holder lets them go.
    void aviso(const QString& texto, int tamanhoFonte = 0);
    // A notice in the main caption that waits for OK.
    void avisoAteOk(const QString& texto);
    // The same, with the fields given marked (a colour, and the dynamic property "faltando") while
    // it is up: what the operator has to fill in.
    void avisoAteOkMarcando(const QString& texto, const QList<QWidget*>& campos);
    void MostraMensagem(const QString& texto, int tamanhoFonte);
    // A notice word-wrapped in the box's second label, waiting for OK.
    void avisoQuebrado(const QString& texto);
    // A notice in the box's large label that still closes by itself.
    void avisoGrande(const QString& texto, int tamanhoFonte);
    // Focus the control when it can take the focus (visible and enabled).
    static void focar(QWidget* controle);

  private:
    friend class MensagensRetidas;
    // Shows the message now, or keeps it for later while messages are held (the recording's
    // transaction is open: no box may wait for the operator while the run holds its locks).
    void mostrarOuReter(std::function<void()> mostrar);

    std::vector<std::function<void()>>* retidas_ = nullptr;
};

// Holds the station's messages for its life; soltar() shows them, in order. Leaving without
// soltar() shows them too (a failure passing through still tells the operator why).
class MensagensRetidas {
  public:
    explicit MensagensRetidas(ContextoEstacao& ctx);
    ~MensagensRetidas();
    MensagensRetidas(const MensagensRetidas&) = delete;
    MensagensRetidas& operator=(const MensagensRetidas&) = delete;

    void soltar();

  private:
    ContextoEstacao& ctx_;
    std::vector<std::function<void()>>* anteriores_;
    std::vector<std::function<void()>> retidas_;
    bool solto_ = false;
};

// Marks the station busy for the life of the object.
class Ocupado {
  public:
    explicit Ocupado(ContextoEstacao& ctx) : ctx_(ctx) { ++ctx_.ocupado; }
    ~Ocupado() {
        if (--ctx_.ocupado == 0 && ctx_.aoFicarLivre)
            ctx_.aoFicarLivre();
    }
    Ocupado(const Ocupado&) = delete;
    Ocupado& operator=(const Ocupado&) = delete;

  private:
    ContextoEstacao& ctx_;
};

}  // namespace korva::station
