// Credentials and resource addresses read from the integration registry.

#include "EcoTraceFixture.h"
#include "traceability/Erros.h"
#include "traceability/FMXAutenticacao.h"
#include "traceability/FMXRecursosAPI.h"
#include "traceability/VinculoBanco.h"

namespace korva::traceability::test {
namespace {

using RegistroTest = EcoTraceTest;

TEST_F(RegistroTest, CredentialsOfTheApiByNameOrById) {
    // An id of 0 means the API is looked up by name. With another id the name plays no part, as
    // the read with "ignorado" and 2 shows below.
    const TFMXAutenticacao a(connection_, 1, "ECOTRACE", 0);
    EXPECT_EQ(a.CNPJ, "47382615000193");
    EXPECT_EQ(a.EMAIL, "classificacao@santarosa.example");
    EXPECT_EQ(a.SENHA, "demo-ecotrace");
    EXPECT_EQ(a.BASEURL, urlBase());
    EXPECT_EQ(a.HOST, "127.0.0.1");
    EXPECT_EQ(a.PORTA, QString::number(sim_.porta()));
    EXPECT_TRUE(a.IsDBX());
    // The binding hands back the very connection it was given, compared by address.
    EXPECT_EQ(a.SQLCONNECTION(), &connection_);

    exec(
        "UPDATE korva_mat.integracao_api SET url = 'http://grading.example:9000/v2' WHERE id_integracao_api "
        "= 2");
    const TFMXAutenticacao porId(connection_, 1, "ignorado", 2);
    EXPECT_EQ(porId.BASEURL, "http://grading.example:9000/v2");
    // What follows the colon is taken as the port, path included, so "9000/v2" is the expected
    // value and not a number. Code that needs a numeric port cannot convert this text as it
    // stands.
    EXPECT_EQ(porId.PORTA, "9000/v2");

    // the stored name is upper-cased, the bound one is not
    exec("UPDATE korva_mat.integracao_api SET nome = 'EcoTrace' WHERE id_integracao_api = 1");
    // 'EcoTrace' in the table becomes 'ECOTRACE' and matches the first call. The second passes
    // 'ecotrace', which stays in small letters and matches nothing, so its values are empty.
    EXPECT_EQ(TFMXAutenticacao(connection_, 1, "ECOTRACE", 0).EMAIL, "classificacao@santarosa.example");
    EXPECT_EQ(TFMXAutenticacao(connection_, 1, "ecotrace", 0).EMAIL, "");
}

TEST_F(RegistroTest, MissingApiLeavesEmptyValuesOrRaisesUnderTheNamedBinding) {
    exec("UPDATE korva_mat.integracao_api SET nome = 'OUTRA' WHERE id_integracao_api = 1");
    // Company 99 and the renamed API leave nothing to find, and on a given connection that is no
    // error: the object is built with empty texts, which the caller has to check for.
    const TFMXAutenticacao a(connection_, 99, "ECOTRACE", 0);
    EXPECT_EQ(a.CNPJ, "");
    // The joined text is empty only if all five parts are, so one comparison covers them.
    EXPECT_EQ(a.EMAIL + a.SENHA + a.BASEURL + a.HOST + a.PORTA, "");
    try {
        // With a server name in place of a connection, the constructor itself raises when no
        // address is found, so there is no half-filled object to use.
        TFMXAutenticacao(database_->settings().server, 1, "ECOTRACE", 0);
        FAIL() << "no error";
    } catch (const ErroEcoTrace& e) {
        EXPECT_EQ(e.mensagem(), QString::fromUtf8("Atenção! URL não informada na API ECOTRACE"));
    }
    // the named binding reads the same rows through its own connection
    exec("UPDATE korva_mat.integracao_api SET nome = 'ECOTRACE' WHERE id_integracao_api = 1");
    const TFMXAutenticacao nomeado(database_->settings().server, 1, "ECOTRACE", 0);
    EXPECT_FALSE(nomeado.IsDBX());
    EXPECT_EQ(nomeado.DBNAME(), database_->settings().server);
    EXPECT_EQ(nomeado.BASEURL, urlBase());
}

TEST_F(RegistroTest, NamedBindingOpensOneConnectionThatItsCopiesShare) {
    VinculoBanco vinculo;
    vinculo.setNomeBanco(database_->settings().server);
    // The copy is taken after the name is set and before anything has asked for a connection, so
    // the sharing has to hold even when the connection is opened later by one of the two.
    const VinculoBanco copia = vinculo;  // as a credential read or a resource lookup takes it
    TFMXAutenticacao credenciais(copia, 1, "ECOTRACE", 0);
    EXPECT_FALSE(credenciais.BASEURL.isEmpty());
    EXPECT_TRUE(vinculo.compartilhaConexao(copia));
    // PostgreSQL serves each connection with its own backend process, so equal pids mean the same
    // session. The lambda takes the binding by value, which makes every call go through one more
    // copy.
    auto pid = [](VinculoBanco v) {
        data::Query q(v.conexao());
        q.sql() << "SELECT pg_backend_pid() AS pid";
        return q.queryValue().toInt();
    };
    const int primeiro = pid(vinculo);
    EXPECT_EQ(pid(copia), primeiro);
    // Asked again after the copy has used the connection, to show that the copy did not make the
    // first binding open a new one.
    EXPECT_EQ(pid(vinculo), primeiro);

    // a binding set on its own has its own connection
    VinculoBanco outro;
    outro.setNomeBanco(database_->settings().server);
    // Both bindings carry the same server name, so it is copying that shares a connection, not an
    // equal name.
    EXPECT_FALSE(outro.compartilhaConexao(vinculo));
    EXPECT_NE(pid(outro), primeiro);
}

TEST_F(RegistroTest, LookupsAnswerTheTrimmedAddressAndRememberTheResourceId) {
    // Blanks are put on both sides of the stored address; the exact comparison below passes only
    // if the lookup trims them.
    exec(
        "UPDATE korva_mat.integracao_recurso SET stored_procedure = '  ' || stored_procedure || '  ' "
        "WHERE id_integracao_recurso = 4");
    TFMXRecursosAPI r(connection_, "ECOTRACE", 0);
    EXPECT_EQ(r.ULTIMOIDINTEGRACAO(), 0);
    EXPECT_EQ(r.AtualizaPesoResgate(), urlBase() + "/Ecotrace/AtualizaPesoResgate");
    EXPECT_EQ(r.ULTIMOIDINTEGRACAO(), 4);
    // Each lookup is paired with the id of its registry row. Row 4 is left out because the padded
    // address above has already covered it.
    const std::pair<QString (TFMXRecursosAPI::*)(), int> todas[] = {
        {&TFMXRecursosAPI::EnviaCorrelacionamentoAbate, 1},
        {&TFMXRecursosAPI::EnviaClassificacaoAbate, 2},
        {&TFMXRecursosAPI::SolicitaCodigoBarras, 3},
        {&TFMXRecursosAPI::EscalaAbate, 5},
        {&TFMXRecursosAPI::CancelaPeso, 6},
        {&TFMXRecursosAPI::CancelaPesoMorto, 7},
        {&TFMXRecursosAPI::AtualizaPeso, 8}};
    for (const auto& [busca, id] : todas) {
        EXPECT_TRUE((r.*busca)().startsWith(urlBase() + "/Ecotrace/"));
        // The id belongs to the latest lookup on this object, so it must be read before the next
        // one replaces it.
        EXPECT_EQ(r.ULTIMOIDINTEGRACAO(), id);
    }
    // the grading API's one resource, through its id
    TFMXRecursosAPI ia(connection_, "ECOTRACE", 2);
    // The name passed is still "ECOTRACE", but id 2 decides. This address comes back without a
    // base in front, unlike the others, so the caller has to join it to one.
    EXPECT_EQ(ia.ConsultaSequencialIA(), "api/v1/carcass-grading/sequential");
    EXPECT_EQ(ia.ULTIMOIDINTEGRACAO(), 9);
}

TEST_F(RegistroTest, UnregisteredOrBlankResourceRaisesWithItsName) {
    exec("UPDATE korva_mat.integracao_recurso SET stored_procedure = '   ' WHERE id_integracao_recurso = 2");
    TFMXRecursosAPI r(connection_, "ECOTRACE", 0);
    // A lookup that succeeds first leaves 8 as the remembered id, so the checks below show that a
    // failed lookup replaces it too.
    r.AtualizaPeso();
    struct Caso {
        QString (TFMXRecursosAPI::*busca)();
        const char* texto;
    };
    for (const Caso& c : {Caso{&TFMXRecursosAPI::EnviaClassificacaoAbate,
                               "EnviaClassificacaoAbate , Recurso não encontrado/não cadastrado"},
                          Caso{&TFMXRecursosAPI::ConsultaSequencialIA,
                               "ConsultaSequencial , Recurso não encontrado/não cadastrado"}}) {
        try {
            (r.*c.busca)();
            FAIL() << c.texto;
        } catch (const ErroEcoTrace& e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(c.texto));
        }
        // The blank address still belongs to a row that was found, so its id 2 is remembered: 2 *
        // true is 2. The resource not registered under this API has no row, and 2 * false gives 0.
        EXPECT_EQ(r.ULTIMOIDINTEGRACAO(), 2 * (c.busca == &TFMXRecursosAPI::EnviaClassificacaoAbate));
    }
    // an API name with a quote is only a name
    TFMXRecursosAPI aspas(connection_, "ECO' OR '1'='1", 0);
    // Were the quote to end the literal, the OR would be true for every row and an address would
    // be found. The exception shows that no API has this name.
    EXPECT_THROW(aspas.AtualizaPeso(), ErroEcoTrace);
}

}  // namespace
}  // namespace korva::traceability::test
