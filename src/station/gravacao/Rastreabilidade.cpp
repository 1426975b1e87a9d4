/*
 * Links the station to the traceability service in two ways: sends that wait in a queue, and a
 * grading lookup answered while the operator waits. The constructor puts both behind hooks of the
 * context. While a record is being saved, one hook turns it into queue rows and remembers their
 * ids; after the commit, a second hook has the background sender watch those ids and wakes up. The
 * lookup goes straight to the service, falls back to the default quality when no answer comes, and
 * stops asking for a while after repeated failures. The sender reports from its own thread, so its
 * results reach the screen through a queued call.
 */
#include "Rastreabilidade.h"

#include "data/DatabaseError.h"
#include "data/Query.h"
#include "forms/DBLookupComboBox.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"
#include "traceability/DataSetJson.h"
#include "traceability/Erros.h"
#include "traceability/FMXAutenticacao.h"
#include "traceability/FMXEcoTrace.h"
#include "traceability/FilaIntegracao.h"
#include "traceability/JsonValor.h"
#include "traceability/MapaJson.h"
#include "traceability/TrabalhadorFila.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace korva::station {

namespace {

using traceability::EnvioFila;
using traceability::ErroEcoTrace;
using traceability::JsonValor;
using traceability::TFMXEcoTrace;

// Passed to the authentication in novoCliente together with the company and the API id.
const QString kNomeApi = QStringLiteral("ECOTRACE");

// One side of a classified record of the lot, as the service takes it. The inner select holds
// every classified record of the lot on both sides, so that the first sequence of the lot is
// known; the outer one keeps the record and side asked for.
const char* const kSqlEnviaClassificacaoAbate =
    "SELECT t.*\n"
    "  FROM (SELECT r.id_qualidade AS id_acabamento,\n"
    "               r.id_tipificacao_carcaca AS id_conformacao,\n"
    "               CASE WHEN EXISTS (SELECT 1 FROM korva_pec.registro_abate_ocorrencia oc\n"
    "                                  WHERE oc.id_registro_abate = r.id_registro_abate\n"
    "                                    AND oc.banda IN (CASE banda.nr_banda WHEN 1 THEN 'A' ELSE 'B' END, "
    "'AB'))\n"
    "                    THEN 1 ELSE 0 END AS id_contusao,\n"
    "               r.data_abate,\n"
    "               r.id_tipificacao AS id_destino_abate,\n"
    "               (CASE banda.nr_banda WHEN 1 THEN r.procedencia_classfinal\n"
    "                     ELSE COALESCE(r.procedencia_classfinal_b, r.procedencia_classfinal) END\n"
    "               )::numeric(8,0) AS id_destino_mercado,\n"
    "               (CASE WHEN r.sexo = 'F' THEN 'F'\n"
    "                     WHEN upper(e.descricao) LIKE '%INT%' THEN 'MI'\n"
    "                     ELSE 'MC' END)::varchar(2) AS st_genero_animal,\n"
    "               COALESCE(NULLIF(pr.cnpj_propriedade, ''), en.cpf_cnpj)::varchar(18) AS "
    "st_forn_cpf_cnpj,\n"
    "               l.sequencia AS id_escala_abate,\n"
    "               o.codigo_empresa AS id_empresa_abate,\n"
    "               COALESCE(NULLIF(pr.inscricao_produtor, ''), en.rg_inscricao)::varchar(20) AS "
    "st_forn_ie,\n"
    "               0 AS id_status_integracao,\n"
    "               banda.nr_banda,\n"
    "               r.id_idade AS id_maturidade,\n"
    "               (o.id_ordem_compra_gado || '-' || l.sequencia)::varchar(20) AS nr_lote_abate,\n"
    "               r.id_raca,\n"
    "               r.sequencia_abate AS nr_sequencial,\n"
    "               (min(r.sequencia_abate) OVER () + l.quantidade - 1)::integer AS nr_sequencial_final,\n"
    "               r.numero_brinco AS st_sisbov,\n"
    "               r.tag_rfid AS st_chip,\n"
    "               r.id_registro_abate,\n"
    "               r.id_lote_abate,\n"
    "               (CASE WHEN CAST(:dif AS integer) = 1 THEN 'S' ELSE 'N' END)::varchar(1) AS in_dif,\n"
    "               (CASE WHEN CAST(:dif AS integer) = 1 THEN -1\n"
    "                     WHEN banda.nr_banda = 1 THEN cp.peso1\n"
    "                     ELSE cp.peso2 END)::double precision AS peso,\n"
    "               ('R' || lpad(r.id_registro_abate::text, 13, '0'))::varchar(14) AS cod_barra_ind\n"
    "          FROM korva_pec.registro_abate r\n"
    "         CROSS JOIN (VALUES (1), (2)) AS banda(nr_banda)\n"
    "          JOIN korva_pec.especie_gado e ON e.id_especie_gado = r.id_especie\n"
    "          JOIN (SELECT la.id_lote_abate, la.id_ordem_compra_gado, la.numero_lote, la.sequencia,\n"
    "                       la.id_destino_abate, sum(lc.quantidade) AS quantidade\n"
    "                  FROM korva_pec.lote_abate la\n"
    "                  JOIN korva_pec.lote_abate_curral lc ON lc.id_lote_abate = la.id_lote_abate\n"
    "                 WHERE la.id_lote_abate = CAST(:id_lote_abate_1 AS numeric(8,0))\n"
    "                 GROUP BY la.id_lote_abate, la.id_ordem_compra_gado, la.numero_lote, la.sequencia,\n"
    "                          la.id_destino_abate) l ON l.id_lote_abate = r.id_lote_abate\n"
    "          JOIN korva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado\n"
    "          JOIN korva_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural\n"
    "          JOIN korva_ven.entidade en ON en.id_entidade = o.id_entidade_proprietario\n"
    "          LEFT JOIN korva_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem\n"
    "         WHERE r.id_lote_abate = CAST(:id_lote_abate_2 AS numeric(8,0))\n"
    "           AND r.classificado = 1) t\n"
    " WHERE t.id_registro_abate = CAST(:ID_REGISTRO_ABATE AS numeric(8,0))\n"
    "   AND t.nr_banda = CAST(:banda AS integer)\n"
    " ORDER BY t.nr_banda";

// Both sides of the record with their weights (classified or not); the service takes the
// current row.
const char* const kSqlEnviaPesoResgate =
    "SELECT t.*\n"
    "  FROM (SELECT r.sequencia_abate AS sequencia,\n"
    "               l.numero_lote,\n"
    "               b.carcaca,\n"
    "               r.data_abate,\n"
    "               (CASE b.carcaca WHEN 1 THEN cp.peso1 ELSE cp.peso2 END)::double precision AS peso,\n"
    "               r.id_registro_abate,\n"
    "               (o.id_ordem_compra_gado || '-' || l.sequencia)::varchar(20) AS id_lote_ecotrace\n"
    "          FROM korva_pec.registro_abate r\n"
    "         CROSS JOIN (VALUES (1), (2)) AS b(carcaca)\n"
    "          JOIN korva_pec.especie_gado e ON e.id_especie_gado = r.id_especie\n"
    "          JOIN (SELECT la.id_lote_abate, la.id_ordem_compra_gado, la.numero_lote, la.sequencia,\n"
    "                       la.id_destino_abate, sum(lc.quantidade) AS quantidade\n"
    "                  FROM korva_pec.lote_abate la\n"
    "                  JOIN korva_pec.lote_abate_curral lc ON lc.id_lote_abate = la.id_lote_abate\n"
    "                 WHERE la.id_lote_abate = CAST(:id_lote_abate AS numeric(8,0))\n"
    "                 GROUP BY la.id_lote_abate, la.id_ordem_compra_gado, la.numero_lote, la.sequencia,\n"
    "                          la.id_destino_abate) l ON l.id_lote_abate = r.id_lote_abate\n"
    "          JOIN korva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado\n"
    "          JOIN korva_ven.entidade en ON en.id_entidade = o.id_entidade_proprietario\n"
    "          LEFT JOIN korva_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem\n"
    "         WHERE r.id_lote_abate = CAST(:id_lote_abate AS numeric(8,0))) t\n"
    " WHERE t.id_registro_abate = CAST(:ID_REGISTRO_ABATE AS numeric(8,0))\n"
    " ORDER BY t.carcaca";

const QString kApiNaoInformada = QStringLiteral(
    "Atenção! Api Classificação Automatizada 2.0 não informada nos Parâmetros de Matéria-Prima - Aba Abate - "
    "Rastreabilidade - Ponto de Controle");
// Ends in a space because both callers append the id and name of the quality that was not found.
const QString kQualidadeNaoLocalizada = QStringLiteral("Atenção! Qualidade da carcaça não localizada! ");

// Common start of the grading errors. It ends right after the API name, as in "integração 7 -
// NOME", so each caller appends its own reason.
QString falhaIntegracao(int idApi, const QString& nomeApi) {
    return QStringLiteral("Atenção! Falha ao obter a Qualidade Automática! Verifique a integração ") +
           QString::number(idApi) + QStringLiteral(" - ") + nomeApi;
}

QString textoGraduacaoSuspensa(int segundos) {
    return QStringLiteral(
               "Atenção! A Api de Classificação Automatizada não responde. Será usada a qualidade "
               "padrão nos próximos %1 segundos.")
        .arg(segundos);
}

// An empty result gives an empty text instead of a field read without a current row, so an
// identifier can still be built when the query finds nothing.
QString texto(data::Query& q, const char* campo) {
    return q.isEmpty() ? QString() : q.fieldByName(QLatin1String(campo)).asString();
}

}  // namespace

