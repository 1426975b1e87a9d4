#include "ClassificacaoFinal.h"

#include "FaixaSituacao.h"
#include "Inicio.h"
#include "Paineis.h"
#include "forms/ControleMensagem.h"
#include "forms/DBComboBox.h"
#include "forms/DBEdit.h"
#include "forms/DBLookupComboBox.h"
#include "forms/Mensagem7.h"
#include "forms/Protegido.h"
#include "session/GlobalLibrary.h"
#include "station/codigos/Leitura.h"
#include "station/contexto/Camaras.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"
#include "station/etiquetas/Etiquetas.h"
#include "station/etiquetas/Graficos.h"
#include "station/gravacao/DestinoCamara.h"
#include "station/gravacao/Enderecamento.h"
#include "station/gravacao/Estorno.h"
#include "station/gravacao/Gravacao.h"
#include "station/gravacao/Pesagem.h"
#include "station/gravacao/Rastreabilidade.h"
#include "station/gravacao/Regras.h"
#include "station/leitura/Comandos.h"
#include "station/leitura/Identificacao.h"
#include "station/leitura/LeitorCracha.h"
#include "station/leitura/Ocorrencias.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLayout>
#include <QTimer>
#include <QToolButton>

namespace korva::station {

TF_ClassificacaoFinal::TF_ClassificacaoFinal(session::TGlobal_Library& session, QWidget* parent)
    : TCF_Single_Form7(parent), session_(session) {
    setObjectName(QStringLiteral("F_ClassificacaoFinal"));
    setWindowTitle(QStringLiteral("Classificação Final"));
    montarControles(*this, *this);
    // The heights are the station's own; the controls fit into them.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);

    mensagens_ = std::make_unique<forms::ControleMensagem>();
    dados_ = std::make_unique<DadosEstacao>(session_.DBXConnection);
    ctx_ = std::make_unique<ContextoEstacao>(*this, *this, session_.DBXConnection, *mensagens_, *dados_);
    mensagens_->setIntervaloAutoFechar(ctx_->esperas.avisoMs);
    // Each concern is handed the others it uses, lower rooms first; what a room calls above
    // itself (the recording, from a reading) goes through the window.
    ContextoEstacao& ctx = *ctx_;
    ocorrencias_ = std::make_unique<Ocorrencias>(ctx);
    identificacao_ = std::make_unique<Identificacao>(
        ctx, *ocorrencias_, [this] { gravacao_->B_GravaClick(); },
        [this](const ComandoLido& comando) { comandos_->ExecutaComando(comando); });
    leitor_ =
        std::make_unique<LeitorCracha>(ctx, *identificacao_, [this] { return comandos_->capturando(); });
    comandos_ = std::make_unique<Comandos>(ctx, *identificacao_, *leitor_, *ocorrencias_,
                                           [this] { gravacao_->B_GravaClick(); });
    enderecamento_ = std::make_unique<Enderecamento>(ctx);
    pesagem_ = std::make_unique<Pesagem>(ctx, *identificacao_);
    regras_ = std::make_unique<Regras>(ctx, *pesagem_);
    gravacao_ = std::make_unique<Gravacao>(ctx, *identificacao_, *leitor_, *comandos_, *regras_);
    destinoCamara_ = std::make_unique<DestinoCamara>(ctx);
    estorno_ = std::make_unique<Estorno>(ctx);
    rastreabilidade_ = std::make_unique<Rastreabilidade>(ctx);
    rastreabilidade_->setFabricaConexao(
        [this] { return session_.fabricaDeConexoes(QStringLiteral("korva_rastreio")); });
    graficos_ = std::make_unique<Graficos>(ctx);
    etiquetas_ = std::make_unique<Etiquetas>(ctx);
    paineis_ = std::make_unique<Paineis>(ctx, *ocorrencias_);
    faixa_ = std::make_unique<FaixaSituacao>(ctx);
    inicio_ = std::make_unique<Inicio>(ctx, Inicio::Partes{*identificacao_, *leitor_, *comandos_, *etiquetas_,
                                                           *graficos_, *paineis_, *rastreabilidade_});

    ligarListas();
    ligarEventos();
    inicio_->FormCreate();
    resize(kLarguraCentro + kLarguraDireita, kAlturaSemEndereco + kAlturaFaixaSituacao);
}

TF_ClassificacaoFinal::~TF_ClassificacaoFinal() {
    // The widgets bound to the datasets go before the datasets they watch.
    const auto filhos = Corpo()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(filhos);
}

void TF_ClassificacaoFinal::ligarListas() {
    DadosEstacao& d = *dados_;
    const QString descricao = QStringLiteral("DESCRICAO");
    DBLookupComboBox1->setLista(d.cds_Especie, QStringLiteral("ID_ESPECIE_GADO"), descricao);
    DBLookupComboBox2->setLista(d.cds_Tipificacao, QStringLiteral("ID_TIPIFICACAO_GADO"), descricao);
    DBLookupComboBox3->setLista(d.cds_Qualidade, QStringLiteral("ID_QUALIDADE_CARCACA"), descricao);
    DBLookupComboBox4->setLista(d.cds_TipificacaoCarcaca, QStringLiteral("ID_TIPIFICACAO_CARCACA"),
                                descricao);
    DBLookupComboBox5->setLista(d.cds_Endereco, QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), descricao);
    cmbIdade->setLista(d.cds_Idade, QStringLiteral("ID_IDADE"), descricao);
    DBEditEspecie->setCampo(d.cds_Especie, descricao);
    DBEditTipificacao->setCampo(d.cds_Tipificacao, descricao);
    DBEditQualidade->setCampo(d.cds_Qualidade, descricao);
    DBEdiTipificacaoCarcaca->setCampo(d.cds_TipificacaoCarcaca, descricao);
    DBEditEnderecamento->setCampo(d.cds_Endereco, descricao);
    edtIdade->setCampo(d.cds_Idade, descricao);
    DBEditSequencia->setCampo(d.cds_Registro, QStringLiteral("SEQUENCIA"));
    DBEditNumeroLote->setCampo(d.cds_Registro, QStringLiteral("NUMERO_LOTE"));
    DBEditSequenciaAbate->setCampo(d.cds_Registro, QStringLiteral("SEQUENCIA_ABATE"));
    DBEditCapacidade->setCampo(d.CDS_Camara, QStringLiteral("CAPACIDADE"));
    DBEditEnderecado->setCampo(d.CDS_Camara, QStringLiteral("ENDERECADO"));
    DBEditRestante->setCampo(d.CDS_Camara, QStringLiteral("RESTANTE"));
    DBEditCamara->setCampo(d.CDS_Camara, QStringLiteral("CAMARA"));
    DBEditUltimaSequencia->setCampo(d.Q_UltimaClassificacao, QStringLiteral("SEQUENCIA_ABATE"));
    cmbPorta1->setCampo(d.cdsParametroBalanca, QStringLiteral("PORTA_IMPRESSORA_1"));
    cmbPorta2->setCampo(d.cdsParametroBalanca, QStringLiteral("PORTA_IMPRESSORA_2"));
}

