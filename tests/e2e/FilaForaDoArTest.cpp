// The traceability service down for an hour of a running line, compressed in time. One station
// (korva-host on a scratch copy of the demo plant, the reader korva-line-sim's pty, the printers
// files) records the day's halves at its own pace while korva-ecotrace-sim, a process of its own,
// is first well, then down (it refuses connections, then answers every request 503, as a service
// in maintenance does), then back, taking a while over each send. korva-rastreio runs beside the
// station from the outage on, on a login of its own, so two senders race over the queue.
//
// While the service is down every half is recorded and labelled and the station does not wait for
// it: the time from the badge on the reader to the last label is measured for each half and
// printed per phase. Once it is back, the queue empties, and the test judges by what the service
// received and by the plant's rows: each send owed arrived once, a carcass's sends in the order
// written, and the integration log holds one row per attempt, by the login of the sender that
// made it.
#include "Apoio.h"
#include "support/TestDatabase.h"

#include "data/SqlQuoting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace korva::e2e {
namespace {

using data::quoteIdentifier;
using data::quoteLiteral;

// Today's carcasses the demo leaves unclassified, both bands of each, in line order.
constexpr int kPrimeiraSequencia = 12;
constexpr int kUltimaSequencia = 40;
// Halves read with the service well, then with it down; the rest after it is back.
constexpr int kMetadesAntes = 14;
constexpr int kMetadesForaDoAr = 30;
// The first part of the outage refuses connections; the rest answers 503 until it is over.
constexpr int kRecusaMs = 4000;
// The senders' pauses and sleep (korva.conf), short so that the outage's hour fits in seconds.
constexpr int kPrimeiraPausaMs = 50;
constexpr int kMaiorPausaMs = 400;
constexpr int kIntervaloMs = 200;
// Back, the service takes this long over each send.
constexpr int kAtrasoNaVoltaMs = 50;
constexpr const char* kRecurso = "/Ecotrace/EnviaClassificacaoAbate";

struct Resposta {
    int status = 0;  // 0: no answer (connection refused)
    QByteArray corpo;
};

// A plain HTTP/1.0 request on the loopback port.
Resposta http(int porta, const QByteArray& metodo, const QByteArray& caminho, const QByteArray& corpo = {}) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return {};
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray bruto;
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        const QByteArray pedido =
            metodo + ' ' + caminho +
            " HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(corpo.size()) +
            "\r\n\r\n" + corpo;
        if (::write(s, pedido.constData(), size_t(pedido.size())) == pedido.size()) {
            char buffer[16384];
            for (ssize_t n; (n = ::read(s, buffer, sizeof buffer)) > 0;)
                bruto.append(buffer, n);
        }
    }
    ::close(s);
    Resposta r;
    const qsizetype fimCabecalho = bruto.indexOf("\r\n\r\n");
    if (!bruto.startsWith("HTTP/1.") || fimCabecalho < 0)
        return r;
    r.status = bruto.mid(9, 3).toInt();
    r.corpo = bruto.mid(fimCabecalho + 4);
    return r;
}

struct Metade {
    int sequencia;
    char banda;
    QString cracha() const { return QStringLiteral("%1").arg(100 + sequencia, 4, 10, QLatin1Char('0')); }
    QByteArray linha() const { return '@' + cracha().toLatin1() + banda + '\n'; }
};

// The value at that fraction of the sorted times (nearest rank).
double percentil(std::vector<qint64> ms, double fracao) {
    if (ms.empty())
        return 0;
    std::sort(ms.begin(), ms.end());
    const size_t posicao = size_t(std::ceil(fracao * double(ms.size())));
    return double(ms[std::clamp<size_t>(posicao, 1, ms.size()) - 1]);
}

// The carcass a classification body reports: its sequence.
int sequenciaDoCorpo(const QString& corpo) {
    return QJsonDocument::fromJson(corpo.toUtf8()).object().value(QLatin1String("in_nr_sequencial")).toInt();
}

QString aleatorio() {
    QString s;
    for (int i = 0; i < 20; ++i)
        s += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return s;
}