// The hooks capture this object, so their order of use matters: EnfileiraEcotrace fills
// idsDaGravacao_ during the save, and EnviaEcotrace reads that list afterwards.
Rastreabilidade::Rastreabilidade(ContextoEstacao& ctx) : ctx_(ctx) {
    ctx_.ganchos.EnfileiraEcotrace = [this] { enfileirarNaGravacao(); };
    // The list is not cleared here; the next enfileirarNaGravacao does that. With two queued sends
    // the strip is told 2, and with none it is told -1 rather than 0.
    ctx_.ganchos.EnviaEcotrace = [this] {
        // The sends of the run just committed: watched, and the strip told they are owed.
        ctx_.ganchos.AoMudarEnvio(idsDaGravacao_.empty() ? -1 : int(idsDaGravacao_.size()));
        // Without a running sender the rows just stay in the queue; the strip has already been
        // told about them above.
        if (!remetente_)
            return;
        // The ids are handed over before the wake-up, so that the pass it starts already counts
        // them among the watched sends.
        if (!idsDaGravacao_.empty())
            remetente_->vigiar(idsDaGravacao_);
        remetente_->acordar();
    };
    // Held by a shared pointer so that the sender's callback can keep a weak reference to it,
    // instead of capturing this object.
    aoMudarEnvio_ = std::make_shared<std::function<void(int)>>(
        [this](int devidos) { ctx_.ganchos.AoMudarEnvio(devidos); });
    ctx_.ganchos.ConsultaQualidadeAutomatica = [this] { consultaQualidadeDoRegistro(); };
}

