/*
 * Turns the classification shown on screen into column values on the open slaughter record and
 * refuses the post when something is missing, inconsistent or held by another station.
 * cds_RegistroBeforePost drives it: it locks the record, looks up the ids in one query, checks
 * them, links the weighing, fills the columns and looks at the chamber's room last. The ids travel
 * in a Valores, except the address, which stays in the shared ctx_.estado.vEndereco. A refusal is
 * thrown as data::Abort, so no later step runs. The locks and anomaly rows belong to the caller's
 * transaction, which must be open by then.
 */
#include "Regras.h"

#include "Pesagem.h"
#include "data/DatabaseError.h"
#include "forms/ControleMensagem.h"
#include "forms/DBEdit.h"
#include "forms/Mensagem7.h"
#include "station/contexto/Camaras.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QThread>

namespace korva::station {

namespace {

// kSqlHistoricoAnomalia repeats this text as a literal, so the two must change together; otherwise
// this reason's own rows would count there as another finding.
const QString kMotivoDia = QStringLiteral("I#D.I.A.");

// Whether the destination disqualifies for the reason (an active reason, or one with no activity
// flag).
const char* const kSqlMotivoDesclassifica =
    "SELECT DM.DESCLASSIFICA, DM.MOTIVO_DESCLASSIFICACAO, M.SIGLA\n"
    "  FROM KORVA_PEC.DESTINO_ABATE_MOTIVO DM\n"
    "  JOIN KORVA_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = DM.ID_DESTINO_ABATE\n"
    "  JOIN KORVA_PEC.MOTIVO_DESCLASSIFICACAO M ON M.SIGLA = DM.MOTIVO_DESCLASSIFICACAO\n"
    " WHERE DM.ID_DESTINO_ABATE = CAST(:ID_DESTINO_ABATE AS numeric(8,0))\n"
    "   AND DM.MOTIVO_DESCLASSIFICACAO = CAST(:MOTIVO_DESCLASSIFICACAO AS varchar)\n"
    "   AND COALESCE(M.ATIVO, 1) = 1";

// Tells whether the record has a finding for some other reason; one row is enough to know. A row
// whose reason is null is not counted, since the comparison with null is not true.
const char* const kSqlHistoricoAnomalia =
    "SELECT H.ID_HISTORICO_ANOMALIA\n"
    "  FROM KORVA_PEC.HISTORICO_ANOMALIA H\n"
    " WHERE H.ID_REGISTRO_ABATE = CAST(:ID_REGISTRO_ABATE AS numeric(8,0))\n"
    "   AND H.MOTIVO_DESCLASSIFICACAO <> 'I#D.I.A.'\n"
    " LIMIT 1";

// The animal's document and its age in months (with the fraction) on the server's clock.
const char* const kSqlBuscaDia =
    "SELECT D.ID_DIA, D.DATA_NASCIMENTO, D.ID_IDADE,\n"
    "       korva.months_between(korva.sysdate(), D.DATA_NASCIMENTO)::double precision AS IDADE_MESES\n"
    "  FROM KORVA_PEC.DIA D\n"
    " WHERE D.ID_DIA = CAST(:ID_DIA AS numeric(8,0))";

// The species' gender allows the age band, or lists none; 0 for either parameter matches all.
const char* const kSqlValidaIdadeGenero =
    "SELECT DISTINCT E.ID_GENERO\n"
    "  FROM KORVA_PEC.ESPECIE_GADO E\n"
    " WHERE E.ID_ESPECIE_GADO = CASE WHEN CAST(:ID_ESPECIE_GADO AS numeric) = 0 THEN E.ID_ESPECIE_GADO\n"
    "                                ELSE CAST(:ID_ESPECIE_GADO AS numeric(8,0)) END\n"
    "   AND (EXISTS (SELECT 1 FROM KORVA_PEC.GENERO_IDADE GI\n"
    "                 WHERE GI.ID_GENERO = E.ID_GENERO\n"
    "                   AND GI.ID_IDADE = CASE WHEN CAST(:ID_IDADE AS numeric) = 0 THEN GI.ID_IDADE\n"
    "                                          ELSE CAST(:ID_IDADE AS numeric(8,0)) END)\n"
    "        OR NOT EXISTS (SELECT 1 FROM KORVA_PEC.GENERO_IDADE GI WHERE GI.ID_GENERO = E.ID_GENERO))";

// A macro rather than a constant, because adjacent string literals are joined at compile time: the
// plain insert and the replacing one share the same text and cannot drift apart. A null control
// point is stored as 'CAL' and a null band as 'AB'; the callers here bind 'FIN' and the screen's
// band.
#define KORVA_INSERE_ANOMALIA                                                                            \
    "INSERT INTO KORVA_PEC.HISTORICO_ANOMALIA\n"                                                         \
    "    (ID_HISTORICO_ANOMALIA, ID_REGISTRO_ABATE, RESULTADO_CLASSIFICACAO, MOTIVO_DESCLASSIFICACAO,\n" \
    "     PONTO_CONTROLE, BANDA)\n"                                                                      \
    "  VALUES (nextval('korva_pec.sq_historico_anomalia'), CAST(:ID_REGISTRO_ABATE AS numeric(8,0)), "   \
    "'NE',\n"                                                                                            \
    "          :MOTIVO, COALESCE(CAST(:PONTO_CONTROLE AS varchar), 'CAL'), COALESCE(CAST(:BANDA AS "     \
    "varchar), 'AB'))"

// Inserts without deleting, so earlier rows of the same reason stay, unlike the replacing
// statement below.
const char* const kSqlGravaAnomalia = KORVA_INSERE_ANOMALIA;

// The chronology finding replaces the record's earlier row of the same reason: one row per
// record and reason.
const char* const kSqlSubstituiAnomalia =
    "WITH apagadas AS (\n"
    "  DELETE FROM KORVA_PEC.HISTORICO_ANOMALIA\n"
    "   WHERE ID_REGISTRO_ABATE = CAST(:ID_REGISTRO_ABATE AS numeric(8,0))\n"
    "     AND MOTIVO_DESCLASSIFICACAO = CAST(:MOTIVO AS varchar))\n" KORVA_INSERE_ANOMALIA;

#undef KORVA_INSERE_ANOMALIA

// What another station's run holds is tried for, every so often up to the other-station wait,
// rather than waited for: a failed wait would leave the run's transaction unusable.
constexpr int kIntervaloReservaMs = 20;

// Two stations may read the same half at once: the record is locked for the run and its band
// checked again, so only the first to post classifies it. A record another run holds is skipped,
// and told from one that does not exist by the second statement.
const char* const kSqlReservaRegistro =
    "SELECT COALESCE(R.CLASSIFICADO, 0) AS CLASSIFICADO, COALESCE(R.CLASSIFICADO_BANDA_B, 0) AS "
    "CLASSIFICADO_BANDA_B\n"
    "  FROM KORVA_PEC.REGISTRO_ABATE R\n"
    " WHERE R.ID_REGISTRO_ABATE = CAST(:ID_REGISTRO_ABATE AS numeric(8,0))\n"
    "   FOR UPDATE SKIP LOCKED";
// A plain read is not held up by another run's row lock, and count(*) gives one row even when
// nothing matches, so its first cell can be read without a check.
const char* const kSqlRegistroExiste =
    "SELECT count(*) FROM KORVA_PEC.REGISTRO_ABATE R\n"
    " WHERE R.ID_REGISTRO_ABATE = CAST(:ID_REGISTRO_ABATE AS numeric(8,0))";

// Two stations may store halves at one address at once: the address is locked for the run before
// its room is counted again, so the second waits for the first to end and counts what it stored.
// A separate statement, so that the count that follows sees what committed while it waited. The
// lock is an advisory one keyed by the address table and the address id (the station may read
// the address table, not change it).
const char* const kSqlReservaEndereco =
    "SELECT pg_try_advisory_xact_lock(CAST('KORVA_MAT.ENDERECO_ALMOXARIFADO' AS regclass)::oid::integer,\n"
    "                                 CAST(:ID_ENDERECO AS integer))";

// The work values of one run in one round trip: each id as its own lookup of the description
// shown on screen would find it (the first row found; none: null), the quality by the automatic
// grade when the record carries it, and the database user and time for band B.
const char* const kSqlValores =
    "SELECT (SELECT Q.ID_QUALIDADE_CARCACA FROM KORVA_PEC.QUALIDADE_CARCACA Q\n"
    "         WHERE CASE WHEN CAST(:AUTOMATICA AS integer) = 1\n"
    "                    THEN Q.ID_CLASSIFICACAO = CAST(:ID_CLASSIFICACAO AS numeric)\n"
    "                    ELSE Q.DESCRICAO = CAST(:QUALIDADE AS varchar) END\n"
    "         LIMIT 1) AS QUALIDADE,\n"
    "       (SELECT E.ID_ESPECIE_GADO FROM KORVA_PEC.ESPECIE_GADO E\n"
    "         WHERE E.DESCRICAO = CAST(:ESPECIE AS varchar) AND (E.ATIVO = 1) LIMIT 1) AS ESPECIE,\n"
    "       (SELECT T.ID_TIPIFICACAO_GADO FROM KORVA_PEC.TIPIFICACAO_GADO T\n"
    "         WHERE T.DESCRICAO = CAST(:TIPIFICACAO AS varchar) LIMIT 1) AS TIPIFICACAO,\n"
    "       (SELECT C.ID_TIPIFICACAO_CARCACA FROM KORVA_PEC.TIPIFICACAO_CARCACA C\n"
    "         WHERE C.DESCRICAO = CAST(:TIPIFICACAO_CARCACA AS varchar) AND (C.ATIVO = 1) LIMIT 1)\n"
    "         AS TIPIFICACAO_CARCACA,\n"
    "       (SELECT A.ID_ENDERECO_ALMOXARIFADO FROM KORVA_MAT.ENDERECO_ALMOXARIFADO A\n"
    "         WHERE A.DESCRICAO = CAST(:ENDERECO AS varchar) LIMIT 1) AS ENDERECO,\n"
    "       (SELECT I.ID_IDADE FROM KORVA_PEC.IDADE I\n"
    "         WHERE I.DESCRICAO = CAST(:IDADE AS varchar) LIMIT 1) AS IDADE,\n"
    "       korva.usuario() AS USUARIO, korva.sysdate() AS AGORA";

bool mesmoNumero(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toDouble() == b.toDouble();
}

}  // namespace

// Both are kept as references, so the context and the weighing must outlive this object.
Regras::Regras(ContextoEstacao& ctx, Pesagem& pesagem) : ctx_(ctx), pesagem_(pesagem) {}

// For refusals after which the reading cannot go on. The checks that throw data::Abort themselves
// leave the record open, so the operator can correct the screen and record again. No caller may
// use cds_Registro's row after this.
void Regras::descartar(const QString& texto) {
    ctx_.dados.cds_Registro.close();
    ctx_.aviso(texto);
    throw data::Abort();
}

// The first attempt comes before the time is looked at, so a wait of 0 still tries once. With a
// wait of 100 ms and quick queries the attempts fall at about 0, 20, 40, 60, 80 and 100 ms, then
// it gives up. The pause sleeps on the calling thread, which handles no events meanwhile.
bool Regras::tentar(const std::function<bool()>& tentativa) {
    const QDeadlineTimer prazo(ctx_.esperas.outraEstacaoMs);
    while (!tentativa()) {
        if (prazo.hasExpired())
            return false;
        QThread::msleep(kIntervaloReservaMs);
    }
    return true;
}

// Must run first and inside the transaction: the row lock lasts until that ends, and what follows
// relies on no other run classifying the same band in between.
void Regras::reservarRegistro() {
    const QVariant id = ctx_.dados.cds_Registro.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).value();
    auto executar = [&](const char* sql) {
        return ctx_.conexao.execute(QString::fromLatin1(sql), {{QStringLiteral("ID_REGISTRO_ABATE"), id}});
    };
    data::ResultSet registro;
    // No row from the locking read means either held elsewhere or nonexistent. Only the first is
    // worth another attempt, so a count of 0 ends the loop as a success with `registro` empty, and
    // the test below then drops the record. If the holder finishes between the two statements, the
    // count is 1 and the next attempt takes the lock.
    const bool reservou = tentar([&] {
        registro = executar(kSqlReservaRegistro);
        return !registro.rows.empty() || executar(kSqlRegistroExiste).rows[0][0].toInt() == 0;
    });
    const QString banda = ctx_.estado.vBanda;
    if (!reservou) {
        const QString sequencia =
            ctx_.dados.cds_Registro.fieldByName(QStringLiteral("SEQUENCIA_ABATE")).asString();
        // The band is named only for a single side; for any other value the message gives just the
        // sequence.
        ctx_.aviso(QStringLiteral("A Sequência ") + sequencia +
                   (banda == QLatin1String("A") || banda == QLatin1String("B")
                        ? QStringLiteral(" Banda \"") + banda + QStringLiteral("\"")
                        : QString()) +
                   QStringLiteral(" está sendo classificada por outra estação! Grave novamente."));
        throw data::Abort();
    }
    // Columns: CLASSIFICADO, CLASSIFICADO_BANDA_B.
    const bool livre = !registro.rows.empty() &&
                       (banda == QLatin1String("B") || registro.rows[0][0].toInt() == 0) &&
                       (banda == QLatin1String("A") || registro.rows[0][1].toInt() == 0);
    // Each side's flag matters only when the run covers that side. With the flags at 0 and 1 (side
    // 1 free, side 2 done), band "A" passes, since only the first is looked at, while "AB" looks
    // at both and is dropped. A record that does not exist ends here too.
    if (!livre)
        descartar(QStringLiteral("Crachá inexistente ou Já foi Lido ! "));
}

