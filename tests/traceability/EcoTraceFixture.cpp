#include "EcoTraceFixture.h"

namespace korva::traceability::test {

void EcoTraceTest::SetUp() {
    DatabaseTest::SetUp();
    sim_.iniciar();
    apontaRegistro(urlBase());
}

void EcoTraceTest::TearDown() {
    sim_.parar();
    DatabaseTest::TearDown();
}

void EcoTraceTest::apontaRegistro(const QString& base) {
    connection_.execute(QStringLiteral("UPDATE korva_mat.integracao_api SET url = :URL"),
                        {{QStringLiteral("URL"), base}});
    connection_.execute(QStringLiteral("UPDATE korva_mat.integracao_recurso SET stored_procedure = :URL || "
                                       "'/Ecotrace/' || nome_recurso WHERE id_integracao_api = 1"),
                        {{QStringLiteral("URL"), base}});
}

std::vector<LinhaLog> EcoTraceTest::logs() {
    auto q = consulta(
        "SELECT id_integracao_recurso, chave, datahora_texto, identificador, situacao, json_envio, "
        "json_retorno, "
        "mensagem_retorno FROM korva_mat.integracao_log ORDER BY id_integracao_log");
    std::vector<LinhaLog> linhas;
    for (q->first(); !q->eof(); q->next()) {
        LinhaLog l;
        l.idRecurso = q->fieldByName("id_integracao_recurso").asInteger();
        l.chave = q->fieldByName("chave").asInteger();
        l.dataHoraTexto = q->fieldByName("datahora_texto").asString();
        l.identificador = q->fieldByName("identificador").asString();
        l.situacao = q->fieldByName("situacao").asString();
        l.envio = q->fieldByName("json_envio").asString();
        l.retorno = q->fieldByName("json_retorno").value();
        l.mensagem = q->fieldByName("mensagem_retorno").asString();
        linhas.push_back(l);
    }
    return linhas;
}

std::unique_ptr<data::Query> EcoTraceTest::consulta(const QString& sql) {
    auto q = std::make_unique<data::Query>(connection_);
    q->setSql(sql);
    q->open();
    return q;
}

QStringList EcoTraceTest::corpos(const std::string& caminho) const {
    QStringList l;
    for (const auto& r : sim_.requisicoes(caminho))
        l << QString::fromStdString(r.corpo);
    return l;
}

int EcoTraceTest::devidos() {
    return connection_
        .execute(QStringLiteral("SELECT count(*) FROM korva_mat.integracao_fila WHERE entregue_em IS NULL"))
        .rows[0][0]
        .toInt();
}

}  // namespace korva::traceability::test