// The sender goes first, since its reports lead to the function emptied next. Emptying the
// function also covers a holder that still has the shared pointer: the receiver tests it before
// calling.
Rastreabilidade::~Rastreabilidade() {
    pararRemetente();
    *aoMudarEnvio_ = nullptr;
}

bool Rastreabilidade::registrado() const {
    // The registration is read once per show of the screen.
    const data::Query& testaMetodo = ctx_.dados.Q_TestaMetodo;
    // An inactive query counts as not registered, so before the registration is read nothing is
    // queued and no sender starts.
    return testaMetodo.isActive() && !testaMetodo.isEmpty();
}

// Can be called repeatedly: a running sender is kept, and without a factory or a registration
// nothing is started. After pararRemetente a later call builds a new sender.
void Rastreabilidade::iniciarRemetente() {
    if (remetente_ || !fabrica_ || !registrado())
        return;
    // What the sender reports is shown on the screen's thread.
    QPointer<QLabel> lampada = ctx_.c.lblRastreabilidade;
    // A report may still be waiting in the event queue when this object is destroyed; the weak
    // pointer then fails to lock and the report's count is dropped.
    std::weak_ptr<std::function<void(int)>> aoMudarEnvio = aoMudarEnvio_;
    remetente_ = std::make_unique<traceability::TrabalhadorFila>(
        fabrica_(), ctx_.esperas.fila, [lampada, aoMudarEnvio](const traceability::SituacaoFila& situacao) {
            // Late sends decide whether the lamp shows a text, but the number shown is that of all
            // pending ones. With 5 pending and none late it stays blank; with 5 pending and 2 late
            // it reads 5.
            const QString texto =
                situacao.atrasados > 0
                    ? QStringLiteral("Rastreabilidade: %1 envios pendentes").arg(situacao.pendentes)
                    : QString();
            const QString dica = situacao.ultimoErro;
            const int vigiados = situacao.vigiadosDevidos;
            if (lampada)
                QMetaObject::invokeMethod(
                    lampada.data(),
                    [lampada, texto, dica, vigiados, aoMudarEnvio] {
                        // Tested again because the label may have been destroyed between the
                        // posting of this call and its run on the screen's thread.
                        if (!lampada)
                            return;
                        lampada->setText(texto);
                        // The last error is shown only along with the text, so a blank lamp does
                        // not keep an old error as its tooltip.
                        lampada->setToolTip(texto.isEmpty() ? QString() : dica);
                        const auto receptor = aoMudarEnvio.lock();
                        // A negative count is not passed on, so such a report leaves the strip as
                        // it was.
                        if (vigiados >= 0 && receptor && *receptor)
                            (*receptor)(vigiados);
                    },
                    Qt::QueuedConnection);
        });
}

