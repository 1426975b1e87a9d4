#include "Pesagem.h"

#include "data/DatabaseError.h"
#include "data/Query.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"
#include "station/leitura/Identificacao.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

namespace korva::station {

namespace {

// The weighings of the lot that no record holds, oldest first, from scales of this workstation's
// DIF group, not weighed at the DIF places. A weighing is one carcass, as a record is: a record
// whose other half already took a weighing keeps it, and no other record's half takes it (one
// weighing never pairs the halves of two carcasses). No row lock: the scale writes these rows
// too, and its writes must not make a weighing look taken.
#define KORVA_PESAGEM_LIVRE                                                   \
    "   AND NOT EXISTS (SELECT 1 FROM KORVA_PEC.REGISTRO_ABATE R\n"           \
    "                    WHERE R.ID_CARCACA_PESAGEM = C.ID_CARCACA_PESAGEM\n" \
    "                      AND R.ID_REGISTRO_ABATE <> CAST(:ID_REGISTRO_ABATE AS numeric(8,0)))\n"

const char* const kSqlCandidatas =
    "SELECT C.ID_CARCACA_PESAGEM\n"
    "  FROM KORVA_PEC.CARCACA_PESAGEM C\n"
    "  JOIN KORVA_PCP.PARAMETRO_BALANCA P ON C.NOME_TERMINAL = P.ESTACAO\n"
    " WHERE P.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS numeric(5,0))\n"
    "   AND C.ID_LOTE_ABATE = CAST(:ID_LOTE_ABATE AS numeric(8,0))\n"
    "   AND COALESCE(C.LOCAL_PESAGEM_DIF, 'A') NOT IN ('D', 'B')\n"
    "   AND EXISTS (SELECT 1 FROM KORVA_PCP.PARAMETRO_BALANCA P1\n"
    "                WHERE P1.ESTACAO = CAST(:NOME_COMPUTADOR AS varchar)\n"
    "                  AND P1.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
    "                  AND P1.TERMINAL_DIF = P.TERMINAL_DIF)\n" KORVA_PESAGEM_LIVRE
    " ORDER BY C.ID_CARCACA_PESAGEM\n"
    " LIMIT 20";

// A classification run claims the weighing it links for the rest of its transaction: an advisory
// lock keyed by the weighing table and the weighing id, which only classification runs take, so
// that two runs never link one weighing and a run passes over the ones another run claimed.
const char* const kSqlReivindica =
    "SELECT pg_try_advisory_xact_lock(CAST('KORVA_PEC.CARCACA_PESAGEM' AS regclass)::oid::integer,\n"
    "                                 CAST(:ID_CARCACA_PESAGEM AS integer))";

// The weighing claimed, read once the scale's write on it (if any) has ended: locked for the
// update the run makes, with a fresh look at whether a record committed meanwhile took it.
const char* const kSqlPesagem =
    "SELECT C.ID_CARCACA_PESAGEM, C.ID_CLASSIFICACAO_PESAGEM, C.NOME_TERMINAL,\n"
    "       C.PESO1::double precision AS PESO1, C.PESO2::double precision AS PESO2,\n"
    "       COALESCE(P.TERMINAL_DIF, 0) AS TERMINAL_DIF,\n"
    "       C.ID_ENDERECO_ALMOXARIFADO, C.ID_ENDERECO_ALMOXARIFADO_B,\n"
    "       CASE WHEN EXISTS (SELECT 1 WHERE TRUE\n" KORVA_PESAGEM_LIVRE
    "                        ) THEN 0 ELSE 1 END AS TOMADA\n"
    "  FROM KORVA_PEC.CARCACA_PESAGEM C\n"
    "  JOIN KORVA_PCP.PARAMETRO_BALANCA P ON C.NOME_TERMINAL = P.ESTACAO\n"
    " WHERE C.ID_CARCACA_PESAGEM = CAST(:ID_CARCACA_PESAGEM AS numeric(8,0))\n"
    "   AND P.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS numeric(5,0))\n"
    "   FOR UPDATE OF C SKIP LOCKED";

const char* const kSqlPesagemExiste =
    "SELECT count(*) FROM KORVA_PEC.CARCACA_PESAGEM C\n"
    " WHERE C.ID_CARCACA_PESAGEM = CAST(:ID_CARCACA_PESAGEM AS numeric(8,0))";

#undef KORVA_PESAGEM_LIVRE

// How often the weighing the scale is writing is looked at again.
constexpr int kIntervaloBalancaMs = 20;

// Total weight of the weighing and the active weight class of the species and company it falls
// in (0 without one, and 0 for a total of 0 or less).
const char* const kSqlClassePorPeso =
    "SELECT COALESCE(C.PESO1 + C.PESO2, 0)::double precision AS PESO_TOTAL,\n"
    "       COALESCE((SELECT K.ID_CLASSIFICACAO_PESAGEM\n"
    "                   FROM KORVA_PEC.CLASSIFICACAO_PESAGEM K\n"
    "                  WHERE C.PESO1 + C.PESO2 > 0\n"
    "                    AND C.PESO1 + C.PESO2 BETWEEN K.PESO_INICIAL AND K.PESO_FINAL\n"
    "                    AND K.ATIVO = 1\n"
    "                    AND K.ID_ESPECIE_GADO = CAST(:ID_ESPECIE_GADO AS numeric(8,0))\n"
    "                    AND K.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS numeric(5,0))\n"
    "                  ORDER BY K.ID_CLASSIFICACAO_PESAGEM\n"
    "                  LIMIT 1), 0)::double precision AS ID_CLASSIFICACAO\n"
    "  FROM KORVA_PEC.CARCACA_PESAGEM C\n"
    " WHERE C.ID_CARCACA_PESAGEM = CAST(:ID_CARCACA_PESAGEM AS numeric(8,0))";

// Band A (or the whole carcass) writes its own typification and address; band B writes the B
// columns. The B columns of a band A run take the weighing's band A values as they were before
// this statement.
const char* const kSqlAtualiza =
    "UPDATE KORVA_PEC.CARCACA_PESAGEM\n"
    "   SET ID_ESPECIE_GADO = CAST(:ID_ESPECIE_GADO AS numeric(8,0)),\n"
    "       ID_TIPIFICACAO_GADO = CASE WHEN CAST(:BANDA AS varchar) IN ('A', 'AB')\n"
    "                                  THEN CAST(:ID_TIPIFICACAO_GADO AS numeric(8,0)) ELSE "
    "ID_TIPIFICACAO_GADO END,\n"
    "       ID_TIPIFICACAO_CARCACA = CAST(:ID_TIPIFICACAO_CARCACA AS numeric(8,0)),\n"
    "       ID_QUALIDADE_CARCACA = CAST(:ID_QUALIDADE_CARCACA AS numeric(8,0)),\n"
    "       ID_ENDERECO_ALMOXARIFADO = CASE WHEN CAST(:BANDA AS varchar) IN ('A', 'AB')\n"
    "                                       THEN CAST(:ID_ENDERECO_ALMOXARIFADO AS numeric(8,0))\n"
    "                                       ELSE ID_ENDERECO_ALMOXARIFADO END,\n"
    "       ID_CLASSIFICACAO_PESAGEM = CASE WHEN CAST(:ID_CLASSIFICACAO AS numeric) = 0 THEN "
    "ID_CLASSIFICACAO_PESAGEM\n"
    "                                       ELSE CAST(:ID_CLASSIFICACAO AS numeric(8,0)) END,\n"
    "       CODIGO_ALMOXARIFADO = CASE WHEN CAST(:CODIGO_ALMOXARIFADO AS numeric) = 0 THEN "
    "CODIGO_ALMOXARIFADO\n"
    "                                  ELSE CAST(:CODIGO_ALMOXARIFADO AS numeric(5,0)) END,\n"
    "       ID_IDADE = CAST(:ID_IDADE AS numeric(8,0)),\n"
    "       ID_ENDERECO_ALMOXARIFADO_B = CASE WHEN CAST(:BANDA AS varchar) = 'B'\n"
    "                                         THEN CAST(:ID_ENDERECO_ALMOXARIFADO_B AS numeric(8,0))\n"
    "                                         ELSE ID_ENDERECO_ALMOXARIFADO END,\n"
    "       ID_TIPIFICACAO_GADO_B = CASE WHEN CAST(:BANDA AS varchar) = 'B'\n"
    "                                    THEN CAST(:ID_TIPIFICACAO_GADO_B AS numeric(8,0))\n"
    "                                    ELSE ID_TIPIFICACAO_GADO END\n"
    " WHERE ID_CARCACA_PESAGEM = CAST(:ID_CARCACA_PESAGEM AS numeric(8,0))";

const char* const kSqlNomenclatura =
    "SELECT N.ID_NOMENCLATURA_ABATE\n"
    "  FROM KORVA_PEC.NOMENCLATURA_ABATE N\n"
    " WHERE N.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS numeric(5,0))\n"
    "   AND N.ID_ESPECIE_GADO = CAST(:ID_ESPECIE_GADO AS numeric(8,0))\n"
    "   AND N.ID_IDADE = CAST(:ID_IDADE AS numeric(8,0))\n"
    "   AND N.ID_QUALIDADE_CARCACA = CAST(:ID_QUALIDADE_CARCACA AS numeric(8,0))\n"
    "   AND N.ID_CLASSIFICACAO_PESAGEM = CAST(:ID_CLASSIFICACAO AS numeric(8,0))\n"
    " ORDER BY N.ID_NOMENCLATURA_ABATE\n"
    " LIMIT 1";

// A null id is sent as 0.
double ouZero(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

}  // namespace

Pesagem::Pesagem(ContextoEstacao& ctx, Identificacao& identificacao)
    : ctx_(ctx), identificacao_(identificacao) {}

void Pesagem::descartar(const QString& texto) {
    ctx_.dados.cds_Registro.close();
    ctx_.aviso(texto);
    throw data::Abort();
}

void Pesagem::parametrosLivre(data::Query& q) {
    q.param(QStringLiteral("ID_REGISTRO_ABATE"))
        .setValue(ctx_.dados.cds_Registro.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).value());
    q.param(QStringLiteral("CODIGO_EMPRESA")).setInteger(ctx_.empresa());
}

void Pesagem::vincular() {
    classificacaoPesagem_ = 0;
    const QVariantList ids = candidatas();
    data::Query q(ctx_.conexao);
    q.setSql(QString::fromLatin1(kSqlPesagem));
    parametrosLivre(q);
    if (!reivindicar(q, ids)) {
        if (ctx_.parametros.MODO_CLASSIFICACAO_FINAL == 2)
            descartar(QStringLiteral("Atenção! Aguarde a pesagem da carcaça ! "));
        return;
    }
    conferir(q);
    ctx_.dados.cds_Registro.fieldByName(QStringLiteral("ID_CARCACA_PESAGEM"))
        .setValue(q.fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).value());
    classificacaoPesagem_ = q.fieldByName(QStringLiteral("ID_CLASSIFICACAO_PESAGEM")).asFloat();
    if (ctx_.parametros.UTILIZA_END_CLASS_FINAL == 0)
        tomarEndereco(q);
}

