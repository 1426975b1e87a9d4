/*
 * Takes the station screen through its stages: created, opening, ready or degraded, and closed.
 * Creation finds the workstation and company and loads the peripheral settings, which the show
 * step relies on. The show step is a fixed chain whose later links use what earlier ones left in
 * the shared context; an exception in it leaves the screen degraded. Closing stops the timers and
 * the sender and frees the printing object, and a new show can start from there.
 */
#include "Inicio.h"

#include "Paineis.h"
#include "forms/ControleMensagem.h"
#include "forms/DBComboBox.h"
#include "forms/DBEdit.h"
#include "forms/DBLookupComboBox.h"
#include "forms/Mensagem7.h"
#include "labels/ImprimeEtq.h"
#include "labels/PortaLeitor.h"
#include "session/ConfiguracaoLocal.h"
#include "session/Consultas.h"
#include "session/Estacao.h"
#include "station/contexto/Camaras.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"
#include "station/etiquetas/Etiquetas.h"
#include "station/etiquetas/Graficos.h"
#include "station/gravacao/Rastreabilidade.h"
#include "station/leitura/Comandos.h"
#include "station/leitura/Identificacao.h"
#include "station/leitura/LeitorCracha.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

namespace korva::station {

namespace {

// The workstation has no row: shown, and the start-up goes on.
class EstacaoNaoCadastrada : public std::runtime_error {
  public:
    explicit EstacaoNaoCadastrada(const QString& texto) : std::runtime_error(texto.toStdString()) {}
};

const QString kTipoSequenciaAusente = QStringLiteral(
    "Atenção! Parâmetro \"Tipo Sequência Abate\" não informado nas configurações globais do sistema");

}  // namespace

Inicio::Inicio(ContextoEstacao& ctx, const Partes& p)
    : ctx_(ctx),
      identificacao_(p.identificacao),
      leitor_(p.leitor),
      comandos_(p.comandos),
      etiquetas_(p.etiquetas),
      graficos_(p.graficos),
      paineis_(p.paineis),
      rastreabilidade_(p.rastreabilidade) {}

QString Inicio::F_EstacaoTrabalho() {
    // The name is looked up once and kept; FormCreate() clears it first, so a new creation looks
    // it up again. An empty result is asked for again on the next call.
    if (ctx_.estado.estacaoTrabalho.isEmpty())
        ctx_.estado.estacaoTrabalho = session::F_NomeEstacao();
    return ctx_.estado.estacaoTrabalho;
}

void Inicio::VerificaTerminalDIF() {
    // Needs the peripheral settings already loaded. Only 1 sets the flag, which chooses the title
    // and is passed on when the last badge is looked up.
    ctx_.estado.FVerificaTerminalDIF = ctx_.parametroPeriferico.terminalDIF == 1;
}

void Inicio::FormCreate() {
    ctx_.estado.estacaoTrabalho.clear();
    const QString estacao = F_EstacaoTrabalho();
    ctx_.estado.v_DEFAULT_COMPANY = session::F_EmpresaAtual(ctx_.conexao);
    ctx_.parametroPeriferico =
        labels::carregarParametrizacaoPeriferico(ctx_.conexao, ctx_.empresa(), estacao);
    VerificaTerminalDIF();
    QLabel* terminal = ctx_.c.lblTerminal;
    terminal->setToolTip(QStringLiteral("Estação de Trabalho: ") + estacao);
    const bool dif = ctx_.estado.FVerificaTerminalDIF;
    terminal->setText(dif ? QStringLiteral("Classificação DIF") : QStringLiteral("Classificação Final"));
    QPalette p = terminal->palette();
    p.setColor(QPalette::WindowText, dif ? QColor(Qt::red) : QColor(0, 0, 128));
    terminal->setPalette(p);
}

bool Inicio::FormShow() {
    bool pronta = true;
    // While the stage is Abrindo, the window's showEvent() schedules no second show, even if a
    // message in here lets events run.
    ctx_.prontidao.etapa = Etapa::Abrindo;
    ctx_.prontidao.parametrosLidos = false;
    // Whatever leaves the show step early leaves the screen degraded, never half open.
    struct Termino {
        // A reference to the stage in the context, so the destructor writes the final stage on
        // every way out, including an exception the catch below does not take.
        Etapa& etapa;
        Etapa fim = Etapa::Degradada;
        ~Termino() { etapa = fim; }
    } termino{ctx_.prontidao.etapa};
    try {
        passosComErro();
    } catch (const std::exception& erro) {
        ctx_.c.TimerClassificados->stop();
        ctx_.MostraMensagem(QString::fromUtf8(erro.what()), 12);
        pronta = false;
    }
    // The label graphics and the confirmation sound are set up whatever happened above; the
    // sound is looked for each time it plays.
    graficos_.reabrirPacotesLayout();
    // Reached only if the label graphics reopened without an exception; otherwise the guard keeps
    // Degradada even when all the steps went well.
    termino.fim = pronta ? Etapa::Pronta : Etapa::Degradada;
    return pronta;
}

Inicio::Etapa Inicio::etapa() const {
    return ctx_.prontidao.etapa;
}

// The order matters. The sequence type is read before the badge and last classification lookups
// that use it, the parameters before the controls they show or hide, and the address list is
// hidden by ajustarControles() before ultimaClassificacao() may show it. A throw skips the
// remaining steps, and TimerClassificados stays stopped because it starts on the last line.
void Inicio::passosComErro() {
    ControlesTela& c = ctx_.c;
    c.TimerClassificados->stop();
    reiniciarEstado();
    lerDataEConfiguracao();
    prepararLeitor();
    carregarParametros();
    ajustarControles();
    verificarPortas();
    lembrarUltimoCracha();
    ultimaClassificacao();
    ajustarPaineisLaterais();

    ctx_.vImpressaoEtq = std::make_unique<labels::TImprimeEtqClass>(ctx_.conexao);
    etiquetas_.configurarImpressao();

    // Only 0 leaves the quality open to the operator; any other value disables both the list and
    // its field.
    const bool qualidadeManual = ctx_.parametros.UTILIZA_CLASS_AUTO_CARCACA == 0;
    c.DBLookupComboBox3->setEnabled(qualidadeManual);
    c.DBEditQualidade->setEnabled(qualidadeManual);

    c.TimerClassificados->start();
}

void Inicio::reiniciarEstado() {
    EstadoTela& e = ctx_.estado;
    e.vBanda = QStringLiteral("AB");
    e.vAtualizarScroll = false;
    ctx_.dados.Q_TestaMetodo.close();
    ctx_.dados.Q_TestaMetodo.open();
    // With the service registered, the queue's sender runs while the screen is open.
    rastreabilidade_.iniciarRemetente();
    comandos_.limparCaptura();
    e.vEndereco = QVariant();
}

void Inicio::lerDataEConfiguracao() {
    EstadoTela& e = ctx_.estado;
    // One reading of the server's clock serves both the slaughter date and the storage plan, so
    // they belong to the same day even if midnight passes in between.
    const QDateTime servidor = session::F_DataServidor(ctx_.conexao);
    ctx_.c.cxDateEditDataAbate->setDate(servidor.date());
    e.utilizaPlanoArmazenagem = ctx_.dados.planoArmazenagem(ctx_.empresa(), servidor.date());

    e.vTipoSequenciaAbate = session::F_Configuracao(ctx_.conexao, QStringLiteral("TIPO_SEQUENCIA_ABATE"));
    // Without the sequence type the show step ends here, before the reader and the parameters, so
    // parametrosLidos is still false on the degraded screen.
    if (e.vTipoSequenciaAbate.isNull() || e.vTipoSequenciaAbate.toString().isEmpty())
        throw std::runtime_error(kTipoSequenciaAusente.toStdString());
    e.codigoPaisEmpresa =
        session::F_Configuracao(ctx_.conexao, QStringLiteral("codigo_pais_empresa")).toString();
}

void Inicio::prepararLeitor() {
    ControlesTela& c = ctx_.c;
    if (ctx_.parametroPeriferico.TerminalSemPortaSerial != 0) {
        c.B_Porta->setEnabled(false);
    } else {
        c.B_Porta->setEnabled(true);
        leitor_.ConfiguraLeitor();
    }
    leitor_.AjustaCampoCracha();
}

void Inicio::carregarParametros() {
    ctx_.dados.abrirParametros(ctx_.empresa());
    ctx_.parametros = lerParametros(ctx_.dados.Q_Parametros);
    // Set only once the parameters are open and read. A later step may still fail, so a degraded
    // screen can have this flag true.
    ctx_.prontidao.parametrosLidos = true;
}

void Inicio::ajustarControles() {
    ControlesTela& c = ctx_.c;
    const ParametrosEstacao& p = ctx_.parametros;
    if (p.manterFoco())
        c.TimerFocoAutomatico->start();
    else
        c.TimerFocoAutomatico->stop();

    c.pnlIdade->setVisible(p.INFORMAR_IDADE_CLASSIF_FINAL == 1);
    if (!c.CheckBoxEtiqueta->isChecked()) {
        for (QWidget* lista :
             {static_cast<QWidget*>(c.DBLookupComboBox1), static_cast<QWidget*>(c.DBLookupComboBox2),
              static_cast<QWidget*>(c.DBLookupComboBox3), static_cast<QWidget*>(c.DBLookupComboBox4)})
            lista->setVisible(false);
        // isVisible() is also false while the window itself is hidden. It works here, and in the
        // height sum of ajustarEnderecamento(), because the window runs the show step only when it
        // is on screen.
        if (c.pnlIdade->isVisible())
            c.cmbIdade->setVisible(false);
    }

    ajustarEnderecamento();

    if (!identificacao_.F_InformaGenero())
        c.DBLookupComboBox1->setVisible(false);
}

void Inicio::ajustarEnderecamento() {
    ControlesTela& c = ctx_.c;
    // Both conditions must hold: with the parameter at 1 but a plan value of 1, the address
    // controls stay hidden.
    const bool enderecaAqui =
        ctx_.parametros.UTILIZA_END_CLASS_FINAL == 1 && ctx_.estado.utilizaPlanoArmazenagem == 0;
    c.lblEnderecamento->setVisible(enderecaAqui);
    c.DBEditEnderecamento->setVisible(enderecaAqui);
    c.GroupBox3->setVisible(enderecaAqui);
    // Hidden even where the station addresses carcasses; ultimaClassificacao() shows it once there
    // is a classification to start from.
    c.DBLookupComboBox5->setVisible(false);
    int altura = (enderecaAqui ? kAlturaComEndereco : kAlturaSemEndereco) + kAlturaFaixaSituacao;
    // Each panel adds its own share: an age panel 30 high adds 32. The total is fixed, so showing
    // or hiding a panel later needs this sum again.
    if (c.pnlIdade->isVisible())
        altura += c.pnlIdade->height() + 2;
    if (paineis_.painelPorLote())
        altura += c.pnlLote->height();
    ctx_.janela.setFixedHeight(altura);
}

void Inicio::lembrarUltimoCracha() {
    EstadoTela& e = ctx_.estado;
    const QString ultimo = ctx_.dados.ultimoCracha(ctx_.empresa(), ctx_.dataAbate(), e.FVerificaTerminalDIF,
                                                   e.vTipoSequenciaAbate.toString() == QLatin1String("E"));
    // An empty answer leaves the badge and the last label as they were. Otherwise the badge is
    // paired with vBanda, which reiniciarEstado() has set to AB.
    if (!ultimo.isEmpty()) {
        e.vCracha = ultimo;
        e.ultimaEtiqueta = {ultimo, e.vBanda};
    }
}

void Inicio::ajustarPaineisLaterais() {
    // The panels are settled before the width, which counts the right side only if its panel is
    // not hidden.
    paineis_.AtualizaPaineis();
    paineis_.ConfiguraPaineisLaterais();
    ctx_.janela.setFixedWidth(kLarguraCentro +
                              (ctx_.c.pnlDireita->isVisibleTo(&ctx_.janela) ? kLarguraDireita : 0));
}

void Inicio::verificarPortas() {
    ControlesTela& c = ctx_.c;
    data::ClientDataSet& portas = ctx_.dados.cdsParametroBalanca;
    try {
        // Only a missing row is caught below; a database error passes on to FormShow() and
        // degrades the screen.
        ctx_.dados.abrirParametroBalanca(ctx_.empresa(), F_EstacaoTrabalho());
        c.lblImpressora->setText(QStringLiteral("Impressora"));
        if (portas.isEmpty())
            throw EstacaoNaoCadastrada(QStringLiteral("Estação de trabalho não cadastrada. ") +
                                       F_EstacaoTrabalho());
        // A null first port makes the operator choose one, which goes into both the screen's state
        // and the row. The printer count becomes 1 only if it was null, so a count already set is
        // kept.
        if (portas.fieldByName(QStringLiteral("PORTA_IMPRESSORA_1")).isNull()) {
            const QString escolhida = ctx_.mensagens.escolherPorta(&ctx_.janela);
            ctx_.estado.porta = escolhida;
            portas.edit();
            portas.fieldByName(QStringLiteral("PORTA_IMPRESSORA_1")).setValue(escolhida);
            if (portas.fieldByName(QStringLiteral("QTDE_IMPRESSORAS_ESTACAO")).isNull())
                portas.fieldByName(QStringLiteral("QTDE_IMPRESSORAS_ESTACAO")).setValue(1);
            portas.post();  // written to the database at once
        }
    } catch (const EstacaoNaoCadastrada& erro) {
        ctx_.mensagens.aviso(&ctx_.janela, QString::fromStdString(erro.what()), 0, false);
    }
    // The tests run in this order because a missing row, reported just above, leaves no field to
    // read.
    c.cmbPorta2->setVisible(portas.isActive() && !portas.isEmpty() &&
                            !portas.fieldByName(QStringLiteral("PORTA_IMPRESSORA_2")).isNull());
}

void Inicio::ultimaClassificacao() {
    ControlesTela& c = ctx_.c;
    DadosEstacao& d = ctx_.dados;
    const bool porEmpresa = ctx_.estado.vTipoSequenciaAbate.toString() == QLatin1String("E");
    const QDate hoje = session::F_DataServidor(ctx_.conexao).date();
    auto ultima = d.ultimaClassificacao(ctx_.empresa(), hoje, porEmpresa);
    // Looks back one day at most: with the server at 1 March it tries that day, then the last day
    // of February.
    if (!ultima)
        ultima = d.ultimaClassificacao(ctx_.empresa(), hoje.addDays(-1), porEmpresa);
    if (!ultima)
        return;  // the lists stay closed until the first badge
    // The lists are opened before their keys are chosen, and the ages depend on the species of
    // that classification.
    d.abrirEspecies(ultima->idLote, 0, QStringLiteral("M"));
    d.abrirListasFixas();
    d.abrirIdades(ultima->idEspecie);
    c.DBLookupComboBox1->setKeyValue(ultima->idEspecie);
    c.DBLookupComboBox2->setKeyValue(ultima->idTipificacao);
    c.DBLookupComboBox3->setKeyValue(ultima->idQualidade);
    c.DBLookupComboBox4->setKeyValue(ultima->idTipificacaoCarcaca);
    c.cmbIdade->setKeyValue(ultima->idIdade);
    // The address list is offered only where this station addresses carcasses.
    c.DBLookupComboBox5->setVisible(c.DBEditEnderecamento->isVisibleTo(&ctx_.janela));
    recarregarEnderecos(ctx_);
    // The address field is bound to this list's description, so moving to the first row fills it.
    // If it is still empty, there is no chamber to reopen.
    d.cds_Endereco.first();
    if (!c.DBEditEnderecamento->text().isEmpty())
        reabrirCamaraAtual(ctx_);
}

void Inicio::FormClose() {
    // Marked closed first: if a later step throws, the rest is skipped, but showEvent() can still
    // schedule a new show.
    ctx_.prontidao.etapa = Etapa::Fechada;
    ctx_.prontidao.parametrosLidos = false;
    ControlesTela& c = ctx_.c;
    c.TimerClassificados->stop();
    c.TimerFocoAutomatico->stop();
    c.TimerLeitorUSB->stop();
    ctx_.mensagens.Timer2().stop();
    ctx_.dados.Q_TestaMetodo.close();
    rastreabilidade_.pararRemetente();
    ctx_.vImpressaoEtq.reset();
    leitor_.fechar();
    labels::gravarConfiguracaoPorta(leitor_.porta(), QString(), QStringLiteral("PORT.INI"));
}

}  // namespace korva::station
