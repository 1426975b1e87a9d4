// Failures: retries with a new token each, error bodies, unreachable and slow services,
// answers that are not JSON or blank.

#include "EcoTraceFixture.h"
#include "traceability/ClientesHttp.h"
#include "traceability/Erros.h"
#include "traceability/FMXEcoTrace.h"

#include <QProcess>
#include <QTemporaryDir>

#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

namespace korva::traceability::test {
namespace {

using ecotrace_sim::Roteiro;

const QString kFalha = QString::fromUtf8("Falha na Execução");

// A loopback HTTPS server whose certificate, made for 127.0.0.1 when the test starts, nobody
// signed. It counts the TLS handshakes that got through.
class ServidorTlsAutoassinado {
  public:
    ServidorTlsAutoassinado() {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary directory");
        const QString chave = dir_.filePath("chave.pem");
        const QString certificado = dir_.filePath("certificado.pem");
        QProcess openssl;
        openssl.start("openssl",
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                       "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-days", "1",
                       "-keyout", chave, "-out", certificado});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            throw std::runtime_error("openssl req: " + openssl.readAllStandardError().toStdString());
        ctx_ = SSL_CTX_new(TLS_server_method());
        if (!ctx_ ||
            SSL_CTX_use_certificate_file(ctx_, certificado.toLocal8Bit().constData(), SSL_FILETYPE_PEM) !=
                1 ||
            SSL_CTX_use_PrivateKey_file(ctx_, chave.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("certificate not loaded");
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            throw std::runtime_error("loopback socket");
        porta_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { atende(); });
    }
    ~ServidorTlsAutoassinado() {
        ::shutdown(fd_, SHUT_RDWR);  // wakes accept()
        thread_.join();
        ::close(fd_);
        SSL_CTX_free(ctx_);
    }
    int porta() const { return porta_; }
    int apertosDeMao() const { return apertos_; }

  private:
    void atende() {
        for (;;) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0)
                return;
            SSL* ssl = SSL_new(ctx_);
            SSL_set_fd(ssl, c);
            if (SSL_accept(ssl) == 1) {
                ++apertos_;
                char pedido[4096];
                (void)SSL_read(ssl, pedido, sizeof pedido);
                const char resposta[] =
                    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 16\r\n"
                    "Connection: close\r\n\r\n{\"success\":true}";
                (void)SSL_write(ssl, resposta, int(sizeof resposta - 1));
                SSL_shutdown(ssl);
            }
            SSL_free(ssl);
            ::close(c);
        }
    }

    QTemporaryDir dir_;
    SSL_CTX* ctx_ = nullptr;
    int fd_ = -1;
    int porta_ = 0;
    std::atomic<int> apertos_{0};
    std::thread thread_;
};

class FalhasTest : public EcoTraceTest {
  protected:
    void vincula(TFMXEcoTrace& c) {
        c.setCodigoEmpresaAutenticacao(1);
        c.setSQLConexao(&connection_);
        c.setIdentificador("Lote 3187");
    }
    std::unique_ptr<data::Query> umaLinha() { return consulta("SELECT 1 AS carcaca, 12 AS sequencia"); }
};

TEST_F(FalhasTest, ARowRefusedThreeTimesIsLoggedEachTimeAndTheNextRowIsStillSent) {
    sim_.programa("/Ecotrace/EnviaClassificacaoAbate", Roteiro::erro(500, R"({"error":"Falha interna"})"), 3);
    auto q = consulta("SELECT n AS nr_banda FROM generate_series(1, 2) AS n");
    TFMXEcoTrace c;
    vincula(c);
    EXPECT_TRUE(c.EnviaClassificaoAbateEcotraceMETODO(q.get()));
    EXPECT_EQ(sim_.requisicoes("/Ecotrace/Autenticacao").size(), 4u);  // a token before every attempt
    const auto envios = sim_.requisicoes("/Ecotrace/EnviaClassificacaoAbate");
    ASSERT_EQ(envios.size(), 4u);
    std::set<std::string> tokens;
    for (const auto& e : envios)
        tokens.insert(e.cabecalho("x-access-token"));
    EXPECT_EQ(tokens.size(), 4u);
    const auto l = logs();
    ASSERT_EQ(l.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l[i].situacao, kFalha);
        EXPECT_EQ(l[i].mensagem, "Falha interna");
        EXPECT_EQ(l[i].retorno.toString(), R"({"msg":"Falha interna","success":false})");
        EXPECT_TRUE(l[i].envio.contains(R"("in_nr_banda":1,)"));
    }
    EXPECT_EQ(l[3].situacao, "Executada");
    EXPECT_TRUE(l[3].envio.contains(R"("in_nr_banda":2,)"));
}