// The lock has no release of its own: it goes when the transaction commits or rolls back. It
// excludes only runs that ask for the same advisory key, not other writes to the address.
void Regras::reservarEndereco(const QVariant& endereco) {
    const bool reservou = tentar([&] {
        return ctx_.conexao
            .execute(QString::fromLatin1(kSqlReservaEndereco), {{QStringLiteral("ID_ENDERECO"), endereco}})
            .rows[0][0]
            .toBool();
    });
    // The record stays open here, so the same reading can be recorded again once the other station
    // is done.
    if (!reservou) {
        ctx_.aviso(QStringLiteral("O Endereço \"") + ctx_.c.DBEditEnderecamento->text() +
                   QStringLiteral("\" está em uso por outra estação! Grave novamente."));
        throw data::Abort();
    }
}

// The order matters: each step uses what the earlier ones locked, looked up or filled in. Moving
// one means checking what it reads from Valores and from the screen's state.
void Regras::cds_RegistroBeforePost() {
    reservarRegistro();
    Valores v = buscarValores();
    // buscarValores has just set this, so it cannot be read earlier. It is a reference to the
    // screen's state, not a copy.
    const QVariant& endereco = ctx_.estado.vEndereco;
    if (!endereco.isNull() && ctx_.parametros.UTILIZA_END_CLASS_FINAL == 1) {
        // The lock comes before the count of room; the other way round, two stations could both
        // count the last place as free.
        reservarEndereco(endereco);
        if (!ctx_.ganchos.F_ValidaCapacidadeEndereco(endereco))
            throw data::Abort();
    }
    // Done before the checks because it replaces the age as well as the species, and the checks
    // must judge the values that will be written.
    if (v.especie.isNull())
        especiePadrao(v);
    conferirCompleto(v);
    // From here on a check may insert an anomaly row and a later one still abort. The caller must
    // roll back on data::Abort, or the finding would remain for a classification that was not
    // posted.
    conferirDocumentoIdade(v);
    conferirIdadeGenero(v);
    conferirCronologia(v);
    pesagem_.vincular();
    gravarColunas(v);
    conferirCapacidadeCamara();
    if (ctx_.dados.cds_Registro.fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).asInteger() != 0)
        pesagem_.atualizar();
}

