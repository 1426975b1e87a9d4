#include "LogEcotrace.h"

#include "JsonValor.h"
#include "TextosEcoTrace.h"
#include "VinculoBanco.h"
#include "data/Query.h"

namespace korva::traceability {

namespace {

const QString kFalha = QStringLiteral("Falha na Execução");
const QString kExecutada = QStringLiteral("Executada");

}  // namespace

QString textoDataHoraLog(const QDateTime& momento) {
    return momento.toString(QStringLiteral("dd/MM/yyyy  HH:mm:ss"));
}

std::optional<ValoresLog> valoresLogEcotrace(const ContextoLog& contexto, const QString& envio,
                                             const QString& resposta) {
    if (resposta.trimmed().isEmpty())
        return std::nullopt;

    std::optional<JsonValor> objeto;
    try {
        objeto = JsonValor::lerObjeto(resposta);
    } catch (const std::exception&) {
        objeto.reset();  // not JSON, or not an object: logged as plain text
    }

    ValoresLog v;
    v.jsonEnvio = envio;
    QString sucesso;
    if (objeto) {
        v.jsonRetorno = resposta;
        if (objeto->contem(QStringLiteral("msg")))
            v.mensagemRetorno = objeto->membro(QStringLiteral("msg")).comoTexto();
        else if (contexto.isDBX)
            v.mensagemRetorno = resposta;
        else if (objeto->contem(QStringLiteral("error")))
            v.mensagemRetorno = objeto->membro(QStringLiteral("error")).comoTexto();
        else
            return std::nullopt;
        if (!objeto->contem(QStringLiteral("success")))
            return std::nullopt;
        sucesso = objeto->membro(QStringLiteral("success")).comoTexto();
        if (sucesso.isEmpty())
            sucesso = QStringLiteral("false");
    } else {
        v.mensagemRetorno = resposta;
        sucesso = QStringLiteral("false");
    }
    v.situacao = sucesso == QLatin1String("false") ? kFalha : kExecutada;
    if (contexto.tipo == TIntegracao::tiCodigoDeBarra) {
        v.identificador = contexto.seqCodBarras + contexto.bandaCodBarras + contexto.loteCodBarras;
        if (sucesso != QLatin1String("false"))
            v.mensagemRetorno = QStringLiteral("Código Solicitado com Sucesso");
    } else {
        v.identificador = contexto.identificador;
    }
    return v;
}

void GravaLogEcotrace(VinculoBanco& vinculo, const ContextoLog& contexto, const QString& envio,
                      const QString& resposta) noexcept {
    try {
        if (resposta.trimmed().isEmpty() || vinculo.vazio())
            return;
        // No "password" member reaches the log, whatever the request or the answer held.
        const std::optional<ValoresLog> v =
            valoresLogEcotrace(contexto, mascaraSenha(envio), mascaraSenha(resposta));
        if (!v)
            return;
        data::Connection& conexao = vinculo.conexao();
        data::Query q(conexao);
        q.sql()
            << "SELECT korva_mat.pkg_integracao_log_inserir_log_ecotrace(:id_integracao_recurso, :datahora,"
            << "       :identificador, :chave, :situacao, :json_envio, :json_retorno, :mensagem_retorno)";
        q.param("id_integracao_recurso").setInteger(contexto.idIntegracao);
        q.param("datahora").setText(textoDataHoraLog(QDateTime::currentDateTime()));
        q.param("identificador").setText(v->identificador);
        q.param("chave").setInteger(contexto.idIntegracao);
        q.param("situacao").setText(v->situacao);
        q.param("json_envio").setText(v->jsonEnvio);
        if (v->jsonRetorno)
            q.param("json_retorno").setText(*v->jsonRetorno);
        else
            q.param("json_retorno").setNull(data::ParamType::Text);
        q.param("mensagem_retorno").setText(v->mensagemRetorno);

        const bool protegido = conexao.inTransaction();
        if (protegido)
            conexao.execute(QStringLiteral("SAVEPOINT korva_log_ecotrace"));
        try {
            q.execSql();
            if (protegido)
                conexao.execute(QStringLiteral("RELEASE SAVEPOINT korva_log_ecotrace"));
        } catch (...) {
            if (protegido)
                conexao.execute(QStringLiteral("ROLLBACK TO SAVEPOINT korva_log_ecotrace"));
            throw;
        }
    } catch (...) {
        // A log row that cannot be written must not stop the operation.
    }
}

}  // namespace korva::traceability