struct CorpoErroCase {
    const char* nome;
    int status;
    const char* corpo;
    const char* mensagem;  // UTF-8
};

class CorpoErroTest : public FalhasTest, public ::testing::WithParamInterface<CorpoErroCase> {};

// 50 KB of lists nested 25,000 deep under "error": too deep to be read, so it is the body.
const std::string kCorpoAninhado = "{\"error\":" + std::string(25000, '[') + std::string(25000, ']') + "}";

TEST_P(CorpoErroTest, ErrorBodyGivesTheLoggedMessage) {
    const CorpoErroCase& c = GetParam();
    sim_.programa("/Ecotrace/AtualizaPesoResgate", Roteiro::erro(c.status, c.corpo, "application/json"), 3);
    auto q = umaLinha();
    TFMXEcoTrace cliente;
    vincula(cliente);
    EXPECT_FALSE(cliente.AtualizaPesoResgateEcotraceMETODO(q.get()));
    const auto l = logs();
    ASSERT_EQ(l.size(), 3u);
    for (const LinhaLog& linha : l) {
        EXPECT_EQ(linha.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(linha.situacao, kFalha);
        EXPECT_FALSE(linha.retorno.isNull());  // the built answer is JSON, whatever the message holds
        EXPECT_EQ(linha.idRecurso, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corpos, CorpoErroTest,
    ::testing::Values(CorpoErroCase{"error", 400, R"({"error":"E","message":"M","code":3})", "E"},
                      CorpoErroCase{"message", 401, R"({"message":"Token expirado","code":3})",
                                    "Token expirado"},
                      CorpoErroCase{"code", 409, R"({"code":"DUPLICADO"})", "DUPLICADO"},
                      CorpoErroCase{"texto", 502, "Bad Gateway", "Bad Gateway"},
                      CorpoErroCase{"outroJson", 500, R"({"detalhe":1})", R"({"detalhe":1})"},
                      CorpoErroCase{"aspas", 422, R"({"error":"campo \"peso\" inválido em C:\\x"})",
                                    "campo \"peso\" inválido em C:\\x"},
                      CorpoErroCase{"aninhado", 500, kCorpoAninhado.c_str(), kCorpoAninhado.c_str()}),
    [](const auto& p) { return std::string(p.param.nome); });

// The token request of the operations: an error status gives the body's "error", else its
// "message", else "Autenticação falhou: " and the body.
class TokenErroTest : public FalhasTest, public ::testing::WithParamInterface<CorpoErroCase> {};

TEST_P(TokenErroTest, ErrorBodyOfTheTokenRequestGivesTheLoggedMessage) {
    const CorpoErroCase& c = GetParam();
    sim_.programa("/Ecotrace/Autenticacao", Roteiro::erro(c.status, c.corpo), 3);
    auto q = umaLinha();
    TFMXEcoTrace cliente;
    vincula(cliente);
    EXPECT_FALSE(cliente.AtualizaPesoEcotraceMETODO(q.get()));
    EXPECT_TRUE(sim_.requisicoes("/Ecotrace/AtualizaPeso").empty());
    const auto l = logs();
    ASSERT_EQ(l.size(), 3u);
    for (const LinhaLog& linha : l) {
        EXPECT_EQ(linha.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(linha.situacao, kFalha);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corpos, TokenErroTest,
    ::testing::Values(CorpoErroCase{"error", 401, R"({"error":"E","message":"M"})", "E"},
                      CorpoErroCase{"message", 403, R"({"message":"Conta bloqueada","code":3})",
                                    "Conta bloqueada"},
                      CorpoErroCase{"semMembro", 500, R"({"code":3})", R"(Autenticação falhou: {"code":3})"},
                      CorpoErroCase{"texto", 502, "Bad Gateway", "Autenticação falhou: Bad Gateway"}),
    [](const auto& p) { return std::string(p.param.nome); });

TEST_F(FalhasTest, ScheduleFailuresCarryTheSchedulePrefix) {
    sim_.programa("/Ecotrace/EscalaAbate", Roteiro::erro(500, R"({"error":"Falha interna"})"), 3);
    auto escala = consulta("SELECT 22 AS quantidade");
    auto notas = consulta("SELECT 'K1'::varchar AS chave_acesso");
    TFMXEcoTrace c;
    vincula(c);
    EXPECT_FALSE(c.EscalaAbateEcotraceMETODO(escala.get(), notas.get()));
    const auto l = logs();
    ASSERT_EQ(l.size(), 3u);
    for (const LinhaLog& linha : l)
        EXPECT_EQ(linha.mensagem,
                  QString::fromUtf8("Não foi possível fechar a Escala de Abate porque houve falha na "
                                    "comunicação! Por favor, contacte o Setor de TI!\rFalha interna"));
}

TEST_F(FalhasTest, DeadWeightCancelWithoutTokenLogsTheLastAnswerAndRaisesWhatFailsAfterwards) {
    auto q = umaLinha();
    TFMXEcoTrace c;
    vincula(c);
    ASSERT_TRUE(c.AtualizaPesoEcotraceMETODO(q.get()));
    const QString anterior = c.MSGRetorno();
    ASSERT_FALSE(anterior.isEmpty());
    exec("DELETE FROM korva_mat.integracao_log");

    // no token after three refusals: one row with the answer kept from before
    sim_.programa("/Ecotrace/Autenticacao", Roteiro::erro(500, R"({"error":"x"})"), 3);
    EXPECT_FALSE(c.CancelaPesoMortoEcotraceMETODO());
    auto l = logs();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[3].envio, QString::fromUtf8("Problema com a geração do Token"));
    EXPECT_EQ(l[3].retorno.toString(), anterior);
    EXPECT_TRUE(sim_.requisicoes("/Ecotrace/CancelaPesoMorto").empty());

    // a token answer without "token" and a refused request reach the caller
    sim_.programa("/Ecotrace/Autenticacao", Roteiro::erro(200, R"({"success":true})"));
    EXPECT_THROW(c.CancelaPesoMortoEcotraceMETODO(), ErroJson);
    sim_.programa("/Ecotrace/CancelaPesoMorto", Roteiro::erro(409, R"({"error":"Peso já cancelado"})"));
    try {
        c.CancelaPesoMortoEcotraceMETODO();
        ADD_FAILURE() << "no error raised";
    } catch (const ErroEcoTrace& e) {
        EXPECT_STREQ(e.what(), "Peso já cancelado");
    }
}

TEST_F(FalhasTest, UnreachableServiceIsTheServerNotFoundOnEveryAttempt) {
    apontaRegistro(QStringLiteral("http://127.0.0.1:%1").arg(ecotrace_sim::portaLivre()));
    auto q = umaLinha();
    TFMXEcoTrace c;
    vincula(c);
    EXPECT_FALSE(c.AtualizaPesoResgateEcotraceMETODO(q.get()));
    auto l = logs();
    ASSERT_EQ(l.size(), 3u);
    for (const LinhaLog& linha : l)
        EXPECT_EQ(linha.mensagem,
                  QString::fromUtf8("Autenticação falhou: Socket Error - Servidor não Localizado"));

    // the token request with its own attempts logs its template, with blanks, and gives no token
    exec("DELETE FROM korva_mat.integracao_log");
    EXPECT_EQ(c.AutenticacaoEcoTraceMETODO(), "");
    l = logs();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(
        l[0].envio,
        QString::fromUtf8("Não foi possível autenticar o serviço. Verifique as credenciais cadastradas. "));
    EXPECT_EQ(l[0].retorno.toString(),
              QString::fromUtf8(R"({"msg": "Socket Error - Servidor não Localizado", "success": false})"));

    // the dead-weight cancel without a token: nothing more to log, as no answer was kept
    exec("DELETE FROM korva_mat.integracao_log");
    EXPECT_FALSE(c.CancelaPesoMortoEcotraceMETODO());
    EXPECT_EQ(logs().size(), 3u);
}

TEST_F(FalhasTest, ServiceThatStopsListeningIsRefusedAndCountedAsNotFound) {
    auto q = umaLinha();
    TFMXEcoTrace c;
    vincula(c);
    sim_.pausar();
    EXPECT_FALSE(c.AtualizaPesoEcotraceMETODO(q.get()));
    sim_.retomar();
    EXPECT_TRUE(c.AtualizaPesoEcotraceMETODO(q.get()));
    const auto l = logs();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_TRUE(l[0].mensagem.endsWith(QString::fromUtf8("Socket Error - Servidor não Localizado")));
    EXPECT_EQ(l[3].situacao, "Executada");
}

TEST_F(FalhasTest, HttpsVerifiesCertificatesAndAnUnsignedOneFailsEveryAttempt) {
    ServidorTlsAutoassinado tls;
    connection_.execute(
        QStringLiteral("UPDATE korva_mat.integracao_recurso SET stored_procedure = :URL "
                       "WHERE nome_recurso = 'AtualizaPesoResgate'"),
        {{QStringLiteral("URL"),
          QStringLiteral("https://127.0.0.1:%1/Ecotrace/AtualizaPesoResgate").arg(tls.porta())}});
    auto q = umaLinha();
    TFMXEcoTrace c;
    vincula(c);
    EXPECT_FALSE(c.AtualizaPesoResgateEcotraceMETODO(q.get()));
    EXPECT_EQ(tls.apertosDeMao(), 0);
    const auto l = logs();
    ASSERT_EQ(l.size(), 3u);
    for (const LinhaLog& linha : l) {
        EXPECT_EQ(linha.situacao, kFalha);
        // libcurl's own text, e.g. "SSL certificate problem: self-signed certificate"
        EXPECT_TRUE(linha.mensagem.startsWith("SSL certificate problem")) << linha.mensagem.toStdString();
        EXPECT_FALSE(linha.retorno.isNull());
    }
}

TEST_F(FalhasTest, SimulatorSurvivesAPauseWhosePortIsTakenMeanwhile) {
    const int porta = sim_.porta();
    ClienteHttpClassico http;
    http.post(urlBase() + "/_sim/pausa", R"({"ms":300})");
    auto espera = [](const std::function<bool()>& pronto) {  // at most 5 s
        for (int i = 0; i < 500; ++i) {
            if (pronto())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int sim = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);  // our own request's TIME_WAIT
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(porta));
    // the port is taken as soon as the simulator lets it go, so it cannot listen again
    ASSERT_TRUE(espera(
        [&] { return ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd, 1) == 0; }));
    ASSERT_TRUE(espera([&] { return !sim_.emPausa(); }));
    ::close(fd);

    sim_.retomar();
    auto q = umaLinha();
    TFMXEcoTrace c;
    vincula(c);
    EXPECT_TRUE(c.AtualizaPesoEcotraceMETODO(q.get()));
}

TEST_F(FalhasTest, ReadTimeOutIsLoggedWithTheTransportsTextAndTheNextAttemptGoesThrough) {
    sim_.programa("/Ecotrace/AtualizaPesoResgate", Roteiro::lento(4000));
    auto q = umaLinha();
    TFMXEcoTrace c;
    vincula(c);
    EXPECT_TRUE(c.AtualizaPesoResgateEcotraceMETODO(q.get()));
    const auto l = logs();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].mensagem, "Read timed out.");
    EXPECT_EQ(l[1].situacao, "Executada");
}