void TF_ClassificacaoFinal::ligarEventos() {
    using forms::protegido;
    // Both write to the records with what the show step read: not on a screen that did not open.
    connect(B_Grava, &QToolButton::clicked, this, protegido(this, [this] {
                if (ctx_->exigir(Prontidao::Requisito::Tela))
                    gravacao_->B_GravaClick();
            }));
    connect(bEstorno, &QToolButton::clicked, this, protegido(this, [this] {
                if (ctx_->exigir(Prontidao::Requisito::Tela))
                    estorno_->bEstornoClick();
            }));
    connect(TimerClassificados, &QTimer::timeout, this,
            protegido(this, [this] { paineis_->TimerClassificadosTimer(); }));
    connect(TimerFocoAutomatico, &QTimer::timeout, this,
            protegido(this, [this] { comandos_->TimerFocoAutomaticoTimer(); }));
    connect(btnAdicionarOcorrencia, &QToolButton::clicked, this,
            protegido(this, [this] { ocorrencias_->btnAdicionarOcorrenciaClick(); }));
    connect(btnExcluirOcorrencia, &QToolButton::clicked, this,
            protegido(this, [this] { ocorrencias_->btnExcluirOcorrenciaClick(); }));
    connect(cmbBanda, &QComboBox::activated, this,
            protegido(this, [this](int) { ocorrencias_->cmbBandaPropertiesCloseUp(); }));
    // The age field left, as the address field: the chamber panel follows the address list.
    for (forms::DBEdit* campo : {DBEditEnderecamento, edtIdade})
        connect(qApp, &QApplication::focusChanged, campo,
                protegido(this, [this, campo](QWidget* antes, QWidget*) {
                    if (antes == campo)
                        reabrirCamaraAtual(*ctx_);
                }));
}

bool TF_ClassificacaoFinal::FormKeyDown(QKeyEvent* event) {
    // A handler that failed has had the key: it must not reach another action (F9 would record
    // again).
    bool usada = true;
    forms::executarProtegido(this, [&] { usada = comandos_->FormKeyDown(event); });
    return usada;
}

bool TF_ClassificacaoFinal::FormKeyPress(QKeyEvent* event) {
    bool usada = true;
    forms::executarProtegido(this, [&] { usada = comandos_->FormKeyPress(event); });
    return usada || TCF_Single_Form7::FormKeyPress(event);
}

TF_ClassificacaoFinal::Estado TF_ClassificacaoFinal::estado() const {
    switch (inicio_->etapa()) {
        case Inicio::Etapa::Criada:
        case Inicio::Etapa::Abrindo:
            return Estado::Criada;
        case Inicio::Etapa::Pronta:
            return Estado::Pronta;
        case Inicio::Etapa::Degradada:
            return Estado::Degradada;
        case Inicio::Etapa::Fechada:
            return Estado::Fechada;
    }
    return Estado::Criada;
}

void TF_ClassificacaoFinal::showEvent(QShowEvent* event) {
    TCF_Single_Form7::showEvent(event);
    // The show step runs when the screen is opened, not each time the window comes back (the
    // keep-in-front restoring it, a hide and show): it would reset the slaughter date and the
    // choices, and reopen the reader losing what is on the line.
    const Inicio::Etapa etapa = inicio_->etapa();
    if (inicioAgendado_ || (etapa != Inicio::Etapa::Criada && etapa != Inicio::Etapa::Fechada))
        return;
    inicioAgendado_ = true;
    // The show step may ask the operator (the printer port, a start-up error): it runs once the
    // window is on screen.
    QTimer::singleShot(0, this, [this] {
        inicioAgendado_ = false;
        FormShow();
    });
}

void TF_ClassificacaoFinal::FormShow() {
    if (!isVisible())
        return;
    forms::executarProtegido(this, [this] { inicio_->FormShow(); });
    // What the reader sent while the screen was opening is read now (or refused, on a screen
    // that did not open).
    forms::executarProtegido(this, [this] { leitor_->lerRetidos(); });
}

void TF_ClassificacaoFinal::closeEvent(QCloseEvent* event) {
    if (inicio_->etapa() != Inicio::Etapa::Fechada)
        forms::executarProtegido(this, [this] { inicio_->FormClose(); });
    TCF_Single_Form7::closeEvent(event);
}

}  // namespace korva::station