// Reads the texts straight from the controls. A description with no match gives a null, not an
// error, and conferirCompleto decides whether it was required. It also overwrites
// ctx_.estado.vEndereco, which the address lock, the completeness check and the columns then use.
Regras::Valores Regras::buscarValores() {
    ControlesTela& c = ctx_.c;
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    const bool automatica = ctx_.parametros.UTILIZA_CLASS_AUTO_CARCACA == 1;
    // Bands "A" and "AB" take the grade of side 1; only "B" has a column of its own.
    const char* classificacao =
        ctx_.estado.vBanda == QLatin1String("B") ? "ID_CLASSIFICACAO_AUTO_B" : "ID_CLASSIFICACAO_AUTO";
    data::Query q(ctx_.conexao);
    q.setSql(QString::fromLatin1(kSqlValores));
    q.param(QStringLiteral("AUTOMATICA")).setInteger(automatica ? 1 : 0);
    // In automatic mode the quality shown on screen is ignored. A record without a grade binds
    // null, which matches no quality, so conferirCompleto refuses it.
    q.param(QStringLiteral("ID_CLASSIFICACAO"))
        .setValue(automatica ? r.fieldByName(QLatin1String(classificacao)).value() : QVariant());
    q.param(QStringLiteral("QUALIDADE")).setText(c.DBEditQualidade->text());
    q.param(QStringLiteral("ESPECIE")).setText(c.DBEditEspecie->text());
    q.param(QStringLiteral("TIPIFICACAO")).setText(c.DBEditTipificacao->text());
    q.param(QStringLiteral("TIPIFICACAO_CARCACA")).setText(c.DBEdiTipificacaoCarcaca->text());
    q.param(QStringLiteral("ENDERECO")).setText(c.DBEditEnderecamento->text());
    q.param(QStringLiteral("IDADE")).setText(c.edtIdade->text());
    // The statement is a list of scalar subqueries with no table of its own, so it gives one row
    // even when every lookup finds nothing.
    q.openExpectOneRow();
    Valores v;
    v.qualidade = q.fieldByName(QStringLiteral("QUALIDADE")).value();
    v.especie = q.fieldByName(QStringLiteral("ESPECIE")).value();
    v.tipificacao = q.fieldByName(QStringLiteral("TIPIFICACAO")).value();
    v.tipificacaoCarcaca = q.fieldByName(QStringLiteral("TIPIFICACAO_CARCACA")).value();
    v.idade = q.fieldByName(QStringLiteral("IDADE")).value();
    v.usuario = q.fieldByName(QStringLiteral("USUARIO")).asString();
    v.agora = q.fieldByName(QStringLiteral("AGORA")).asDateTime();
    ctx_.estado.vEndereco = q.fieldByName(QStringLiteral("ENDERECO")).value();
    return v;
}