QVariantList Pesagem::candidatas() {
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    // The record's own weighing, taken by its other half, or else the lot's free ones.
    QVariantList ids;
    const QVariant propria = r.fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).value();
    if (ouZero(propria) != 0) {
        ids << propria;
    } else {
        data::Query livres(ctx_.conexao);
        livres.setSql(QString::fromLatin1(kSqlCandidatas));
        parametrosLivre(livres);
        livres.param(QStringLiteral("ID_LOTE_ABATE"))
            .setValue(r.fieldByName(QStringLiteral("ID_LOTE_ABATE")).value());
        livres.param(QStringLiteral("NOME_COMPUTADOR")).setText(ctx_.estado.estacaoTrabalho);
        livres.open();
        for (livres.first(); !livres.eof(); livres.next())
            ids << livres.fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).value();
    }
    return ids;
}

bool Pesagem::reivindicar(data::Query& q, const QVariantList& ids) {
    // The oldest weighing no other run claimed and no record took.
    for (const QVariant& id : ids) {
        // Not claimed: another classification run is linking it.
        const bool reivindicada =
            ctx_.conexao
                .execute(QString::fromLatin1(kSqlReivindica), {{QStringLiteral("ID_CARCACA_PESAGEM"), id}})
                .rows[0][0]
                .toBool();
        if (reivindicada && lerPesagem(q, id) && q.fieldByName(QStringLiteral("TOMADA")).asInteger() == 0)
            return true;
    }
    return false;
}