void Rastreabilidade::pararRemetente() {
    remetente_.reset();
}

void Rastreabilidade::enfileirarNaGravacao() {
    // Cleared before the registration test, so that an unregistered station does not report the
    // ids of an earlier save when EnviaEcotrace runs.
    idsDaGravacao_.clear();
    if (!registrado())
        return;
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    // The classification is queued ahead of the weight. Each call adds to idsDaGravacao_, and the
    // weight call adds nothing unless its own mode and terminal conditions hold.
    EnviaClassificacaoEcotrace(ctx_.estado.vBanda);
    EnviaPesoResgateEcotrace(r.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).asFloat(),
                             r.fieldByName(QStringLiteral("ID_LOTE_ABATE")).asFloat());
}

// Writes one send through the context's connection, the same one the queries here use, and keeps
// its id so that EnviaEcotrace can have it watched. Nothing is transmitted at this point.
void Rastreabilidade::enfileirar(const char* operacao, qint64 idRegistroAbate, const QString& identificador,
                                 const QString& corpo) {
    EnvioFila envio;
    envio.operacao = QLatin1String(operacao);
    envio.codigoEmpresa = ctx_.empresa();
    envio.idRegistroAbate = idRegistroAbate;
    envio.identificador = identificador;
    envio.corpo = corpo;
    idsDaGravacao_.push_back(traceability::enfileirar(ctx_.conexao, envio, ctx_.estado.estacaoTrabalho));
}