// Used when the species text matched no active species. Takes the row the record's species list
// stands on, then that species' age list, and replaces the age looked up from the screen, even one
// that was found. An empty list gives null.
void Regras::especiePadrao(Valores& v) {
    DadosEstacao& d = ctx_.dados;
    d.abrirEspeciesDoRegistro(ctx_.parametros.CONFIRMAR_GENERO_CLAS_FINAL);
    // Lets pending screen events be handled while keeping clicks and keys back, so the operator
    // cannot start another command in the middle of the run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    v.especie = d.cds_Especie.isEmpty()
                    ? QVariant()
                    : d.cds_Especie.fieldByName(QStringLiteral("ID_ESPECIE_GADO")).value();
    d.abrirIdades(v.especie);
    v.idade =
        d.cds_Idade.isEmpty() ? QVariant() : d.cds_Idade.fieldByName(QStringLiteral("ID_IDADE")).value();
}

// Gathers everything missing before telling, so the operator sees all the fields marked at once.
// The species is not among them.
void Regras::conferirCompleto(const Valores& v) {
    ControlesTela& c = ctx_.c;
    // Each choice missing, with the field that shows it.
    QList<QWidget*> faltam;
    if (v.tipificacao.isNull())
        faltam << c.DBEditTipificacao;
    if (v.tipificacaoCarcaca.isNull())
        faltam << c.DBEdiTipificacaoCarcaca;
    if (v.qualidade.isNull())
        faltam << c.DBEditQualidade;
    // A hidden age panel is not asked for here, but a null age is still refused later by
    // conferirIdadeGenero.
    if (c.pnlIdade->isVisible() && v.idade.isNull())
        faltam << c.edtIdade;
    // The address is required only on screens that show its field.
    if (c.DBEditEnderecamento->isVisible() && ctx_.estado.vEndereco.isNull())
        faltam << c.DBEditEnderecamento;
    if (faltam.isEmpty())
        return;
    ctx_.avisoAteOkMarcando(QStringLiteral("Informe Todas as Classificações !"), faltam);
    throw data::Abort();
}