void Pesagem::conferir(data::Query& q) {
    const EstadoTela& e = ctx_.estado;
    if (q.fieldByName(QStringLiteral("TERMINAL_DIF")).asInteger() == 1 &&
        q.fieldByName(QStringLiteral("NOME_TERMINAL")).asString() != e.estacaoTrabalho)
        descartar(QStringLiteral("Atenção! A Classificação deve ser feita pelo DIF ! "));
    const double peso1 = q.fieldByName(QStringLiteral("PESO1")).asFloat();
    const double peso2 = q.fieldByName(QStringLiteral("PESO2")).asFloat();
    const bool pesada = e.vBanda == QLatin1String("A")   ? peso1 > 0
                        : e.vBanda == QLatin1String("B") ? peso2 > 0
                                                         : peso1 > 0 && peso2 > 0;
    if (!pesada)
        descartar(QStringLiteral("Atenção! Aguarde a pesagem da segunda banda ! "));
}

void Pesagem::tomarEndereco(data::Query& q) {
    const QVariant enderecoA = q.fieldByName(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")).value();
    const QVariant enderecoB = q.fieldByName(QStringLiteral("ID_ENDERECO_ALMOXARIFADO_B")).value();
    if (ctx_.estado.vBanda != QLatin1String("B") && ouZero(enderecoA) != 0)
        ctx_.estado.vEndereco = enderecoA;
    else if (ouZero(enderecoB) != 0)
        ctx_.estado.vEndereco = enderecoB;
}

bool Pesagem::lerPesagem(data::Query& q, const QVariant& id) {
    q.param(QStringLiteral("ID_CARCACA_PESAGEM")).setValue(id);
    // The scale writing this weighing (its second weight, say) holds its row for a moment: the
    // run waits for the weights it is writing, within a bound, rather than pass it over.
    const QDeadlineTimer prazo(ctx_.esperas.outraEstacaoMs);
    for (;;) {
        q.close();
        q.open();
        if (!q.isEmpty())
            return true;
        const bool existe =
            ctx_.conexao
                .execute(QString::fromLatin1(kSqlPesagemExiste), {{QStringLiteral("ID_CARCACA_PESAGEM"), id}})
                .rows[0][0]
                .toInt() > 0;
        if (!existe)
            return false;
        if (prazo.hasExpired())
            descartar(QStringLiteral("Atenção! A pesagem ") + data::valueText(id) +
                      QStringLiteral(" está sendo gravada pela balança! Grave novamente."));
        QThread::msleep(kIntervaloBalancaMs);
    }
}

void Pesagem::atualizar() {
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    auto campo = [&r](const char* nome) { return r.fieldByName(QLatin1String(nome)).value(); };
    const QString banda = ctx_.estado.vBanda;
    const bool bandaB = banda == QLatin1String("B");
    const QVariant idPesagem = campo("ID_CARCACA_PESAGEM");

    data::Query classe(ctx_.conexao);
    classe.setSql(QString::fromLatin1(kSqlClassePorPeso));
    classe.param(QStringLiteral("ID_CARCACA_PESAGEM")).setValue(idPesagem);
    classe.param(QStringLiteral("ID_ESPECIE_GADO")).setValue(campo("ID_ESPECIE"));
    classe.param(QStringLiteral("CODIGO_EMPRESA")).setInteger(ctx_.empresa());
    classe.open();
    const double classePorPeso =
        classe.isEmpty() ? 0 : classe.fieldByName(QStringLiteral("ID_CLASSIFICACAO")).asFloat();

    double codigoAlmoxarifado = 0;
    data::ClientDataSet& enderecos = ctx_.dados.cds_Endereco;
    if (enderecos.isActive() && !enderecos.isEmpty())
        codigoAlmoxarifado =
            std::max(0.0, enderecos.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).asFloat());

    data::Query upd(ctx_.conexao);
    upd.setSql(QString::fromLatin1(kSqlAtualiza));
    upd.param(QStringLiteral("ID_CARCACA_PESAGEM")).setValue(idPesagem);
    upd.param(QStringLiteral("BANDA")).setText(banda);
    upd.param(QStringLiteral("ID_ESPECIE_GADO")).setValue(campo("ID_ESPECIE"));
    upd.param(QStringLiteral("ID_TIPIFICACAO_GADO")).setFloat(bandaB ? 0 : ouZero(campo("ID_TIPIFICACAO")));
    upd.param(QStringLiteral("ID_TIPIFICACAO_CARCACA")).setValue(campo("ID_TIPIFICACAO_CARCACA"));
    upd.param(QStringLiteral("ID_QUALIDADE_CARCACA"))
        .setValue(campo(bandaB ? "ID_QUALIDADE_B" : "ID_QUALIDADE"));
    upd.param(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"))
        .setFloat(bandaB ? 0 : ouZero(campo("ID_ENDERECO_ALMOXARIFADO")));
    upd.param(QStringLiteral("ID_CLASSIFICACAO")).setFloat(classePorPeso);
    upd.param(QStringLiteral("CODIGO_ALMOXARIFADO")).setFloat(codigoAlmoxarifado);
    upd.param(QStringLiteral("ID_IDADE")).setFloat(ouZero(campo("ID_IDADE")));
    upd.param(QStringLiteral("ID_ENDERECO_ALMOXARIFADO_B"))
        .setFloat(bandaB ? ouZero(campo("ID_ENDERECO_ALMOXARIFADO_B")) : 0);
    upd.param(QStringLiteral("ID_TIPIFICACAO_GADO_B"))
        .setFloat(bandaB ? ouZero(campo("ID_TIPIFICACAO_B")) : 0);
    upd.execSql();

    if (classePorPeso > 0)
        classificacaoPesagem_ = classePorPeso;

    if (!identificacao_.F_RacaControlaClassificacao(campo("ID_RACA")))
        return;
    data::Query nomenclatura(ctx_.conexao);
    nomenclatura.setSql(QString::fromLatin1(kSqlNomenclatura));
    nomenclatura.param(QStringLiteral("CODIGO_EMPRESA")).setInteger(ctx_.empresa());
    nomenclatura.param(QStringLiteral("ID_ESPECIE_GADO")).setValue(campo("ID_ESPECIE"));
    nomenclatura.param(QStringLiteral("ID_IDADE")).setValue(campo("ID_IDADE"));
    nomenclatura.param(QStringLiteral("ID_QUALIDADE_CARCACA")).setValue(campo("ID_QUALIDADE"));
    nomenclatura.param(QStringLiteral("ID_CLASSIFICACAO")).setFloat(classificacaoPesagem_);
    const QVariant id = nomenclatura.queryValue();
    if (!id.isNull())
        r.fieldByName(QStringLiteral("ID_NOMENCLATURA_ABATE")).setValue(id);
}

}  // namespace korva::station
