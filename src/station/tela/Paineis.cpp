/*
 * Binds the station's grids to their datasets once, at construction, and from then on works by
 * reopening those datasets and showing or hiding the panels around them. The recording calls back
 * through the AtualizaPaineis hook, the timer reopens just the classified carcasses, and the
 * species dataset's events drive the age bands. The hook and the events capture this object, so it
 * must stay alive and in place for as long as they can fire. The queries take their company,
 * slaughter date and filters from the shared context at each call, so a change there shows at the
 * next refresh.
 */
#include "Paineis.h"

#include <QHeaderView>

#include "data/DatabaseError.h"
#include "forms/DBGrid.h"
#include "forms/DBLookupComboBox.h"
#include "session/Consultas.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"
#include "station/leitura/Ocorrencias.h"

#include <QToolButton>
#include <QWidget>

namespace korva::station {

namespace {
const QString kSequencia = QStringLiteral("SEQUENCIA_ABATE");
}

Paineis::Paineis(ContextoEstacao& ctx, Ocorrencias& ocorrencias) : ctx_(ctx), ocorrencias_(ocorrencias) {
    // The recording reads the panels again after each run.
    ctx_.ganchos.AtualizaPaineis = [this] { AtualizaPaineis(); };
    ControlesTela& c = ctx_.c;
    DadosEstacao& d = ctx_.dados;
    c.gridClassificados->setDataSet(d.cds_Classificados,
                                    {{QStringLiteral("LOTE"), QStringLiteral("Lote")},
                                     {QStringLiteral("GENERO"), QStringLiteral("Genero")},
                                     {QStringLiteral("QTDE"), QStringLiteral("Qtde.")}});
    c.gridAClassificar->setDataSet(d.cds_AClassificar, {{QStringLiteral("LOTE"), QStringLiteral("Lote")},
                                                        {QStringLiteral("QTDE"), QStringLiteral("Qtde.")}});
    c.gridCarcacasClassificadas->setDataSet(
        d.CDS_CarcacasClassificadas,
        {{kSequencia, QStringLiteral("Sequência")},
         {QStringLiteral("BANDA"), QStringLiteral("Banda")},
         {QStringLiteral("HORA_CLASSIFICACAO"), QStringLiteral("Hora Classificação")},
         {QStringLiteral("SIGLA"), QStringLiteral("Habilitação")}});
    // "Hora Classificação" is wider than a column: the headers wrap, on two lines.
    QHeaderView* cabecalho = c.gridCarcacasClassificadas->horizontalHeader();
    // TextWordWrap lets a long title break, but the header still needs room for the second line:
    // two line spacings plus 8 pixels, so a 15-pixel spacing gives at least 38.
    cabecalho->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    cabecalho->setMinimumHeight(2 * cabecalho->fontMetrics().lineSpacing() + 8);

    // The species list: with a record on screen and the gender confirmed here it moves to the
    // record's species; from then on each move reloads the age bands of the species moved to.
    d.cds_Especie.beforeOpen = [this](data::ClientDataSet&) { ctx_.estado.vAtualizarScroll = false; };
    // The locate runs while vAtualizarScroll is still false, so placing the list on the record's
    // species does not reopen the age bands. Raising the flag first would make the list's own
    // positioning count as a move by the operator.
    d.cds_Especie.afterOpen = [this](data::ClientDataSet& especies) {
        data::ClientDataSet& r = ctx_.dados.cds_Registro;
        if (r.isActive() && !r.isEmpty() && ctx_.parametros.INFORMA_GENERO_PRIMEIRO_PONTO == 1 &&
            ctx_.parametros.CONFIRMAR_GENERO_CLAS_FINAL == 1)
            especies.locate(QStringLiteral("ID_ESPECIE_GADO"),
                            r.fieldByName(QStringLiteral("ID_ESPECIE")).value());
        ctx_.estado.vAtualizarScroll = true;
    };
    // An empty species list has no ID to load by, so the age bands stay as they were.
    d.cds_Especie.afterScroll = [this](data::ClientDataSet& especies) {
        if (ctx_.estado.vAtualizarScroll && !especies.isEmpty())
            ctx_.dados.abrirIdades(especies.fieldByName(QStringLiteral("ID_ESPECIE_GADO")).value());
    };
}

bool Paineis::painelPorLote() const {
    return ctx_.estado.codigoPaisEmpresa == QLatin1String("5860");
}

// The per-lot data is queried just for the plants that show that panel; the other two lists are
// reopened in either case.
void Paineis::AtualizaPaineis() {
    DadosEstacao& d = ctx_.dados;
    const bool porLote = painelPorLote();
    ctx_.c.pnlLote->setVisible(porLote);
    if (porLote)
        d.abrirPorLote(ctx_.empresa(), ctx_.dataAbate());
    d.abrirUltimaClassificacao(ctx_.empresa(), ctx_.dataAbate(), ctx_.estado.FVerificaTerminalDIF);
    d.abrirCarcacasClassificadas(ctx_.empresa(), ctx_.dataAbate(), ctx_.estado.FVerificaTerminalDIF,
                                 ctx_.porBanda());
}

// The reversal button goes with the carcass panel, and the right column stays while either panel
// needs it. For example, MODO_CLASSIFICACAO_FINAL 1 with UTILIZA_APONTAMENTO_OCORRENCIA 1 leaves
// the column with the occurrences alone.
void Paineis::ConfiguraPaineisLaterais() {
    ControlesTela& c = ctx_.c;
    const bool carcacas = ctx_.parametros.MODO_CLASSIFICACAO_FINAL == 0;
    const bool ocorrencias = ctx_.parametros.UTILIZA_APONTAMENTO_OCORRENCIA == 1;
    c.pnlCarcacasClassificadas->setVisible(carcacas);
    c.bEstorno->setVisible(carcacas);
    c.pnlOcorrenciasQualidades->setVisible(ocorrencias);
    c.pnlDireita->setVisible(carcacas || ocorrencias);
    if (ocorrencias)
        ocorrencias_.configurarPainel();
}

void Paineis::TimerClassificadosTimer() {
    data::ClientDataSet& lista = ctx_.dados.CDS_CarcacasClassificadas;
    // The sequence is copied before the reopening replaces the rows; 0 stands for a list that was
    // closed or empty.
    const QVariant lembrada =
        lista.isActive() && !lista.isEmpty() ? lista.fieldByName(kSequencia).value() : QVariant(0);
    try {
        ctx_.dados.abrirCarcacasClassificadas(ctx_.empresa(), ctx_.dataAbate(),
                                              ctx_.estado.FVerificaTerminalDIF, ctx_.porBanda());
    } catch (const data::ConnectionError&) {
        // Just the lost connection is muted after its first report; other errors pass through each
        // time and leave the flag alone.
        if (quedaAvisada_)
            return;
        quedaAvisada_ = true;
        throw;
    }
    // Reached after a reopening that worked, so the next outage is reported again.
    quedaAvisada_ = false;
    // The search is skipped when the reopened list already stands on the remembered row. If the
    // operator was on 120 and the list reopens on 95, it goes back to 120.
    if (!lista.isEmpty() && !data::sameValue(lista.fieldByName(kSequencia).value(), lembrada))
        lista.locate(kSequencia, lembrada);
}

}  // namespace korva::station