// With the panel hidden the answer is false even if the ids differ, which skips both the document
// and the chronology checks. A record with no age yet counts as altered once a band is chosen.
bool Regras::idadeAlterada(const Valores& v) {
    return ctx_.c.pnlIdade->isVisible() &&
           !mesmoNumero(v.idade, ctx_.dados.cds_Registro.fieldByName(QStringLiteral("ID_IDADE")).value());
}

// An inactive reason also gives null, since the statement filters it out. The document check
// treats null like 0, and the chronology check goes on only with exactly 1.
QVariant Regras::motivoDesclassifica(const QString& motivo) {
    data::Query q(ctx_.conexao);
    q.setSql(QString::fromLatin1(kSqlMotivoDesclassifica));
    q.param(QStringLiteral("ID_DESTINO_ABATE"))
        .setValue(ctx_.dados.cds_Registro.fieldByName(QStringLiteral("ID_DESTINO_ABATE")).value());
    q.param(QStringLiteral("MOTIVO_DESCLASSIFICACAO")).setText(motivo);
    q.open();
    return q.isEmpty() ? QVariant() : QVariant(q.fieldByName(QStringLiteral("DESCLASSIFICA")).asInteger());
}

void Regras::gravarAnomalia(const QString& motivo) {
    ctx_.conexao.execute(QString::fromLatin1(kSqlGravaAnomalia),
                         {{QStringLiteral("ID_REGISTRO_ABATE"),
                           ctx_.dados.cds_Registro.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).value()},
                          {QStringLiteral("MOTIVO"), motivo},
                          {QStringLiteral("PONTO_CONTROLE"), QStringLiteral("FIN")},
                          {QStringLiteral("BANDA"), ctx_.estado.vBanda}});
}