TEST_F(FalhasTest, ConnectionClosedMidAnswerFailsTheAttemptWithTheTransportsText) {
    sim_.programa("/Ecotrace/AtualizaPesoResgate", Roteiro::fechar());
    auto q = umaLinha();
    TFMXEcoTrace c;
    vincula(c);
    EXPECT_TRUE(c.AtualizaPesoResgateEcotraceMETODO(q.get()));
    const auto l = logs();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].situacao, kFalha);
    EXPECT_FALSE(l[0].mensagem.isEmpty());
    EXPECT_FALSE(l[0].mensagem.contains("Socket Error"));
}

TEST_F(FalhasTest, AnswersThatAreNotJsonAreLoggedAsTextAndBlankAnswersNotAtAll) {
    auto q = umaLinha();
    TFMXEcoTrace c;
    vincula(c);
    sim_.programa("/Ecotrace/AtualizaPeso", Roteiro::naoJson());
    EXPECT_TRUE(c.AtualizaPesoEcotraceMETODO(q.get()));
    sim_.programa("/Ecotrace/AtualizaPeso", Roteiro::vazio());
    EXPECT_TRUE(c.AtualizaPesoEcotraceMETODO(q.get()));
    sim_.programa("/Ecotrace/AtualizaPeso",
                  Roteiro::erro(200, R"({"success":false,"msg":"Sequencial inexistente"})"));
    EXPECT_TRUE(c.AtualizaPesoEcotraceMETODO(q.get()));
    const auto l = logs();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].situacao, kFalha);
    EXPECT_TRUE(l[0].retorno.isNull());
    EXPECT_EQ(l[0].mensagem, QString::fromUtf8("<html><body><h1>Serviço indisponível</h1></body></html>"));
    EXPECT_EQ(l[1].situacao, kFalha);
    EXPECT_EQ(l[1].mensagem, "Sequencial inexistente");
}

