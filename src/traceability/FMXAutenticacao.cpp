/*
 * Reads the company number and the API account from the database while the object is being built.
 * Every constructor sets the binding first and then calls ler, which takes its connection from it.
 * ler runs two queries one after the other, strips the company number of its marks and splits the
 * base URL into host and port. An exception raised there leaves the constructor, so the caller
 * gets no half-filled object.
 */
#include "FMXAutenticacao.h"

#include "Erros.h"
#include "data/Query.h"

namespace korva::traceability {

// Only these three marks go; spaces and letters stay. "1.2/3-4" becomes "1234".
QString limpaCNPJ(const QString& cgc) {
    QString s = cgc;
    s.remove(QLatin1Char('/')).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    return s;
}

// For "x//servidor:8080/v1" the rest is "servidor:8080/v1", so the host is "servidor" and the port
// "8080/v1". With no colon the port is empty and a path stays in the host.
HostPorta separaHostPorta(const QString& url) {
    // The URL is expected to begin with a scheme and "//"; without it the whole text is taken.
    const int barras = url.indexOf(QStringLiteral("//"));
    const QString resto = barras < 0 ? url : url.mid(barras + 2);
    const int doisPontos = resto.indexOf(QLatin1Char(':'));
    if (doisPontos < 0)
        return {resto, QString()};
    return {resto.left(doisPontos), resto.mid(doisPontos + 1, 10)};
}

TFMXAutenticacao::TFMXAutenticacao(const QString& dbName, int codigoEmpresa, const QString& nomeApi,
                                   int idApi) {
    vinculo_.setNomeBanco(dbName);
    ler(codigoEmpresa, nomeApi, idApi);
}

TFMXAutenticacao::TFMXAutenticacao(data::Connection& conexao, int codigoEmpresa, const QString& nomeApi,
                                   int idApi) {
    vinculo_.setConexao(&conexao);
    ler(codigoEmpresa, nomeApi, idApi);
}

TFMXAutenticacao::TFMXAutenticacao(const VinculoBanco& vinculo, int codigoEmpresa, const QString& nomeApi,
                                   int idApi)
    : vinculo_(vinculo) {
    ler(codigoEmpresa, nomeApi, idApi);
}

void TFMXAutenticacao::ler(int codigoEmpresa, const QString& nomeApi, int idApi) {
    data::Query q(vinculo_.conexao());
    q.sql() << "SELECT CGC FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA";
    q.param("CODIGO_EMPRESA").setInteger(codigoEmpresa);
    q.open();
    CNPJ = q.eof() ? QString() : limpaCNPJ(q.fieldByName("CGC").asString());
    q.close();

    // With id 0 the API is found by its name (the stored name upper-cased, the bound one as
    // given); with any other id by the id.
    q.setSql(
        QStringLiteral("SELECT USUARIO, SENHA, URL FROM KORVA_MAT.INTEGRACAO_API\n"
                       " WHERE Upper(NOME) = :NOME\n"
                       "   AND :ID_INTEGRACAO_API = 0\n"
                       "UNION ALL\n"
                       "SELECT USUARIO, SENHA, URL FROM KORVA_MAT.INTEGRACAO_API\n"
                       " WHERE ID_INTEGRACAO_API = :ID_INTEGRACAO_API"));
    q.param("NOME").setText(nomeApi);
    q.param("ID_INTEGRACAO_API").setInteger(idApi);
    q.open();
    // Only the first matching row counts. With no row the three fields stay empty, and the URL
    // check below treats that like a row without a URL.
    if (!q.eof()) {
        EMAIL = q.fieldByName("USUARIO").asString();
        SENHA = q.fieldByName("SENHA").asString();
        BASEURL = q.fieldByName("URL").asString();
    }
    q.close();

    if (!vinculo_.isDBX() && BASEURL.trimmed().isEmpty())
        throw ErroEcoTrace(QStringLiteral("Atenção! URL não informada na API ECOTRACE"));

    const HostPorta hp = separaHostPorta(BASEURL);
    HOST = hp.host;
    PORTA = hp.porta;
}

}  // namespace korva::traceability