// Compares the age chosen with the animal's document, only when the operator changed the age and
// the record has a document. A mismatch does not refuse the post; it leaves an anomaly row.
void Regras::conferirDocumentoIdade(const Valores& v) {
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    if (!idadeAlterada(v) || r.fieldByName(QStringLiteral("ID_DIA")).asInteger() == 0)
        return;
    const QVariant desclassifica = motivoDesclassifica(kMotivoDia);
    if (desclassifica.isNull() || desclassifica.toInt() == 0) {
        data::Query outras(ctx_.conexao);
        outras.setSql(QString::fromLatin1(kSqlHistoricoAnomalia));
        outras.param(QStringLiteral("ID_REGISTRO_ABATE"))
            .setValue(r.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).value());
        outras.open();
        // The record's reason is cleared only when no other finding is on file, since it may
        // belong to one of those.
        if (outras.isEmpty())
            r.fieldByName(QStringLiteral("MOTIVO_DESCLASSIFICACAO")).clear();
        return;
    }
    data::ClientDataSet& idades = ctx_.dados.cds_Idade;
    // Moves the shared age list to the chosen band: the month limits below are read from its
    // current row.
    idades.locate(QStringLiteral("ID_IDADE"), v.idade);
    data::Query dia(ctx_.conexao);
    dia.setSql(QString::fromLatin1(kSqlBuscaDia));
    dia.param(QStringLiteral("ID_DIA")).setValue(r.fieldByName(QStringLiteral("ID_DIA")).value());
    dia.open();
    if (dia.isEmpty())
        return;  // no document to compare with
    bool fora;
    // With tolerance the document's age in months must fall within the band widened at both ends,
    // limits included. For a band of 24 to 36 and a tolerance of 1, ages 23 to 37 pass and 37.5 is
    // outside. Without it, only the band ids are compared.
    if (ctx_.parametros.UTILIZA_TOLERANCIA_DESCL_IDADE != 0) {
        const double meses = dia.fieldByName(QStringLiteral("IDADE_MESES")).asFloat();
        const double tolerancia = ctx_.parametros.TOLERANCIA_MES;
        fora = meses < idades.fieldByName(QStringLiteral("MESES_INICIO")).asFloat() - tolerancia ||
               meses > idades.fieldByName(QStringLiteral("MESES_FIM")).asFloat() + tolerancia;
    } else {
        // A document with no age band counts as outside, because the chosen age is not null by
        // this point.
        fora = !mesmoNumero(dia.fieldByName(QStringLiteral("ID_IDADE")).value(), v.idade);
    }
    if (fora)
        gravarAnomalia(kMotivoDia);
}

