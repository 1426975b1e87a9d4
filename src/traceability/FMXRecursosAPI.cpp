/*
 * Builds one SQL lookup per object and runs it on demand to turn a resource name into its address.
 * The constructors differ only in how they set up vinculo_; the text in sql_ stays fixed from then
 * on. The named methods each hand a fixed name to busca, which creates the query on the first call
 * and reuses it afterwards. Each lookup overwrites ultimoId_, so that id has to be read before the
 * next one.
 */
#include "FMXRecursosAPI.h"

#include "Erros.h"
#include "data/Query.h"

namespace korva::traceability {

QString textoConsultaRecurso(const QString& nomeApi, int idApi) {
    QString literal = nomeApi;
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString id = QString::number(idApi);
    // Both halves of the union stay in the text and the id decides which can match. With id 0 the
    // first half reads 0 = 0 and goes by name; with id 7 it reads 0 = 7 and yields nothing,
    // leaving the match to ID_INTEGRACAO_API = 7. The two-argument arg fills both places in one
    // pass, so a name containing %2 is not expanded again.
    return QStringLiteral(
               "SELECT R.ID_INTEGRACAO_RECURSO, A.ID_INTEGRACAO_API, R.NOME_RECURSO, R.STORED_PROCEDURE\n"
               "  FROM KORVA_MAT.INTEGRACAO_RECURSO R\n"
               " INNER JOIN KORVA_MAT.INTEGRACAO_API A ON R.ID_INTEGRACAO_API = A.ID_INTEGRACAO_API\n"
               " WHERE Upper(A.NOME) = Upper('%1')\n"
               "   AND R.NOME_RECURSO = :NOME_RECURSO \n"
               "   AND 0 = %2\n"
               " UNION ALL \n"
               "SELECT R.ID_INTEGRACAO_RECURSO, A.ID_INTEGRACAO_API, R.NOME_RECURSO, R.STORED_PROCEDURE\n"
               "  FROM KORVA_MAT.INTEGRACAO_RECURSO R\n"
               " INNER JOIN KORVA_MAT.INTEGRACAO_API A ON R.ID_INTEGRACAO_API = A.ID_INTEGRACAO_API\n"
               " WHERE A.ID_INTEGRACAO_API = %2\n"
               "   AND R.NOME_RECURSO = :NOME_RECURSO")
        .arg(literal, id);
}

TFMXRecursosAPI::TFMXRecursosAPI(const QString& dbName, const QString& nomeApi, int idApi)
    : nomeApi_(nomeApi), sql_(textoConsultaRecurso(nomeApi, idApi)) {
    vinculo_.setNomeBanco(dbName);
}

TFMXRecursosAPI::TFMXRecursosAPI(data::Connection& conexao, const QString& nomeApi, int idApi)
    : nomeApi_(nomeApi), sql_(textoConsultaRecurso(nomeApi, idApi)) {
    vinculo_.setConexao(&conexao);
}

TFMXRecursosAPI::TFMXRecursosAPI(const VinculoBanco& vinculo, const QString& nomeApi, int idApi)
    : vinculo_(vinculo), nomeApi_(nomeApi), sql_(textoConsultaRecurso(nomeApi, idApi)) {}

// Defined here because unique_ptr needs the complete data::Query to delete it, and the header only
// declares that class.
TFMXRecursosAPI::~TFMXRecursosAPI() = default;

QString TFMXRecursosAPI::busca(const QString& nomeRecurso) {
    if (!consulta_) {
        consulta_ = std::make_unique<data::Query>(vinculo_.conexao());
        consulta_->setSql(sql_);
    }
    data::Query& q = *consulta_;
    q.close();
    q.param("NOME_RECURSO").setText(nomeRecurso);
    q.open();
    QString endereco;
    // Cleared before reading, so a name with no row leaves 0 and not the id of the previous
    // resource.
    ultimoId_ = 0;
    if (!q.eof()) {
        ultimoId_ = q.fieldByName("ID_INTEGRACAO_RECURSO").asInteger();
        endereco = q.fieldByName("STORED_PROCEDURE").asString().trimmed();
    }
    q.close();
    // A row whose address is blank counts as not registered too. The query is already closed, so
    // the object can be used again after the error.
    if (endereco.isEmpty())
        throw ErroEcoTrace(QStringLiteral("%1 , Recurso não encontrado/não cadastrado").arg(nomeRecurso));
    return endereco;
}

QString TFMXRecursosAPI::EnviaCorrelacionamentoAbate() {
    return busca(QStringLiteral("EnviaCorrelacionamentoAbate"));
}
QString TFMXRecursosAPI::EnviaClassificacaoAbate() {
    return busca(QStringLiteral("EnviaClassificacaoAbate"));
}
QString TFMXRecursosAPI::SolicitaCodigoBarras() {
    return busca(QStringLiteral("SolicitaCodigoBarras"));
}
QString TFMXRecursosAPI::AtualizaPesoResgate() {
    return busca(QStringLiteral("AtualizaPesoResgate"));
}
QString TFMXRecursosAPI::EscalaAbate() {
    return busca(QStringLiteral("EscalaAbate"));
}
QString TFMXRecursosAPI::CancelaPeso() {
    return busca(QStringLiteral("CancelaPeso"));
}
QString TFMXRecursosAPI::CancelaPesoMorto() {
    return busca(QStringLiteral("CancelaPesoMorto"));
}
QString TFMXRecursosAPI::AtualizaPeso() {
    return busca(QStringLiteral("AtualizaPeso"));
}
// The grading API registers its one operation without the suffix.
QString TFMXRecursosAPI::ConsultaSequencialIA() {
    return busca(QStringLiteral("ConsultaSequencial"));
}

}  // namespace korva::traceability