TEST_F(FalhasTest, TokenRefusedByTheServiceFailsTheAttemptWithItsMessage) {
    exec("UPDATE korva_mat.integracao_api SET senha = 'errada'");
    auto q = umaLinha();
    TFMXEcoTrace c;
    vincula(c);
    EXPECT_FALSE(c.AtualizaPesoEcotraceMETODO(q.get()));
    const auto l = logs();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].mensagem, QString::fromUtf8("Usuário ou senha inválidos"));
    EXPECT_TRUE(sim_.requisicoes("/Ecotrace/AtualizaPeso").empty());
}

TEST_F(FalhasTest, GradingAnswerOtherThan200IsAFailureAndTheAnswerStaysEmpty) {
    sim_.programa("/api/v1/carcass-grading/sequential", Roteiro::erro(201, R"({"message":"Criado"})"), 2);
    sim_.programa("/api/v1/carcass-grading/sequential", Roteiro::erro(503, ""), 1);
    TFMXEcoTrace c;
    c.setIdApiIntegracao(2);
    vincula(c);
    QString resposta = "anterior";
    EXPECT_FALSE(c.ConsultaSequencialMETODO_IA(QDate(2024, 3, 5), "12", 2, resposta));
    EXPECT_EQ(resposta, "");
    const auto l = logs();
    ASSERT_EQ(l.size(), 3u);
    const QString servico = "O Serviço (api/v1/carcass-grading/sequential) falhou. Código: ";
    EXPECT_EQ(l[0].mensagem, servico + "201 Mensagem: Criado");
    EXPECT_EQ(l[2].mensagem, servico + "503 Mensagem: Erro desconhecido");

    // the grading token refused with an empty body
    exec("DELETE FROM korva_mat.integracao_log");
    sim_.programa("/auth/get-token", Roteiro::erro(401, ""), 3);
    EXPECT_FALSE(c.ConsultaSequencialMETODO_IA(QDate(2024, 3, 5), "12", 2, resposta));
    ASSERT_EQ(logs().size(), 3u);
    EXPECT_EQ(logs()[0].mensagem,
              QString::fromUtf8("Autenticação falhou. Código: 401 Mensagem:  Erro desconhecido"));

    // ... and with a "message" member
    exec("DELETE FROM korva_mat.integracao_log");
    sim_.programa("/auth/get-token", Roteiro::erro(403, R"({"message":"Conta sem acesso"})"), 3);
    EXPECT_FALSE(c.ConsultaSequencialMETODO_IA(QDate(2024, 3, 5), "12", 2, resposta));
    ASSERT_EQ(logs().size(), 3u);
    EXPECT_EQ(logs()[0].mensagem,
              QString::fromUtf8("Autenticação falhou. Código: 403 Mensagem: Conta sem acesso"));
}