// Queues one send per row for side 1 and, for band B or AB, for side 2 as well. The body's final
// sequence is the lowest classified sequence of the lot plus its head count minus one: from 101
// with 40 head it is 140.
void Rastreabilidade::EnviaClassificacaoEcotrace(const QString& banda) {
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    data::Query Q_EnviaClassificacaoAbate(ctx_.conexao);
    Q_EnviaClassificacaoAbate.setSql(QString::fromLatin1(kSqlEnviaClassificacaoAbate));
    const QVariant idLote = r.fieldByName(QStringLiteral("ID_LOTE_ABATE")).value();
    const QVariant idRegistro = r.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).value();
    // The lot is bound twice, once for the head count summed over its pens and once for its
    // records. Both must be the same lot, or the join between them gives no row.
    Q_EnviaClassificacaoAbate.param(QStringLiteral("id_lote_abate_1")).setValue(idLote);
    Q_EnviaClassificacaoAbate.param(QStringLiteral("id_lote_abate_2")).setValue(idLote);
    Q_EnviaClassificacaoAbate.param(QStringLiteral("ID_REGISTRO_ABATE")).setValue(idRegistro);
    // With this flag at 1 the body carries in_dif 'S' and a weight of -1; otherwise it carries 'N'
    // and the weight of the side from the linked weighing, null when none is linked.
    Q_EnviaClassificacaoAbate.param(QStringLiteral("dif"))
        .setInteger(flagDif(ctx_.estado.FVerificaTerminalDIF));

    // Runs the same statement again for another side: the query is closed before banda changes,
    // while the lot, record and dif parameters keep their values. The identifier is taken from the
    // first row, before the loop moves on.
    auto enfileira = [&](int lado) {
        Q_EnviaClassificacaoAbate.close();
        Q_EnviaClassificacaoAbate.param(QStringLiteral("banda")).setInteger(lado);
        Q_EnviaClassificacaoAbate.open();
        const QString identificador = QStringLiteral("Lote %1 - Sequêncial %2 - Banda %3")
                                          .arg(texto(Q_EnviaClassificacaoAbate, "nr_lote_abate"),
                                               texto(Q_EnviaClassificacaoAbate, "nr_sequencial"),
                                               texto(Q_EnviaClassificacaoAbate, "nr_banda"));
        // Each row the query gives is a body of its own (a side whose band A is not classified
        // gives none and owes nothing).
        while (!Q_EnviaClassificacaoAbate.eof()) {
            enfileirar(traceability::kOperacaoClassificacao, idRegistro.toLongLong(), identificador,
                       traceability::DataSetParaJSONObjeto(
                           &Q_EnviaClassificacaoAbate, traceability::mapasJSON().MAPA_CLASSIFICACAO_ABATE));
            Q_EnviaClassificacaoAbate.next();
        }
    };
    // Band B goes with side 1 first, as the whole carcass does.
    enfileira(1);
    // Band A queues side 1 alone, while B and AB queue side 1 and then side 2. Side 1 is therefore
    // queued again when B is saved after A.
    if (banda == QLatin1String("B") || banda == QLatin1String("AB"))
        enfileira(2);
}

void Rastreabilidade::EnviaPesoResgateEcotrace(double idRegistroAbate, double idLoteAbate) {
    // The weight is owed only in final classification mode 2 on a DIF terminal; elsewhere the save
    // queues the classification alone.
    if (ctx_.parametros.MODO_CLASSIFICACAO_FINAL != 2 || !ctx_.estado.FVerificaTerminalDIF)
        return;
    data::Query Q_EnviaPesoResgate(ctx_.conexao);
    Q_EnviaPesoResgate.setSql(QString::fromLatin1(kSqlEnviaPesoResgate));
    Q_EnviaPesoResgate.param(QStringLiteral("ID_REGISTRO_ABATE")).setFloat(idRegistroAbate);
    Q_EnviaPesoResgate.param(QStringLiteral("id_lote_abate")).setFloat(idLoteAbate);
    Q_EnviaPesoResgate.open();
    // Only the current row goes: side 1's weight, though the identifier names both sides. A body
    // that cannot be made is logged by the sender as the operation logs it.
    enfileirar(traceability::kOperacaoPesoResgate, qint64(idRegistroAbate),
               QStringLiteral("Lote %1 - Banda 1 e 2 - Sequência %2")
                   .arg(texto(Q_EnviaPesoResgate, "NUMERO_LOTE"), texto(Q_EnviaPesoResgate, "SEQUENCIA")),
               traceability::DataSetParaJSONObjeto(&Q_EnviaPesoResgate,
                                                   traceability::mapasJSON().MAPA_PESO_RESGATE));
}

// Builds a new client for each lookup, with host and port read from the authentication of this
// company and API. The deadlines come from the context, since the screen waits for the answer.
std::unique_ptr<TFMXEcoTrace> Rastreabilidade::novoCliente(int idApi) {
    const traceability::TFMXAutenticacao autenticacao(ctx_.conexao, ctx_.empresa(), kNomeApi, idApi);
    bool inteira = false;
    int porta = autenticacao.PORTA.toInt(&inteira);
    // A port that is empty or not a whole number becomes 0 instead of stopping the lookup here.
    if (!inteira)
        porta = 0;
    auto cliente = std::make_unique<TFMXEcoTrace>(autenticacao.HOST, porta);
    // The id before the binding: the binding's resource directory reads it.
    cliente->setIdApiIntegracao(idApi);
    cliente->setCodigoEmpresaAutenticacao(ctx_.empresa());
    cliente->setSQLConexao(&ctx_.conexao);
    cliente->setPrazos(ctx_.esperas.rastreabilidade, ctx_.esperas.graduacao);
    return cliente;
}