void Regras::conferirIdadeGenero(const Valores& v) {
    if (v.idade.isNull()) {
        // No age band known (none for the species, or none matching the one on screen): there
        // is nothing to check the gender against, so the post is refused and nothing written.
        ctx_.aviso(QStringLiteral(
            "Faixa de idade não encontrada para a classificação! Verifique o cadastro de idades. "));
        throw data::Abort();
    }
    data::ClientDataSet& especies = ctx_.dados.cds_Especie;
    data::Query q(ctx_.conexao);
    q.setSql(QString::fromLatin1(kSqlValidaIdadeGenero));
    q.param(QStringLiteral("ID_IDADE")).setValue(v.idade);
    q.param(QStringLiteral("ID_ESPECIE_GADO"))
        .setValue(especies.isActive() && !especies.isEmpty()
                      ? especies.fieldByName(QStringLiteral("ID_ESPECIE_GADO")).value()
                      : QVariant());
    q.open();
    // No row means the species' gender lists age bands and this one is not among them, or that no
    // species matched.
    if (q.isEmpty())
        descartar(QStringLiteral("Idade não permitida para o Gênero Informado! "));
}

void Regras::conferirCronologia(const Valores& v) {
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    const QString motivo = r.fieldByName(QStringLiteral("MOTIVO_DESCLASS_CRONOLOGIA")).asString();
    // All of these must hold: the chronology is judged at this control point, the record demands
    // it and names a reason, and the age was changed.
    if (ctx_.parametros.ponto_desclass_cronologia != QLatin1String("FIN") ||
        r.fieldByName(QStringLiteral("EXIGENCIA_CRONOLOGIA")).asInteger() != 1 || motivo.isEmpty() ||
        !idadeAlterada(v))
        return;
    data::ClientDataSet& idades = ctx_.dados.cds_Idade;
    if (idades.isEmpty())
        return;
    const double mesesFim = idades.fieldByName(QStringLiteral("MESES_FIM")).asFloat();
    // Only the band's end is held against the record's limits, and an equal value passes. With
    // limits of 30 and 42, a band ending at 36 is accepted and one ending at 24 is a break, since
    // 30 is above it.
    const bool quebra = r.fieldByName(QStringLiteral("MES_MININO_CRONOLOGIA")).asFloat() > mesesFim ||
                        r.fieldByName(QStringLiteral("MES_MAXIMO_CRONOLOGIA")).asFloat() < mesesFim;
    if (!quebra)
        return;
    const QVariant desclassifica = motivoDesclassifica(motivo);
    if (desclassifica.isNull() || desclassifica.toInt() != 1)
        return;
    // The delete and the insert go as one statement; PostgreSQL carries out the delete even though
    // the insert does not refer to it.
    ctx_.conexao.execute(
        QString::fromLatin1(kSqlSubstituiAnomalia),
        {{QStringLiteral("ID_REGISTRO_ABATE"), r.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).value()},
         {QStringLiteral("MOTIVO"), motivo},
         {QStringLiteral("PONTO_CONTROLE"), QStringLiteral("FIN")},
         {QStringLiteral("BANDA"), ctx_.estado.vBanda}});
}

