#include "DestinoCamara.h"

#include "ClassificacaoFinalMotivo.h"
#include "data/Query.h"
#include "forms/ControleMensagem.h"
#include "forms/DBLookupComboBox.h"
#include "forms/Mensagem7.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"

namespace korva::station {

namespace {

// The address's chamber when its latest opening entry of another slaughter date is not released.
const char* const kSqlCamaraLiberada =
    "SELECT ca.descricao\n"
    "  FROM korva_mat.camara ca\n"
    "  JOIN korva_mat.endereco_almoxarifado e ON e.id_camara = ca.id_camara\n"
    "  JOIN korva_pec.historico_abertura_camara c ON c.id_camara = ca.id_camara\n"
    " WHERE e.id_endereco_almoxarifado = CAST(:ID_ENDERECO_ALMOXARIFADO AS numeric(8,0))\n"
    "   AND c.liberada    = 0\n"
    "   AND c.data_abate = (SELECT max(h.data_abate) FROM korva_pec.historico_abertura_camara h\n"
    "                        WHERE h.id_camara = ca.id_camara\n"
    "                          AND h.data_abate <> CAST(:DATA_ABATE AS timestamp))";

// The most demanding destination among the other halves of the date stored at the address (band
// A side and band B side), and how many halves with a destination the address holds, the current
// one included. No other half: no row.
const char* const kSqlMenorPrioridadeCamara =
    "WITH lados AS (\n"
    "  SELECT r.id_registro_abate, r.procedencia_classfinal AS id_destino\n"
    "    FROM korva_pec.registro_abate r\n"
    "   WHERE r.data_abate = CAST(:DATA_ABATE AS timestamp)\n"
    "     AND r.id_endereco_almoxarifado = CAST(:id_endereco_almoxarifado AS numeric(8,0))\n"
    "     AND r.procedencia_classfinal IS NOT NULL\n"
    "  UNION ALL\n"
    "  SELECT r.id_registro_abate, r.procedencia_classfinal_b\n"
    "    FROM korva_pec.registro_abate r\n"
    "   WHERE r.data_abate = CAST(:DATA_ABATE AS timestamp)\n"
    "     AND r.id_endereco_almoxarifado_b = CAST(:id_endereco_almoxarifado AS numeric(8,0))\n"
    "     AND r.procedencia_classfinal_b IS NOT NULL)\n"
    "SELECT d.prioridade, d.sigla, d.descricao,\n"
    "       (SELECT count(*) FROM lados) AS qtde_registro_camara\n"
    "  FROM korva_pec.destino_abate d\n"
    " WHERE d.ativo = 1\n"
    "   AND d.tipo_destino = 'P'\n"
    "   AND d.prioridade = (SELECT min(o.prioridade)\n"
    "                         FROM lados l\n"
    "                         JOIN korva_pec.destino_abate o ON o.id_destino_abate = l.id_destino\n"
    "                        WHERE l.id_registro_abate <> CAST(:id_registro_abate AS numeric(8,0)))\n"
    " ORDER BY d.id_destino_abate";

// The destination the chamber's halves of that band were downgraded to, if any.
const char* const kSqlProcedenciaRebaixada =
    "SELECT d.descricao, d.prioridade, d.sigla\n"
    "  FROM korva_mat.endereco_almoxarifado e\n"
    "  JOIN korva_pec.destino_abate d\n"
    "    ON d.id_destino_abate = korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(\n"
    "         e.id_camara::double precision, CAST(:data_abate AS timestamp), CAST(:banda AS varchar))\n"
    " WHERE e.id_endereco_almoxarifado = CAST(:id_endereco_almoxarifado AS numeric(8,0))";

const char* const kSqlDestinoOrigem =
    "SELECT d.prioridade, d.sigla, d.descricao\n"
    "  FROM korva_pec.destino_abate d\n"
    " WHERE d.id_destino_abate = CAST(:id_destino_abate AS numeric(8,0))";

// A destination as the check reads it: no row reads priority 0 and empty texts.
struct Destino {
    double prioridade = 0;
    QString sigla;
    QString descricao;
};

Destino ler(data::Query& q) {
    Destino d;
    if (q.isEmpty())
        return d;
    d.prioridade = q.fieldByName(QStringLiteral("PRIORIDADE")).asFloat();
    d.sigla = q.fieldByName(QStringLiteral("SIGLA")).asString();
    d.descricao = q.fieldByName(QStringLiteral("DESCRICAO")).asString();
    return d;
}

// Tells the operator when the address's chamber was not released after its last slaughter date;
// not again when the run starts over with the question answered.
void avisarCamaraNaoLiberada(ContextoEstacao& ctx, const QDate& dataAbate) {
    data::Query liberada(ctx.conexao);
    liberada.setSql(QString::fromLatin1(kSqlCamaraLiberada));
    liberada.param(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")).setValue(ctx.estado.vEndereco);
    liberada.param(QStringLiteral("DATA_ABATE")).setDate(dataAbate);
    liberada.open();
    if (!liberada.isEmpty() && !ctx.estado.respostaDestino)
        ctx.aviso(QStringLiteral("Atenção! Câmara não esta liberada no Sistema"));
}

// What the check compares: the chamber's most demanding destination and how many halves with a
// destination the address holds, the destination the chamber's halves of the band were
// downgraded to, and the half's own destination.
struct DestinosCamara {
    Destino maisExigente;
    int qtdeRegistroCamara = 0;
    Destino procedenciaRebaixada;
    Destino carcaca;
};

DestinosCamara lerDestinos(ContextoEstacao& ctx, const QDate& dataAbate) {
    const EstadoTela& e = ctx.estado;
    data::ClientDataSet& r = ctx.dados.cds_Registro;
    const QVariant idRegistro = r.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).value();
    DestinosCamara d;

    data::Query menor(ctx.conexao);
    menor.setSql(QString::fromLatin1(kSqlMenorPrioridadeCamara));
    menor.param(QStringLiteral("DATA_ABATE")).setDate(dataAbate);
    menor.param(QStringLiteral("id_endereco_almoxarifado")).setValue(e.vEndereco);
    menor.param(QStringLiteral("id_registro_abate")).setValue(idRegistro);
    menor.open();
    d.maisExigente = ler(menor);
    d.qtdeRegistroCamara =
        menor.isEmpty() ? 0 : menor.fieldByName(QStringLiteral("QTDE_REGISTRO_CAMARA")).asInteger();

    data::Query rebaixada(ctx.conexao);
    rebaixada.setSql(QString::fromLatin1(kSqlProcedenciaRebaixada));
    rebaixada.param(QStringLiteral("data_abate")).setDate(dataAbate);
    rebaixada.param(QStringLiteral("banda")).setText(e.vBanda);
    rebaixada.param(QStringLiteral("id_endereco_almoxarifado")).setValue(e.vEndereco);
    rebaixada.open();
    d.procedenciaRebaixada = ler(rebaixada);

    data::Query origem(ctx.conexao);
    origem.setSql(QString::fromLatin1(kSqlDestinoOrigem));
    origem.param(QStringLiteral("id_destino_abate"))
        .setValue(r.fieldByName(e.vBanda == QLatin1String("B") ? QStringLiteral("PROCEDENCIA_CLASSFINAL_B")
                                                               : QStringLiteral("PROCEDENCIA_CLASSFINAL"))
                      .value());
    origem.open();
    d.carcaca = ler(origem);
    return d;
}

// The question the destinations call for; none when the half suits the chamber or the address
// holds no other half.
std::optional<PerguntaDestino> questaoPara(const DestinosCamara& d) {
    // The destination the half would be stored under, and the chamber's.
    Destino referencia = d.procedenciaRebaixada.prioridade != 0 ? d.procedenciaRebaixada : d.carcaca;
    const Destino camara = d.maisExigente.prioridade != 0 ? d.maisExigente : d.carcaca;
    QString sigla = camara.sigla;

    if (d.qtdeRegistroCamara <= 1)
        return std::nullopt;
    QString pergunta;
    if (camara.prioridade < referencia.prioridade) {
        pergunta = QStringLiteral("Produto não atende requisitos do destino definido para esta câmara ( ") +
                   camara.descricao + QStringLiteral("  ). \n") +
                   QStringLiteral("Todos os produtos endereçados nesta câmara serão desclassificados ( ") +
                   referencia.descricao + QStringLiteral(" ),\n deseja continuar?");
    } else if (d.carcaca.prioridade < camara.prioridade) {
        pergunta = QStringLiteral("Produto habilitado para ") + d.carcaca.descricao +
                   QStringLiteral(", não atende requisitos do destino para esta câmara \n") +
                   QStringLiteral("Este produto será desclassificado ( ") + referencia.descricao +
                   QStringLiteral(" ),  deseja continuar?");
        referencia.prioridade = camara.prioridade;
        sigla = d.carcaca.sigla;
    } else {
        return std::nullopt;
    }
    return PerguntaDestino{pergunta, referencia.prioridade - 1, sigla, d.maisExigente.sigla};
}

}  // namespace

DestinoCamara::DestinoCamara(ContextoEstacao& ctx) : ctx_(ctx) {
    ctx_.ganchos.ValidaDestinoCamara = [this] { ValidaDestinoCamara(); };
    ctx_.ganchos.PerguntaDestinoCamara = [this](const PerguntaDestino& questao) {
        return perguntar(questao);
    };
}

void DestinoCamara::ValidaDestinoCamara() {
    EstadoTela& e = ctx_.estado;
    if (ctx_.parametros.VALIDA_DESTINO_CAMARA != 1 || !ctx_.c.DBLookupComboBox5->isVisible())
        return;
    const QDate dataAbate = ctx_.dataAbate();
    avisarCamaraNaoLiberada(ctx_, dataAbate);
    std::optional<PerguntaDestino> questao = questaoPara(lerDestinos(ctx_, dataAbate));
    if (!questao)
        return;

    const std::optional<RespostaDestino>& resposta = e.respostaDestino;
    if (!resposta || !(resposta->pergunta == *questao))
        throw PerguntaPendente(std::move(*questao));
    // Answered before this run: the reasons chosen are written for what the chamber holds now.
    // Another station may have written them meanwhile; with nothing left to write, the operator
    // is asked again.
    const std::vector<LinhaMotivo> linhas =
        TF_ClassificacaoFinalMotivo::linhasMotivos(ctx_, resposta->motivos, questao->siglaDestino);
    if (linhas.empty())
        throw PerguntaPendente(std::move(*questao));
    TF_ClassificacaoFinalMotivo::gravarLinhas(ctx_, linhas);
}

bool DestinoCamara::perguntar(const PerguntaDestino& questao) {
    EstadoTela& e = ctx_.estado;
    e.respostaDestino.reset();
    if (!ctx_.mensagens.confirmar(&ctx_.janela, questao.pergunta)) {
        ContextoEstacao::focar(ctx_.c.DBLookupComboBox5);
        return false;
    }
    TF_ClassificacaoFinalMotivo motivo(ctx_);
    motivo.vPrioridade = questao.prioridade;
    motivo.vSiglaDestino = questao.siglaDestino;
    motivo.vSiglaMenorPrioridade = questao.siglaMenorPrioridade;
    motivo.exec();  // a database error passes out, and the recording stops
    if (!motivo.vOK)
        return false;
    e.respostaDestino = RespostaDestino{questao, motivo.vMotivos};
    return true;
}

}  // namespace korva::station