void Rastreabilidade::consultaQualidadeDoRegistro() {
    const QString cracha = ctx_.c.EditCracha->text().trimmed();
    // Unless the complete method is in use, the sequence is the first four characters of the
    // trimmed badge: "01234567" gives "0123". A shorter badge is used whole.
    const QString vSequencia = ctx_.parametros.metodoCompleto() ? cracha : cracha.left(4);
    // Any band other than A is asked for as side 2.
    const int lado = ctx_.estado.vBanda == QLatin1String("A") ? 1 : 2;
    ConsultaQualidadeAutomatica(vSequencia, lado, ctx_.dataAbate());
}

// Sets the quality in the lookup box from the service's answer or, without one, from the default.
// Errors from either path end in the outer handler, which shows the message, resets the choice and
// aborts the caller's operation.
void Rastreabilidade::ConsultaQualidadeAutomatica(const QString& sequencia, int lado,
                                                  const QDate& dataAbate) {
    const int idApi = ctx_.parametros.ID_API_CLASS_AUTO_CARCACA;
    // A missing API setting only shows the notice and returns: the chosen quality stays and the
    // caller goes on, unlike the failures below.
    if (idApi == 0) {
        ctx_.MostraMensagem(kApiNaoInformada, 12);
        return;
    }
    try {
        QString resposta;
        if (graduacaoSuspensa()) {
            // Not asked while it is left alone: no answer, as when it fails.
        } else {
            const std::unique_ptr<TFMXEcoTrace> cliente = novoCliente(idApi);
            cliente->setIdentificador(
                QStringLiteral("Data Abate %1 - Sequêncial %2 - Banda %3")
                    .arg(dataAbate.toString(QStringLiteral("dd/MM/yyyy")), sequencia, QString::number(lado)));
            // Stays false if the query throws, so an exception counts as a failure towards the
            // pause just like a plain refusal.
            bool respondeu = false;
            try {
                respondeu = cliente->ConsultaSequencialMETODO_IA(dataAbate, sequencia, lado, resposta);
            } catch (const std::exception&) {
                // A missing resource or anything else the query raises counts as no answer.
                resposta.clear();
            }
            // The failure count follows the returned flag, whereas the choice below follows the
            // text: a non-empty answer is interpreted even if the flag is false. A suspended
            // reading skips this call and so does not lengthen the pause.
            contarGraduacao(respondeu);
        }
        if (resposta.isEmpty())
            qualidadePadrao();
        else
            qualidadeDaResposta(resposta);
    } catch (const std::exception& erro) {
        ctx_.MostraMensagem(traceability::mensagemDe(erro), 12);
        // Key 0 takes the place of the earlier choice, so that a quality from a previous reading
        // is not kept for this carcass. The closed list is opened again by the next
        // escolheQualidade.
        ctx_.c.DBLookupComboBox3->setKeyValue(0);
        ctx_.dados.cds_Qualidade.close();
        throw data::Abort();
    }
}

bool Rastreabilidade::graduacaoSuspensa() const {
    // Both conditions are needed: the count stays at its limit after the pause, so the time alone
    // lets the next reading through. The steady clock keeps the pause unaffected by changes to the
    // system time.
    return falhasGraduacao_ >= ctx_.esperas.graduacaoFalhas &&
           std::chrono::steady_clock::now() < graduacaoSuspensaAte_;
}

void Rastreabilidade::contarGraduacao(bool respondeu) {
    if (respondeu) {
        // One answer clears the whole count, so only consecutive failures lead to a pause. It also
        // allows the notice to be shown again at the next outage.
        falhasGraduacao_ = 0;
        graduacaoAvisada_ = false;
        return;
    }
    // With a limit of 3, the first and second failures return here and the third starts the pause.
    if (++falhasGraduacao_ < ctx_.esperas.graduacaoFalhas)
        return;
    // Left alone for a while; the first reading after it asks again, and one more failure
    // leaves it alone again at once.
    graduacaoSuspensaAte_ =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(ctx_.esperas.graduacaoPausaMs);
    // The notice appears once per outage: renewed pauses stay silent until an answer resets the
    // flag.
    if (!graduacaoAvisada_) {
        graduacaoAvisada_ = true;
        // Milliseconds are rounded up to whole seconds, so a pause of 1500 is announced as 2 and
        // one of 2000 as 2.
        ctx_.aviso(textoGraduacaoSuspensa((ctx_.esperas.graduacaoPausaMs + 999) / 1000));
    }
}

