/*
 * Prints the station's labels through a shared engine, ctx_.vImpressaoEtq, and prints blank labels
 * over a port channel of its own. Parameters, printer lists and slaughter date are copied into the
 * engine by configurarImpressao; the carcass prints then pass the layout checks and run with a
 * progress bar. A print after a recording lets its failure reach the caller, while the two
 * reprints turn an ordinary failure into a message. The button handlers first require the engine
 * to be ready, then hold an Ocupado for as long as they run.
 */
#include "Etiquetas.h"

#include "ClassificacaoFinalLayout.h"
#include "ClassificacaoFinalPortasImpressoras.h"
#include "ClassificacaoFinalSegundaVia.h"
#include "data/DatabaseError.h"
#include "data/Query.h"
#include "forms/DBComboBox.h"
#include "forms/Protegido.h"
#include "labels/CanalPorta.h"
#include "labels/ImprimeEtq.h"
#include "labels/MontarCampo.h"
#include "labels/ProgressoWidgets.h"
#include "session/Consultas.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QThread>
#include <QToolButton>

namespace korva::station {

namespace {

const QString kEstacao = QStringLiteral("F_ClassificacaoFinal");

QString semLayout() {
    return QStringLiteral(
        "É necessário informar o layout e quantidade de etiquetas\r a ser impressa no programa "
        "\"Parâmetros Compra de Gado\" !");
}

// The blank label's statement must take the three parameters; they stay without values (NULL),
// which is what leaves the label blank.
void vincularEmBranco(data::Query& q, int layout) {
    const struct {
        const char* nome;
        const char* texto;
        data::ParamType tipo;
    } parametros[] = {{"CRACHA", "cracha", data::ParamType::Integer},
                      {"DATA_ABATE", "Data Abate", data::ParamType::DateTime},
                      {"EMPRESA", "Empresa", data::ParamType::Integer}};
    for (const auto& p : parametros) {
        // A layout statement lacking one of the three is refused before it is opened, with a
        // message that names the parameter and the layout.
        if (!q.hasParam(QLatin1String(p.nome)))
            throw std::runtime_error((QStringLiteral("Atenção! Parametro ") + QString::fromUtf8(p.texto) +
                                      QStringLiteral(", não localizado no Layoult ") +
                                      QString::number(layout))
                                         .toStdString());
        q.param(QLatin1String(p.nome)).setNull(p.tipo);
    }
}

}  // namespace

// The hook, the button handlers and the list callbacks capture this, so the object has to live as
// long as the window can still call them.
Etiquetas::Etiquetas(ContextoEstacao& ctx) : ctx_(ctx) {
    ControlesTela& c = ctx_.c;
    QWidget* janela = &ctx_.janela;
    ctx_.ganchos.ImprimeEtiquetas = [this] { imprimirAposGravar(); };
    QObject::connect(c.B_UltimaEtiqueta, &QToolButton::clicked, janela,
                     forms::protegido(janela, [this] { B_UltimaEtiquetaClick(); }));
    QObject::connect(c.B_SegundaVia, &QToolButton::clicked, janela,
                     forms::protegido(janela, [this] { B_SegundaViaClick(); }));
    QObject::connect(c.B_EtiquetaBranco, &QToolButton::clicked, janela,
                     forms::protegido(janela, [this] { B_EtiquetaBrancoClick(); }));
    // A printer changed: the engine follows at once (the workstation row is written by the list).
    for (forms::DBComboBox* lista : {c.cmbPorta1, c.cmbPorta2}) {
        // The callback already on the list is kept and run first, so its work is not lost when
        // this one takes its place. The engine may not exist yet when a port changes, hence the
        // test before configuring it.
        auto anterior = lista->aoMudar;
        lista->aoMudar = [this, anterior] {
            if (anterior)
                anterior();
            if (ctx_.vImpressaoEtq)
                configurarImpressao();
        };
    }
}

// Dereferences the engine without a test, so callers make sure it exists. Call it again after a
// change of parameters, ports or slaughter date, since the engine holds copies.
void Etiquetas::configurarImpressao() {
    const ParametrosEstacao& p = ctx_.parametros;
    ControlesTela& c = ctx_.c;
    labels::TImprimeEtqClass& m = *ctx_.vImpressaoEtq;
    m.ExecLayoutImpressaoDataUtilizacao = true;
    m.ExecRegistraImpressao = true;
    m.IDLayout = p.LAYOUT_ETIQUETA_CLASSIFICACAO;
    m.DataAbate = QDateTime(ctx_.dataAbate(), QTime(0, 0));
    m.QtdeEtiqueta = p.QUANTIDADE_ETIQUETAS;
    m.Config[0].Porta = c.cmbPorta1->currentText();
    m.Config[1].Porta = c.cmbPorta2->currentText();
    m.Config[0].Pecas.clear();
    m.Config[1].Pecas.clear();
    // Two-printer mode needs both the parameter and a second port. With the parameter at 1 and the
    // second list empty, the station works as with one printer.
    m.ImpressaoSimultanea = p.UTILIZA_ETIQUETAS_SIMULTANEAS == 1 && !c.cmbPorta2->currentText().isEmpty();
    if (!m.ImpressaoSimultanea) {
        // One printer takes all three pieces. The second list was emptied above, so no pieces from
        // an earlier two-printer setup remain there.
        m.Config[0].Pecas = QStringLiteral("1,2,3");
        return;
    }
    // Builds a comma list from three switches: 1, 0, 1 gives "1,3,", and chop removes the last
    // comma to leave "1,3". With all three at 0 the list is empty, and chop does nothing to an
    // empty string.
    auto pecas = [](int traseiro, int pontaAgulha, int dianteiro) {
        QString lista;
        if (traseiro > 0)
            lista += QStringLiteral("1,");
        if (pontaAgulha > 0)
            lista += QStringLiteral("2,");
        if (dianteiro > 0)
            lista += QStringLiteral("3,");
        lista.chop(1);
        return lista;
    };
    m.Config[0].Pecas = pecas(p.IMPRIMIR_P1_TRASEIRO, p.IMPRIMIR_P1_PONTA_AGULHA, p.IMPRIMIR_P1_DIANTEIRO);
    m.Config[1].Pecas = pecas(p.IMPRIMIR_P2_TRASEIRO, p.IMPRIMIR_P2_PONTA_AGULHA, p.IMPRIMIR_P2_DIANTEIRO);
}

// Throws Abort after its own message, so callers must let Abort through and not show a second one.
// A layout number of 0 is tested first because the other message quotes the number.
void Etiquetas::validarLayoutImpressao() {
    const ParametrosEstacao& p = ctx_.parametros;
    if (p.LAYOUT_ETIQUETA_CLASSIFICACAO == 0) {
        ctx_.MostraMensagem(semLayout(), 18);
        throw data::Abort();
    }
    if (p.LAYOUT_ATIVO == 0) {
        ctx_.MostraMensagem(QStringLiteral("O Layout (") + QString::number(p.LAYOUT_ETIQUETA_CLASSIFICACAO) +
                                QStringLiteral(") parametrizado nos Parâmetros de Compra Gado, encontra-se "
                                               "\"Inativo\"!"),
                            10);
        throw data::Abort();
    }
}

void Etiquetas::imprimirEtiquetas(const QString& codigo, bool ultima, int segundaVia, const QString& porta,
                                  const QString& banda) {
    // Checked before the bar and caption are created, so a refused layout leaves the progress
    // display untouched.
    validarLayoutImpressao();
    labels::BarraProgressoWidget barra(ctx_.c.Gauge1);
    labels::LegendaWidget legenda(ctx_.c.lblEtiquetas);
    // The bar and its caption go away on every path, a failure included.
    struct Esconde {
        labels::BarraProgressoWidget& b;
        labels::LegendaWidget& l;
        ~Esconde() {
            b.esconder();
            l.esconder();
        }
    } esconde{barra, legenda};
    ctx_.vImpressaoEtq->imprimirEtiquetas(&barra, &legenda, codigo, ultima, segundaVia, porta, banda);
}

// Handlers are tried in order, so the two that rethrow must stand before the general one. A lost
// connection goes on to the caller, and so does Abort, whose message has already been shown; other
// standard exceptions end here as a message.
void Etiquetas::imprimir(const QString& codigo, bool ultima, int segundaVia, const QString& porta,
                         const QString& banda) {
    try {
        imprimirEtiquetas(codigo, ultima, segundaVia, porta, banda);
    } catch (const data::ConnectionError&) {
        throw;
    } catch (const data::Abort&) {
        throw;
    } catch (const std::exception& erro) {
        ctx_.MostraMensagem(QString::fromUtf8(erro.what()), 12);
    }
}

// Takes badge and band from the station state of the carcass just recorded. The segundaVia
// argument is 0 here and 1 in the reprints, and the empty port leaves the choice of printer to the
// engine's setup.
void Etiquetas::imprimirAposGravar() {
    // The recording shows a failure itself.
    imprimirEtiquetas(ctx_.estado.vCracha, false, 0, QString(), ctx_.estado.vBanda);
}

void Etiquetas::B_UltimaEtiquetaClick() {
    // The engine is made by the show step; a badge read while the dialogs are open waits.
    if (!ctx_.exigir(Prontidao::Requisito::Etiquetas))
        return;
    Ocupado ocupado(ctx_);
    labels::TImprimeEtqClass& m = *ctx_.vImpressaoEtq;
    // Stays empty with one printer, and also when the operator picks both ports in the dialog.
    QString porta;
    if (m.ImpressaoSimultanea) {
        TF_ClassificacaoFinalPortasImpressoras dialogo(&ctx_.janela);
        dialogo.grpImprimir->preencher(m.Config[0].Porta, m.Config[1].Porta);
        if (dialogo.exec() != QDialog::Accepted)
            return;
        porta = dialogo.grpImprimir->porta();
    }
    // The last carcass this station recorded, never one whose recording was refused.
    const UltimaEtiqueta& ultima = ctx_.estado.ultimaEtiqueta;
    imprimir(ultima.cracha, true, 1, porta, ultima.banda);
}

void Etiquetas::B_SegundaViaClick() {
    if (!ctx_.exigir(Prontidao::Requisito::Etiquetas))
        return;
    Ocupado ocupado(ctx_);
    // Comes before the mode and ports are read below, so the dialog shows what the lists and
    // parameters hold now.
    configurarImpressao();
    labels::TImprimeEtqClass& m = *ctx_.vImpressaoEtq;
    TF_ClassificacaoFinalSegundaVia dialogo(ctx_.conexao, ctx_.dataAbate(), &ctx_.janela);
    dialogo.Form = kEstacao;
    if (m.ImpressaoSimultanea) {
        dialogo.grpImprimir->preencher(m.Config[0].Porta, m.Config[1].Porta);
        // The panel starts hidden, and the dialog reads a port only if the panel is visible.
        // Without this call a choice between printers would be ignored.
        dialogo.pnlPortas->show();
    }
    dialogo.SegundaVia = [this](const QString& cracha, const QString& porta, const QString& banda) {
        SegundaVia(cracha, porta, banda);
    };
    // The result is not needed: printing happens inside the callback, while the dialog is still
    // open.
    dialogo.exec();
}

void Etiquetas::SegundaVia(const QString& pCodigo_Barra, const QString& pPorta, const QString& pBanda) {
    imprimir(pCodigo_Barra, false, 1, pPorta, pBanda);
}

void Etiquetas::B_EtiquetaBrancoClick() {
    if (!ctx_.exigir(Prontidao::Requisito::Etiquetas))
        return;
    Ocupado ocupado(ctx_);
    const ParametrosEstacao& p = ctx_.parametros;
    ControlesTela& c = ctx_.c;
    TF_ClassificacaoFinalLayout dialogo(ctx_.conexao, &ctx_.janela);
    dialogo.edtLayout->setText(QString::number(p.LAYOUT_ETIQUETA_CLASSIFICACAO));
    dialogo.lblDescricao->setText(
        session::F_BuscaValor(ctx_.conexao, QStringLiteral("KORVA_VEN.LAYOUT_EXP"),
                              QStringLiteral("DESCRICAO"), QStringLiteral("ID_LAYOUT_EXP"),
                              p.LAYOUT_ETIQUETA_CLASSIFICACAO, QStringLiteral("ATIVO = 1"))
            .toString());
    // Looks at the parameter alone, unlike configurarImpressao. With the parameter at 1 and no
    // second port, the dialog still lists the first port, and the choice is read from there.
    const bool simultaneas = p.UTILIZA_ETIQUETAS_SIMULTANEAS == 1;
    if (simultaneas) {
        for (forms::DBComboBox* lista : {c.cmbPorta1, c.cmbPorta2}) {
            if (lista->currentIndex() >= 0 && !lista->currentText().isEmpty())
                dialogo.adicionarPorta(lista->currentText());
        }
    }
    const int resultado = dialogo.exec();
    // In one-printer mode no port was added to the dialog, so the port comes from the first list.
    // imprimirEtiquetaBranco opens the port stored here.
    ctx_.estado.porta = simultaneas ? dialogo.cmbPorta->currentText() : c.cmbPorta1->currentText();
    if (resultado != QDialog::Accepted)
        return;
    if (dialogo.layout() == 0) {
        ctx_.MostraMensagem(QStringLiteral("É necessário informar o layout!"), 18);
        throw data::Abort();
    }
    // Must be set before the call below, which takes its layout from this member and receives just
    // the number of copies.
    layout_impressao = dialogo.layout();
    imprimirEtiquetaBranco(dialogo.edtQtde->value());
}

// Works in two passes over one query object. The layout's own statement runs first, with its
// parameters NULL, and montarCampos fills TempSQL from it; the statement made from both texts then
// yields the rows written to the port. Throws if the layout is 0 or a parameter is missing.
void Etiquetas::imprimirEtiquetaBranco(int copias) {
    const int layout = static_cast<int>(layout_impressao);
    if (layout == 0) {
        ctx_.MostraMensagem(semLayout(), 18);
        throw data::Abort();
    }
    // The dialog accepts 0 copies, which prints one label.
    if (copias == 0)
        copias = 1;
    labels::CanalPorta canal;  // closed on every path
    // TempSQL is a member, so without this an exception would leave its text behind for the next
    // blank label.
    struct Limpa {
        QString& sql;
        ~Limpa() { sql.clear(); }
    } limpa{TempSQL};
    canal.abrir(ctx_.estado.porta, labels::Codificacao::CodePage, ctx_.vImpressaoEtq->Portas);

    const QString sqlLayout =
        session::F_BuscaValor(ctx_.conexao, QStringLiteral("KORVA_VEN.LAYOUT_EXP"), QStringLiteral("SQL"),
                              QStringLiteral("ID_LAYOUT_EXP"), layout, QStringLiteral("ATIVO = 1"))
            .toString();
    data::Query q(ctx_.conexao);
    q.setSql(sqlLayout);
    vincularEmBranco(q, layout);
    q.open();
    labels::TImprimeEtqClass::montarCampos(ctx_.conexao, layout, q, TempSQL);

    q.setSql(labels::sqlRenderizacao(TempSQL, sqlLayout));
    // The query now holds a different statement, so the parameters have to be checked and set to
    // NULL again.
    vincularEmBranco(q, layout);
    q.open();

    labels::BarraProgressoWidget barra(ctx_.c.Gauge1);
    labels::LegendaWidget legenda(ctx_.c.lblEtiquetas);
    legenda.mostrar();
    barra.mostrar(copias);
    QThread::msleep(static_cast<unsigned long>(ctx_.esperas.etiquetaBrancoMs));
    // Hides the display and passes the failure on unchanged; the channel and TempSQL are cleaned
    // up by their destructors.
    try {
        labels::TImprimeEtqClass::escreverCopias(canal, q, copias, &barra, 0);
    } catch (...) {
        legenda.esconder();
        barra.esconder();
        throw;
    }
    legenda.esconder();
    barra.esconder();
    TempSQL.clear();
    canal.fechar();
    // Comes last, so a print that fails earlier does not count as a use of the layout.
    labels::TImprimeEtqClass::registrarUtilizacaoLayout(ctx_.conexao, layout);
}

}  // namespace korva::station