// A service that quotes the token request back in its refusal: the log keeps the refusal with
// the account's password masked, in the operations' token request, in the one with its own
// attempts and in the grading API's.
TEST_F(FalhasTest, ARefusalQuotingTheTokenRequestIsLoggedWithThePasswordMasked) {
    exec("UPDATE korva_mat.integracao_api SET senha = 'Sg7-kq2Lm9'");
    const std::string eco =
        R"({"error":"Corpo recusado: {\"cnpj\":\"47382615000193\",\"password\":\"Sg7-kq2Lm9\"}",)"
        R"("recebido":{"password":"Sg7-kq2Lm9"}})";
    sim_.programa("/Ecotrace/Autenticacao", Roteiro::erro(400, eco), 6);
    sim_.programa("/auth/get-token", Roteiro::erro(400, R"({"message":"senha Sg7-kq2Lm9 recusada"})"), 3);
    auto q = umaLinha();
    TFMXEcoTrace c;
    vincula(c);
    EXPECT_FALSE(c.AtualizaPesoEcotraceMETODO(q.get()));
    EXPECT_EQ(c.AutenticacaoEcoTraceMETODO(), "");
    TFMXEcoTrace graduacao;
    graduacao.setIdApiIntegracao(2);  // before the binding, which reads it
    vincula(graduacao);
    QString resposta;
    EXPECT_FALSE(graduacao.ConsultaSequencialMETODO_IA(QDate(2024, 3, 5), "12", 2, resposta));
    const auto l = logs();
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(l[0].mensagem, R"(Corpo recusado: {"cnpj":"47382615000193","password":"***"})");
    EXPECT_EQ(l[8].mensagem,
              QString::fromUtf8("Autenticação falhou. Código: 400 Mensagem: senha *** recusada"));
    for (const LinhaLog& linha : l) {
        EXPECT_FALSE(linha.mensagem.contains("Sg7-kq2Lm9")) << linha.mensagem.toStdString();
        EXPECT_FALSE(linha.retorno.toString().contains("Sg7-kq2Lm9"))
            << linha.retorno.toString().toStdString();
        EXPECT_FALSE(linha.envio.contains("Sg7-kq2Lm9")) << linha.envio.toStdString();
    }
}

}  // namespace
}  // namespace korva::traceability::test