// Takes the quality configured for use without an answer. It throws when none is configured or
// when the configured one is not in the list, and the caller turns either into a notice and an
// abort.
void Rastreabilidade::qualidadePadrao() {
    data::Query& parametros = ctx_.dados.Q_Parametros;
    if (!parametros.isActive())
        ctx_.dados.abrirParametros(ctx_.empresa());
    // An empty parameter set gives a null value, which then ends in the same error as a default
    // quality left blank.
    auto campo = [&parametros](const char* nome) {
        return parametros.isEmpty() ? QVariant() : parametros.fieldByName(QLatin1String(nome)).value();
    };
    const QVariant idQualidade = campo("ID_QUALIDADE_CARCACA_IA");
    if (idQualidade.isNull())
        throw ErroEcoTrace(falhaIntegracao(ctx_.parametros.ID_API_CLASS_AUTO_CARCACA,
                                           campo("DESC_API_CLASS_AUTO_CARCACA").toString()) +
                           QStringLiteral("Erro: Retorno vazio."));
    // The default is stored as the quality's own key, so it is searched by that column and not by
    // ID_CLASSIFICACAO, as the service's grading id is.
    if (!escolheQualidade(QStringLiteral("ID_QUALIDADE_CARCACA"), idQualidade))
        throw ErroEcoTrace(kQualidadeNaoLocalizada +
                           parametros.fieldByName(QStringLiteral("ID_QUALIDADE_CARCACA_IA")).asString() +
                           QStringLiteral(" - ") + campo("DESCR_QUAL_PADRAO_CARCACA").toString());
}

// Checks the answer in order: an error flag first, then the presence of the data block, then a
// match in the quality list. Each failure throws with its own text.
void Rastreabilidade::qualidadeDaResposta(const QString& resposta) {
    const JsonValor objeto = JsonValor::lerObjeto(resposta);
    const QString falha = falhaIntegracao(ctx_.parametros.ID_API_CLASS_AUTO_CARCACA,
                                          ctx_.parametros.DESC_API_CLASS_AUTO_CARCACA);
    // A code that reads as true marks the answer as an error, and the service's own message is
    // shown after the common text.
    if (objeto.membro(QStringLiteral("code")).comoBooleano())
        throw ErroEcoTrace(falha + QStringLiteral(" Erro: ") +
                           objeto.membro(QStringLiteral("message")).comoTexto());
    if (!objeto.contem(QStringLiteral("data")))
        throw ErroEcoTrace(falha + QStringLiteral("Erro: Bloco Data não encontrado."));
    const JsonValor& dados = objeto.membro(QStringLiteral("data"));
    const qint64 gradingId = dados.membro(QStringLiteral("gradingId")).comoInteiro();
    const QString gradingName = dados.membro(QStringLiteral("gradingName")).comoTexto();
    // The grading id is matched with ID_CLASSIFICACAO of the local list; the grading name serves
    // only to make the error readable.
    if (!escolheQualidade(QStringLiteral("ID_CLASSIFICACAO"), gradingId))
        throw ErroEcoTrace(kQualidadeNaoLocalizada + QString::number(gradingId) + QStringLiteral(" - ") +
                           gradingName);
}

// Finds the quality by the given column and selects it in the lookup box. When nothing matches it
// returns false with the box unchanged, and the callers raise the error.
bool Rastreabilidade::escolheQualidade(const QString& coluna, const QVariant& valor) {
    data::ClientDataSet& qualidades = ctx_.dados.cds_Qualidade;
    if (!qualidades.isActive())
        qualidades.open();
    if (!qualidades.locate(coluna, valor))
        return false;
    // The box is keyed by ID_QUALIDADE_CARCACA whatever column was searched, so the key is read
    // from the located row instead of reusing the searched value.
    ctx_.c.DBLookupComboBox3->setKeyValue(
        qualidades.fieldByName(QStringLiteral("ID_QUALIDADE_CARCACA")).value());
    return true;
}

}  // namespace korva::station