class FilaForaDoAr : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        hoje_ = scalar("SELECT to_char(current_date, 'DDMMYYYY')").toString();
        logAntes_ =
            scalar("SELECT COALESCE(max(id_integracao_log), 0) FROM korva_mat.integracao_log").toLongLong();

        // Two database logins, neither a member of korva_user (each takes the role with the role
        // password): the operator's, which the station uses, and korva-rastreio's, whose password
        // it finds in its .pgpass.
        const QString sufixo = database_->name().mid(2).toUpper();
        operador_ = QStringLiteral("OPERADOR_") + sufixo;
        remetente_ = QStringLiteral("RASTREIO_") + sufixo;
        const QString senhaOperador = aleatorio(), senhaRemetente = aleatorio();
        for (const auto& [login, senha] :
             {std::pair{operador_, senhaOperador}, {remetente_, senhaRemetente}}) {
            exec(QStringLiteral("CREATE ROLE %1 LOGIN NOINHERIT PASSWORD %2")
                     .arg(quoteIdentifier(login), quoteLiteral(senha)));
            exec(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2")
                     .arg(quoteIdentifier(database_->name()), quoteIdentifier(login)));
        }
        ASSERT_TRUE(escrever(
            "pgpass", QStringLiteral("*:*:%1:%2:%3\n").arg(database_->name(), remetente_, senhaRemetente)));
        ASSERT_TRUE(escrever("papel", test::testRolePassword() + u'\n'));

        // Any band of any carcass may come next, and the rail's address takes the day's halves
        // whatever their destination. The scale has weighed both sides of every carcass still
        // free to be taken.
        exec("UPDATE korva_pec.parametros SET valida_classif_final_banda = 0, valida_destino_camara = 0");
        exec("UPDATE korva_mat.camara SET capacidade = 1000 WHERE id_camara IN (1, 2)");
        exec(
            "UPDATE korva_mat.endereco_almoxarifado SET numero_posicoes = 1000, "
            "       permite_misturar_produtos = 1 WHERE id_endereco_almoxarifado IN (1, 2, 6, 7)");
        exec(
            "UPDATE korva_pec.carcaca_pesagem p SET peso1 = COALESCE(NULLIF(p.peso1, 0), 151.200), "
            "       peso2 = COALESCE(NULLIF(p.peso2, 0), 150.800) "
            " WHERE NOT EXISTS (SELECT 1 FROM korva_pec.registro_abate r "
            "                    WHERE r.id_carcaca_pesagem = p.id_carcaca_pesagem)");
        exec(
            "UPDATE korva_pcp.parametro_balanca SET tipo_leitor = 'S', porta_impressora_2 = 'LPT2' "
            "WHERE estacao = 'ESTACAOTESTE'");

        ASSERT_NO_FATAL_FAILURE(iniciarRastreabilidade());
        ASSERT_TRUE(escrever("portas.ini", QStringLiteral("COM1=%1\nLPT1=%2\nLPT2=%3\n")
                                               .arg(caminho("leitor"), caminho("lpt1"), caminho("lpt2"))));
        // korva.conf of the station and of korva-rastreio alike (KORVA_CONF): short notices, and
        // the senders' pauses an hour's outage would see, shrunk.
        ASSERT_TRUE(escrever("korva.conf", QStringLiteral("[esperas]\naviso_ms = 200\n"
                                                          "[rastreabilidade]\n"
                                                          "fila_primeira_pausa_ms = %1\n"
                                                          "fila_maior_pausa_ms = %2\n"
                                                          "fila_intervalo_ms = %3\n")
                                               .arg(kPrimeiraPausaMs)
                                               .arg(kMaiorPausaMs)
                                               .arg(kIntervaloMs)));
        ASSERT_TRUE(
            escrever("station.settings",
                     QStringLiteral("SERVER NAME=dbname=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\n"
                                    "DEFAULT COMPANY=1\r\nROLE PASSWORD=%4\r\n")
                         .arg(database_->name(), operador_, senhaOperador, test::testRolePassword())));
        ASSERT_NO_FATAL_FAILURE(iniciarLinha());
        ASSERT_NO_FATAL_FAILURE(iniciarHost());
    }

    void TearDown() override {
        encerrar({&host_, &linha_, &rastreio_, &ecotrace_});
        DatabaseTest::TearDown();
        apagarLogins({operador_, remetente_});
    }

    QString caminho(const char* nome) const { return dir_.filePath(QLatin1String(nome)); }

    // A file of the run, readable by its owner only.
    bool escrever(const char* nome, const QString& texto) {
        QFile f(caminho(nome));
        const QByteArray bytes = texto.toUtf8();
        return f.open(QIODevice::WriteOnly) && f.setPermissions(QFile::ReadOwner | QFile::WriteOwner) &&
               f.write(bytes) == bytes.size();
    }

    void iniciarRastreabilidade() {
        ecotrace_.start(QStringLiteral(KORVA_ECOTRACE_SIM), {"--port", "0", "--quiet"});
        ASSERT_TRUE(ecotrace_.waitForStarted(5000)) << ecotrace_.errorString().toStdString();
        static const QRegularExpression ouvindo(QStringLiteral("ouvindo em (http://127\\.0\\.0\\.1:(\\d+))"));
        QRegularExpressionMatch m;
        ASSERT_TRUE(esperar([&] {
                        m = ouvindo.match(QString::fromUtf8(ecotrace_.peek(4096)));
                        return m.hasMatch() || ecotrace_.state() == QProcess::NotRunning;
                    }) &&
                    m.hasMatch())
            << "korva-ecotrace-sim não disse onde ouve: " << ecotrace_.readAllStandardError().toStdString();
        portaEcotrace_ = m.captured(2).toInt();
        apontarRastreabilidade(connection_, m.captured(1));
    }

    void iniciarLinha() {
        linha_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        linha_.start(QStringLiteral(KORVA_LINE_SIM), {"--link", caminho("leitor")});
        ASSERT_TRUE(linha_.waitForStarted(5000)) << linha_.errorString().toStdString();
        ASSERT_TRUE(esperar([&] { return QFileInfo(caminho("leitor")).isSymLink(); }))
            << "korva-line-sim não criou " << caminho("leitor").toStdString();
        pty_ = QFileInfo(caminho("leitor")).symLinkTarget();
    }

    // The environment of the run's programs: the login from their own settings only.
    QProcessEnvironment ambiente() const {
        QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"PGUSER", "PGPASSWORD", "PGPASSFILE", "PGDATABASE", "PGSERVICE",
                              "QT_MESSAGE_PATTERN", "QT_LOGGING_RULES"})
            a.remove(QLatin1String(v));
        a.insert(QStringLiteral("KORVA_CONF"), caminho("korva.conf"));
        return a;
    }

    // The station, offscreen, as workstation ESTACAOTESTE; ready once it holds the reader's pty
    // past the trial open.
    void iniciarHost() {
        QProcessEnvironment a = ambiente();
        a.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        a.insert(QStringLiteral("ClientName"), QStringLiteral("ESTACAOTESTE"));
        a.insert(QStringLiteral("KORVA_PORTAS"), caminho("portas.ini"));
        a.insert(QStringLiteral("TMPDIR"), dir_.path());
        a.insert(QStringLiteral("XDG_CONFIG_HOME"), caminho("config"));
        a.insert(QStringLiteral("KORVA_SOM_OK"), caminho("sem-som.wav"));
        a.insert(QStringLiteral("KORVA_SOM_ERRO"), caminho("sem-som.wav"));
        host_.setProcessEnvironment(a);
        host_.setWorkingDirectory(dir_.path());
        host_.start(QStringLiteral(KORVA_HOST), {"--module", QStringLiteral(KORVA_MODULO), "--settings",
                                                 caminho("station.settings"), "--non-modal"});
        ASSERT_TRUE(host_.waitForStarted(5000)) << host_.errorString().toStdString();
        auto seguraPty = [&] {
            const QDir fds(QStringLiteral("/proc/%1/fd").arg(host_.processId()));
            for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot))
                if (fd.symLinkTarget() == pty_)
                    return true;
            return false;
        };
        ASSERT_TRUE(esperar([&] {
            if (host_.state() == QProcess::NotRunning || !seguraPty())
                return false;
            QThread::msleep(100);
            return seguraPty();
        })) << "a estação não abriu o leitor; saída do host:\n"
            << stderrHost().toStdString();
    }

    // korva-rastreio on its own login (.pgpass) and the role password's file.
    void iniciarRemetente() {
        QProcessEnvironment a = ambiente();
        a.insert(QStringLiteral("PGPASSFILE"), caminho("pgpass"));
        rastreio_.setProcessEnvironment(a);
        rastreio_.start(QStringLiteral(KORVA_RASTREIO),
                        {"--banco", QStringLiteral("dbname=%1 user=%2").arg(database_->name(), remetente_),
                         "--papel-arquivo", caminho("papel")});
        ASSERT_TRUE(rastreio_.waitForStarted(5000)) << rastreio_.errorString().toStdString();
    }

    QString stderrHost() {
        stderrHost_ += host_.readAllStandardError();
        return QString::fromUtf8(stderrHost_);
    }
    QString saidaRemetente() {
        saidaRemetente_ += rastreio_.readAllStandardError();
        return QString::fromUtf8(saidaRemetente_);
    }

    void ler(const QByteArray& linha) {
        linha_.write(linha);
        ASSERT_TRUE(linha_.waitForBytesWritten(5000));
    }

    // Reads a half and waits for its last label on printer 2, failing at once when the station
    // shows a message instead: the milliseconds from the badge written to the label out.
    void lerMetade(const Metade& m, qint64& ms) {
        const qsizetype vistas = mensagensDoHost(stderrHost()).size();
        const QByteArray codigo = (m.cracha() + hoje_ + QLatin1Char(m.banda)).toLatin1();
        QElapsedTimer relogio;
        relogio.start();
        ASSERT_NO_FATAL_FAILURE(ler(m.linha()));
        const bool impressa = esperar([&] {
            const QByteArray lpt2 = lerArquivo(caminho("lpt2"));
            return (lpt2.contains(codigo) && lpt2.endsWith("^XZ\r\n")) ||
                   mensagensDoHost(stderrHost()).size() > vistas || host_.state() == QProcess::NotRunning;
        });
        ms = relogio.elapsed();
        ASSERT_TRUE(impressa && mensagensDoHost(stderrHost()).size() == vistas &&
                    host_.state() == QProcess::Running)
            << codigo.toStdString() << " não foi gravado e impresso; saída do host:\n"
            << stderrHost().toStdString();
    }

    // A control address of the simulator, asked until it answers (it does not while it refuses
    // connections).
    void controlar(const QByteArray& metodo, const QByteArray& caminho, const QByteArray& corpo = {}) {
        Resposta r;
        ASSERT_TRUE(esperar([&] {
            r = http(portaEcotrace_, metodo, caminho, corpo);
            return r.status != 0;
        })) << metodo.toStdString()
            << ' ' << caminho.toStdString() << ": o simulador não respondeu";
        ASSERT_EQ(r.status, 200) << r.corpo.toStdString();
    }

    int devidos() {
        return scalar("SELECT count(*) FROM korva_mat.integracao_fila WHERE entregue_em IS NULL").toInt();
    }

    QTemporaryDir dir_;
    QProcess ecotrace_, linha_, host_, rastreio_;
    int portaEcotrace_ = 0;
    QString pty_, operador_, remetente_, hoje_;
    qint64 logAntes_ = 0;
    QByteArray stderrHost_, saidaRemetente_;
};