// Changes only the dataset's current row; the recording posts it afterwards.
void Regras::gravarColunas(const Valores& v) {
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    EstadoTela& e = ctx_.estado;
    auto gravar = [&r](const char* coluna, const QVariant& valor) {
        r.fieldByName(QLatin1String(coluna)).setValue(valor);
    };
    const QString& usuario = v.usuario;
    const QDateTime& agora = v.agora;

    gravar("ID_ESPECIE", v.especie);
    gravar("ID_TIPIFICACAO_CARCACA", v.tipificacaoCarcaca);
    // Under the storage plan the address column receives null. This comes after conferirCompleto,
    // which still saw the address that was looked up.
    if (e.utilizaPlanoArmazenagem == 1)
        e.vEndereco = QVariant();
    // Any band other than "B", so "A" and "AB" alike, goes to the columns of side 1. The database
    // user and time are stored for "B" only.
    if (e.vBanda == QLatin1String("B")) {
        gravar("CLASSIFICADO_BANDA_B", 1);
        gravar("USUARIO_CLASS_BANDA_B", usuario);
        gravar("DATA_CLASS_BANDA_B", agora);
        gravar("ID_TIPIFICACAO_B", v.tipificacao);
        gravar("ID_QUALIDADE_B", v.qualidade);
        gravar("ID_ENDERECO_ALMOXARIFADO_B", e.vEndereco);
    } else {
        gravar("CLASSIFICADO", 1);
        gravar("USUARIO_CLASSIFICACAO", QString());
        gravar("ID_TIPIFICACAO", v.tipificacao);
        gravar("ID_QUALIDADE", v.qualidade);
        gravar("ID_ENDERECO_ALMOXARIFADO", e.vEndereco);
    }
    gravar("ULTIMO_PONTO_ATUALIZADO", QStringLiteral("FIN"));
    gravar("ULTIMA_BANDA_CLASSIFICADA", e.vBanda);
    // A null age would leave the record's own in place, though conferirIdadeGenero has already
    // refused one by now.
    if (!v.idade.isNull())
        gravar("ID_IDADE", v.idade);
}

// Runs once the columns are set but before the post, so a refusal here leaves the new values in
// the open row, unposted.
void Regras::conferirCapacidadeCamara() {
    ControlesTela& c = ctx_.c;
    data::ClientDataSet& camara = ctx_.dados.CDS_Camara;
    if (!c.DBEditEnderecamento->isVisible())
        return;
    // A chamber list that is closed or empty counts as no room, so the post is refused rather than
    // let through unchecked.
    const double restante =
        camara.isActive() && !camara.isEmpty() ? camara.fieldByName(QStringLiteral("RESTANTE")).asFloat() : 0;
    if (restante > 0)
        return;
    ctx_.MostraMensagem(QStringLiteral("Capacidade da Câmara Esgotada! "), 18);
    // A copy, because both reloads receive the whole context, and the second must use the same
    // address as the first.
    const QVariant endereco = ctx_.estado.vEndereco;
    recarregarEnderecos(ctx_, endereco);
    if (!c.DBEditEnderecamento->text().isEmpty())
        reabrirCamara(ctx_, endereco);
    ContextoEstacao::focar(c.DBEditEnderecamento);
    // The lists have been reloaded and the address field has the focus, so the operator can choose
    // another place and record again.
    throw data::Abort();
}

}  // namespace korva::station