TEST_F(FilaForaDoAr, TheLineRunsOnWhileTheServiceIsDownAndEverySendArrivesOnceInOrderWhenItIsBack) {
    QList<Metade> metades;
    for (int s = kPrimeiraSequencia; s <= kUltimaSequencia; ++s)
        metades << Metade{s, 'A'} << Metade{s, 'B'};
    ASSERT_GT(metades.size(), kMetadesAntes + kMetadesForaDoAr);

    // Per phase: before the outage, during it, once the service is back.
    std::vector<qint64> tempos[3];
    QElapsedTimer foraDoAr;
    qint64 duracaoForaDoArMs = 0;
    QString volta;  // the server's clock when the service came back
    for (int i = 0; i < metades.size(); ++i) {
        if (i == kMetadesAntes) {
            // Down: every request refused with 503 (the control addresses still answer), then the
            // listener gone for a while on top of it; korva-rastreio starts beside the station.
            ASSERT_NO_FATAL_FAILURE(controlar(
                "POST", "/_sim/roteiro",
                R"({"caminho":"*","vezes":1000000,"status":503,"corpo":"{\"message\":\"manutenção\"}"})"));
            foraDoAr.start();
            ASSERT_NO_FATAL_FAILURE(controlar("POST", "/_sim/pausa",
                                              QByteArray("{\"ms\":") + QByteArray::number(kRecusaMs) + '}'));
            ASSERT_NO_FATAL_FAILURE(iniciarRemetente());
        } else if (i == kMetadesAntes + kMetadesForaDoAr) {
            // Back, once the listener is (the refusal may outlast the halves): the 503 dropped,
            // each send answered after a while, so that what is owed by now keeps both senders busy.
            ASSERT_NO_FATAL_FAILURE(controlar("DELETE", "/_sim/roteiro"));
            duracaoForaDoArMs = foraDoAr.elapsed();
            volta = scalar("SELECT clock_timestamp()::text").toString();
            ASSERT_NO_FATAL_FAILURE(controlar(
                "POST", "/_sim/roteiro",
                QByteArray("{\"caminho\":\"") + kRecurso +
                    "\",\"vezes\":1000000,\"atraso_ms\":" + QByteArray::number(kAtrasoNaVoltaMs) + '}'));
        }
        const int fase = i < kMetadesAntes ? 0 : i < kMetadesAntes + kMetadesForaDoAr ? 1 : 2;
        qint64 ms = 0;
        ASSERT_NO_FATAL_FAILURE(lerMetade(metades[i], ms));
        tempos[fase].push_back(ms);
    }
    ASSERT_TRUE(esperar([&] { return devidos() == 0; }, 60000))
        << devidos() << " envios ainda devidos; korva-rastreio:\n"
        << saidaRemetente().toStdString();

    // The station closes on its command code; korva-rastreio stops on SIGTERM.
    ASSERT_NO_FATAL_FAILURE(ler("XALTS\n"));
    ASSERT_TRUE(hostTerminou(host_, [&] { return stderrHost(); }));
    EXPECT_EQ(saidaDoHost(host_, stderrHost()), 0) << stderrHost().toStdString();
    EXPECT_EQ(mensagensDoHost(stderrHost()), QStringList());
    rastreio_.terminate();
    ASSERT_TRUE(rastreio_.waitForFinished(kPrazoMs)) << saidaRemetente().toStdString();
    EXPECT_EQ(rastreio_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(rastreio_.exitCode(), 0) << saidaRemetente().toStdString();

    // Every half recorded (both bands of every carcass read).
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM korva_pec.registro_abate WHERE codigo_empresa = 1 "
                                    "   AND data_abate = current_date AND sequencia_abate BETWEEN %1 AND %2 "
                                    "   AND classificado = 1 AND classificado_banda_b = 1")
                         .arg(kPrimeiraSequencia)
                         .arg(kUltimaSequencia))
                  .toInt(),
              kUltimaSequencia - kPrimeiraSequencia + 1);

    // What was owed: side 1 for band A; sides 1 and 2 again for band B.
    const data::ResultSet fila = connection_.execute(QStringLiteral(
        "SELECT id_integracao_fila, id_registro_abate, json_envio, operacao, estacao, tentativas "
        "  FROM korva_mat.integracao_fila ORDER BY id_integracao_fila"));
    const int carcacas = kUltimaSequencia - kPrimeiraSequencia + 1;
    ASSERT_EQ(fila.rows.size(), size_t(3 * carcacas));
    int tentativas = 0;
    std::map<QString, int> devidosPorCorpo;
    std::map<int, QStringList> devidosPorCarcaca;  // by the body's sequence, in the order written
    for (const auto& f : fila.rows) {
        EXPECT_EQ(f[3].toString(), QStringLiteral("EnviaClassificacaoAbate"));
        EXPECT_EQ(f[4].toString(), QStringLiteral("ESTACAOTESTE"));
        tentativas += f[5].toInt();
        const QString corpo = f[2].toString();
        ++devidosPorCorpo[corpo];
        devidosPorCarcaca[sequenciaDoCorpo(corpo)] << corpo;
    }

    // What the service accepted: each body owed, as many times as it was owed, and nothing else;
    // each carcass's in the order written.
    const Resposta lista = http(portaEcotrace_, "GET", "/_sim/requisicoes");
    ASSERT_EQ(lista.status, 200);
    const QJsonArray requisicoes = QJsonDocument::fromJson(lista.corpo).array();
    std::map<QString, int> aceitosPorCorpo;
    std::map<int, QStringList> aceitosPorCarcaca;
    int recusadas = 0;
    for (const QJsonValue& v : requisicoes) {
        const QJsonObject r = v.toObject();
        if (r.value(QLatin1String("status")).toInt() != 200) {
            ++recusadas;
            continue;
        }
        if (r.value(QLatin1String("caminho")).toString() != QLatin1String(kRecurso))
            continue;
        const QString corpo = r.value(QLatin1String("corpo")).toString();
        ++aceitosPorCorpo[corpo];
        aceitosPorCarcaca[sequenciaDoCorpo(corpo)] << corpo;
    }
    EXPECT_EQ(aceitosPorCorpo, devidosPorCorpo);
    EXPECT_EQ(aceitosPorCarcaca, devidosPorCarcaca);
    // And as the queue tells it: no send of a carcass delivered before an older one of it.
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_mat.integracao_fila a JOIN korva_mat.integracao_fila b "
                     "  ON b.id_registro_abate = a.id_registro_abate "
                     " AND b.id_integracao_fila > a.id_integracao_fila AND b.entregue_em <= a.entregue_em")
                  .toInt(),
              0);

    // The integration log: per identifier, one row "Executada" per send owed and one row per
    // attempt; the failures are the outage's (refused connections, then the 503's message).
    const QString logDoRecurso =
        QStringLiteral(
            "SELECT l.* FROM korva_mat.integracao_log l "
            "  JOIN korva_mat.integracao_recurso r ON r.id_integracao_recurso = l.id_integracao_recurso "
            " WHERE r.nome_recurso = 'EnviaClassificacaoAbate' AND l.id_integracao_log > %1")
            .arg(logAntes_);
    const QString contas = QStringLiteral(
        "WITH f AS (SELECT identificador, count(*) AS envios, sum(tentativas) AS tentativas "
        "             FROM korva_mat.integracao_fila GROUP BY identificador), "
        "     l AS (SELECT identificador, count(*) AS linhas, "
        "                  count(*) FILTER (WHERE situacao = 'Executada') AS executadas "
        "             FROM (%1) x GROUP BY identificador) "
        "SELECT string_agg(format('%s: %s envios, %s executadas, %s tentativas, %s linhas', identificador, "
        "                         f.envios, l.executadas, f.tentativas, l.linhas), '; ') "
        "  FROM f FULL JOIN l USING (identificador) "
        " WHERE f.envios IS DISTINCT FROM l.executadas OR f.tentativas IS DISTINCT FROM l.linhas");
    EXPECT_EQ(scalar(contas.arg(logDoRecurso)).toString(), QString());
    const QString outrasFalhas = QStringLiteral(
        "SELECT string_agg(DISTINCT mensagem_retorno, ' | ') FROM (%1) x "
        " WHERE situacao <> 'Executada' AND mensagem_retorno NOT LIKE '%Servidor não Localizado' "
        "   AND mensagem_retorno <> 'manutenção'");
    EXPECT_EQ(scalar(outrasFalhas.arg(logDoRecurso)).toString(), QString());

    // Both senders took part: the attempts by login.
    std::map<QString, std::pair<int, int>> porRemetente;  // login: delivered, failed
    const QString porLogin = QStringLiteral(
        "SELECT usuario, count(*) FILTER (WHERE situacao = 'Executada'), "
        "       count(*) FILTER (WHERE situacao <> 'Executada') "
        "  FROM (%1) x GROUP BY usuario");
    for (const auto& l : connection_.execute(porLogin.arg(logDoRecurso)).rows)
        porRemetente[l[0].toString()] = {l[1].toInt(), l[2].toInt()};
    EXPECT_EQ(porRemetente.size(), 2u);
    EXPECT_GT(porRemetente[operador_].first, 0);
    EXPECT_GT(porRemetente[remetente_].first, 0) << saidaRemetente().toStdString();
    EXPECT_GT(porRemetente[remetente_].second, 0) << saidaRemetente().toStdString();
    // Neither tried more often than its pauses allow (korva.conf's, read by each): the n-th
    // failure in a row comes no sooner than the n - 1 pauses before it, doubling from the first to
    // the longest, whatever the interval the sender wakes at; one more for the attempt under way
    // when the service went down.
    int permitidas = 2;
    for (qint64 pausa = kPrimeiraPausaMs, soma = pausa; soma <= duracaoForaDoArMs;
         pausa = std::min<qint64>(2 * pausa, kMaiorPausaMs), soma += pausa)
        ++permitidas;
    for (const auto& [login, n] : porRemetente)
        EXPECT_LE(n.second, permitidas)
            << login.toStdString() << " em " << duracaoForaDoArMs << " ms fora do ar";

    // The station did not wait for the service: a generous bound (were the sends made on the
    // station's thread, one attempt alone could take 3 s).
    EXPECT_LT(percentil(tempos[1], 0.99), 3000.0);

    // When what was owed at the return had all arrived, and the last send.
    const data::ResultSet recuperacao = connection_.execute(
        QStringLiteral("SELECT EXTRACT(epoch FROM max(entregue_em) FILTER (WHERE criado_em < v) - v), "
                       "       EXTRACT(epoch FROM max(entregue_em) - v) "
                       "  FROM korva_mat.integracao_fila, CAST(:VOLTA AS timestamptz) v GROUP BY v"),
        {{QStringLiteral("VOLTA"), volta}});

    const char* nomes[] = {"serviço bem", "fora do ar", "de volta"};
    for (int fase = 0; fase < 3; ++fase)
        std::printf("[fila] %s: %zu metades, do crachá à etiqueta p50 %.0f ms, p99 %.0f ms\n", nomes[fase],
                    tempos[fase].size(), percentil(tempos[fase], 0.5), percentil(tempos[fase], 0.99));
    std::printf("[fila] %lld metades gravadas; fora do ar %.1f s (%.1f s recusando conexões, depois 503)\n",
                static_cast<long long>(metades.size()), double(duracaoForaDoArMs) / 1000.0,
                kRecusaMs / 1000.0);
    std::printf("[fila] %zu envios, %d tentativas; o serviço recebeu %lld requisições e recusou %d\n",
                fila.rows.size(), tentativas, static_cast<long long>(requisicoes.size()), recusadas);
    for (const auto& [login, n] : porRemetente)
        std::printf("[fila] %s: %d entregues, %d falhas\n",
                    login == remetente_ ? "korva-rastreio" : "estação", n.first, n.second);
    std::printf(
        "[fila] na volta do serviço: o que era devido entregue %.2f s depois, o último envio %.2f s\n",
        recuperacao.rows.at(0).at(0).toDouble(), recuperacao.rows.at(0).at(1).toDouble());
}

}  // namespace
}  // namespace korva::e2e
