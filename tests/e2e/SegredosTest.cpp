// No password leaves the place it belongs. A real korva-host session runs with passwords made
// for this run (random, so that any trace of them is recognisable): the database login's (and a
// wrong one, refused by the server), the role password (and a wrong one) and the traceability
// account's in the integration registry. The run: a start with a wrong role password (refused),
// the station's login, a half recorded and reported (token requests carry the account's
// password), a half whose reports fail (the service refuses the token request quoting it back,
// password and all, and refuses the send), and the command code that closes the station. The
// supervisor's login dialog has its own test of the same (VerificaSenhaTest).
//
// Then every place that keeps text is searched for every password, in any letter case: the
// host's stderr (every message box is logged there under korva.mensagem), the simulators'
// output, every text column of every table of the plant's database (the audit and integration
// logs among them; the registry's own password column apart), every file the run left in its
// folder (the label files, PORT.INI, anything a crash would dump there, as the host's working
// folder), and the PostgreSQL server's log, where it can be read from here.
#include "Apoio.h"
#include "support/TestDatabase.h"

#include "data/SqlQuoting.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

#include <cstdio>
#include <cstring>
#include <map>

namespace korva::e2e {
namespace {

using data::quoteIdentifier;
using data::quoteLiteral;

QString aleatorio(int n, const char* alfabeto) {
    const int tamanho = int(strlen(alfabeto));
    QString s;
    for (int i = 0; i < n; ++i)
        s += QLatin1Char(alfabeto[QRandomGenerator::system()->bounded(tamanho)]);
    return s;
}
const char kMinusculas[] = "abcdefghijklmnopqrstuvwxyz0123456789";
const char kMaiusculas[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
const char kMistas[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// A plain HTTP/1.0 request on the loopback port; true for a 200.
bool http(int porta, const QByteArray& metodo, const QByteArray& caminho, const QByteArray& corpo = {}) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray resposta;
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        const QByteArray pedido =
            metodo + ' ' + caminho +
            " HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(corpo.size()) +
            "\r\n\r\n" + corpo;
        if (::write(s, pedido.constData(), size_t(pedido.size())) == pedido.size()) {
            char buffer[4096];
            for (ssize_t n; (n = ::read(s, buffer, sizeof buffer)) > 0;)
                resposta.append(buffer, n);
        }
    }
    ::close(s);
    return resposta.startsWith("HTTP/1.1 200");
}

struct Segredo {
    const char* nome;
    QString valor;
};

class Segredos : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        hoje_ = scalar("SELECT to_char(current_date, 'DDMMYYYY')").toString();
        logAntes_ =
            scalar("SELECT COALESCE(max(id_integracao_log), 0) FROM korva_mat.integracao_log").toLongLong();

        segredos_ = {{"senha do login do banco", aleatorio(22, kMinusculas)},
                     {"senha do papel (ROLE PASSWORD)", aleatorio(29, kMaiusculas)},
                     {"senha do papel errada", aleatorio(29, kMaiusculas)},
                     {"senha do login do banco errada", aleatorio(22, kMinusculas)},
                     {"senha da conta de rastreabilidade", aleatorio(24, kMistas)}};
        const QString sufixo = database_->name().mid(2).toUpper();
        login_ = QStringLiteral("OPERADOR_") + sufixo;

        // DDL takes no parameters: the passwords are quoted. These statements run before the
        // server log is measured, and only a failing statement would be logged with its text.
        exec(QStringLiteral("CREATE ROLE %1 LOGIN NOINHERIT PASSWORD %2")
                 .arg(quoteIdentifier(login_), quoteLiteral(segredo(0))));
        exec(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2")
                 .arg(quoteIdentifier(database_->name()), quoteIdentifier(login_)));
        // The role password of this database and the traceability account: both bound.
        connection_.execute(QStringLiteral("SELECT korva.papel_senha_definir('korva_user', :SENHA)"),
                            {{QStringLiteral("SENHA"), segredo(1)}});
        connection_.execute(QStringLiteral("UPDATE korva_mat.integracao_api SET senha = :SENHA"),
                            {{QStringLiteral("SENHA"), segredo(4)}});
        exec("UPDATE korva_pec.parametros SET utiliza_class_auto_carcaca = 0");
        exec(
            "UPDATE korva_pcp.parametro_balanca SET tipo_leitor = 'S', porta_impressora_2 = 'LPT2' "
            "WHERE estacao = 'ESTACAOTESTE'");

        ASSERT_NO_FATAL_FAILURE(iniciarRastreabilidade());

        QFile portas(caminho("portas.ini"));
        ASSERT_TRUE(portas.open(QIODevice::WriteOnly));
        portas.write(QStringLiteral("COM1=%1\nLPT1=%2\nLPT2=%3\n")
                         .arg(caminho("leitor"), caminho("lpt1"), caminho("lpt2"))
                         .toUtf8());
        portas.close();
        escreverConfiguracao("station.settings", segredo(1));
        escreverConfiguracao("papel-errado.settings", segredo(2));

        ASSERT_NO_FATAL_FAILURE(localizarLogServidor());
    }

    void TearDown() override {
        encerrar({&host_, &linha_, &ecotrace_});
        DatabaseTest::TearDown();
        apagarLogins({login_});
    }

    const QString& segredo(int i) const { return segredos_[size_t(i)].valor; }
    QString caminho(const char* nome) const { return dir_.filePath(QLatin1String(nome)); }

    void escreverConfiguracao(const char* nome, const QString& senhaPapel) {
        QFile f(caminho(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        f.write(QStringLiteral("SERVER NAME=dbname=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\n"
                               "DEFAULT COMPANY=1\r\nROLE PASSWORD=%4\r\n")
                    .arg(database_->name(), login_, segredo(0), senhaPapel)
                    .toUtf8());
    }

    void iniciarRastreabilidade() {
        ecotrace_.start(QStringLiteral(KORVA_ECOTRACE_SIM), {"--port", "0", "--senha", segredo(4)});
        ASSERT_TRUE(ecotrace_.waitForStarted(5000)) << ecotrace_.errorString().toStdString();
        static const QRegularExpression ouvindo(QStringLiteral("ouvindo em (http://127\\.0\\.0\\.1:(\\d+))"));
        QRegularExpressionMatch m;
        ASSERT_TRUE(esperar([&] {
                        saidaEcotrace_ += ecotrace_.readAllStandardOutput();
                        m = ouvindo.match(QString::fromUtf8(saidaEcotrace_));
                        return m.hasMatch() || ecotrace_.state() == QProcess::NotRunning;
                    }) &&
                    m.hasMatch())
            << "korva-ecotrace-sim não disse onde ouve";
        portaEcotrace_ = m.captured(2).toInt();
        const QString url = m.captured(1);
        apontarRastreabilidade(connection_, url);
    }

    // The server's log: the file the logging collector writes, else the file the server's
    // stderr goes to (a backend inherits it from the postmaster; pg_ctl -l and pg_ctlcluster
    // both point it at the log). Only a superuser on the same machine, allowed to look into the
    // backend's /proc entry, finds the second.
    void localizarLogServidor() {
        const QVariant coletor = scalar("SELECT pg_current_logfile()");
        if (!coletor.isNull() && !coletor.toString().isEmpty()) {
            logServidor_ = coletor.toString();
            if (QFileInfo(logServidor_).isRelative())
                logServidor_ =
                    scalar("SELECT current_setting('data_directory')").toString() + u'/' + logServidor_;
        } else {
            const int pid = scalar("SELECT pg_backend_pid()").toInt();
            logServidor_ = QFileInfo(QStringLiteral("/proc/%1/fd/2").arg(pid)).symLinkTarget();
        }
        QFile f(logServidor_);
        if (logServidor_.isEmpty() || !QFileInfo(logServidor_).isFile() || !f.open(QIODevice::ReadOnly)) {
            std::printf("[segredos] log do servidor não legível daqui (%s): não conferido\n",
                        qPrintable(logServidor_.isEmpty() ? QStringLiteral("não localizado") : logServidor_));
            logServidor_.clear();
            return;
        }
        inicioLogServidor_ = f.size();
    }
    QByteArray logServidorNovo() {
        QFile f(logServidor_);
        if (logServidor_.isEmpty() || !f.open(QIODevice::ReadOnly) || !f.seek(inicioLogServidor_))
            return {};
        return f.readAll();
    }

    QProcessEnvironment ambienteHost(const QString& plataforma) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        for (const char* v :
             {"PGUSER", "PGPASSWORD", "PGDATABASE", "PGSERVICE", "QT_MESSAGE_PATTERN", "QT_LOGGING_RULES"})
            ambiente.remove(QLatin1String(v));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), plataforma);
        ambiente.insert(QStringLiteral("ClientName"), QStringLiteral("ESTACAOTESTE"));
        ambiente.insert(QStringLiteral("KORVA_PORTAS"), caminho("portas.ini"));
        ambiente.insert(QStringLiteral("TMPDIR"), dir_.path());
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), caminho("config"));
        ambiente.insert(QStringLiteral("KORVA_SOM_OK"), caminho("sem-som.wav"));
        ambiente.insert(QStringLiteral("KORVA_SOM_ERRO"), caminho("sem-som.wav"));
        return ambiente;
    }

    // A start whose role password is wrong: the host says it could not connect and ends.
    void iniciarComPapelErrado() {
        QProcess host;
        host.setProcessEnvironment(ambienteHost(QStringLiteral("offscreen")));
        host.setWorkingDirectory(dir_.path());
        host.start(QStringLiteral(KORVA_HOST), {"--module", QStringLiteral(KORVA_MODULO), "--settings",
                                                caminho("papel-errado.settings"), "--non-modal"});
        ASSERT_TRUE(host.waitForFinished(kPrazoMs)) << "korva-host não terminou com o papel errado";
        saidas_["stderr do host (papel errado)"] = host.readAllStandardError() + host.readAllStandardOutput();
        EXPECT_NE(host.exitCode(), 0);
    }

    void iniciarLinha() {
        linha_.start(QStringLiteral(KORVA_LINE_SIM), {"--link", caminho("leitor")});
        ASSERT_TRUE(linha_.waitForStarted(5000)) << linha_.errorString().toStdString();
        ASSERT_TRUE(esperar([&] { return QFileInfo(caminho("leitor")).isSymLink(); }));
        pty_ = QFileInfo(caminho("leitor")).symLinkTarget();
    }

    // The station, offscreen; ready once it holds the reader's pty.
    void iniciarHost() {
        host_.setProcessEnvironment(ambienteHost(QStringLiteral("offscreen")));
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

    // A login with the wrong password, refused by the server: its refusal marks the server's
    // log as the one this run writes to, and the password must not be in it.
    void loginRecusado() {
        data::Connection c;
        data::ConnectionSettings s;
        s.server = QStringLiteral("dbname=") + database_->name();
        s.user = login_;
        s.password = segredo(3);
        c.setSettings(s);
        EXPECT_THROW(c.open(), std::exception);
    }

    QString stderrHost() {
        stderrHost_ += host_.readAllStandardError();
        return QString::fromUtf8(stderrHost_);
    }
    QStringList mensagens() { return mensagensDoHost(stderrHost()); }

    void ler(const QByteArray& linha) {
        linha_.write(linha);
        ASSERT_TRUE(linha_.waitForBytesWritten(5000));
    }
    QString codigo(const char* cracha, char banda) const {
        return QLatin1String(cracha) + hoje_ + QLatin1Char(banda);
    }
    // The half's labels are out on both printers.
    bool impressa(const QString& codigo) {
        return esperar([&] {
                   const QByteArray lpt2 = lerArquivo(caminho("lpt2"));
                   return (lpt2.contains(codigo.toLatin1()) && lpt2.endsWith("^XZ\r\n")) ||
                          host_.state() == QProcess::NotRunning;
               }) &&
               host_.state() == QProcess::Running;
    }
    int registro(int sequencia, const char* coluna) {
        return connection_
            .execute(QStringLiteral("SELECT %1 FROM korva_pec.registro_abate WHERE codigo_empresa = 1 "
                                    "AND data_abate = current_date AND sequencia_abate = :S")
                         .arg(QLatin1String(coluna)),
                     {{QStringLiteral("S"), sequencia}})
            .rows.at(0)
            .at(0)
            .toInt();
    }

    // Every text column of every table of the plant's schemas, but the registry's password:
    // "schema.table.column: value" for each value that holds a password.
    QStringList bancoComSegredos() {
        const data::ResultSet colunas = connection_.execute(QStringLiteral(
            "SELECT c.table_schema, c.table_name, c.column_name FROM information_schema.columns c "
            "  JOIN information_schema.tables t ON t.table_schema = c.table_schema "
            "   AND t.table_name = c.table_name AND t.table_type = 'BASE TABLE' "
            " WHERE c.table_schema LIKE 'korva%' "
            "   AND c.data_type IN ('text', 'character varying', 'character', 'json', 'jsonb') "
            "   AND NOT (c.table_schema = 'korva_mat' AND c.table_name = 'integracao_api' "
            "            AND c.column_name = 'senha') "
            " ORDER BY 1, 2, 3"));
        EXPECT_GT(colunas.rows.size(), 50u);
        QStringList achados;
        data::ParamList segredos;
        QStringList condicoes;
        for (size_t i = 0; i < segredos_.size(); ++i) {
            data::Param p;
            p.setText(segredos_[i].valor);
            segredos.push_back(p);
            condicoes << QStringLiteral("strpos(lower(v), lower($%1)) > 0").arg(i + 1);
        }
        for (const auto& c : colunas.rows) {
            const QString nome = quoteIdentifier(c[0].toString()) + u'.' + quoteIdentifier(c[1].toString());
            const QString coluna = quoteIdentifier(c[2].toString());
            const data::ResultSet r = connection_.execute(
                QStringLiteral("SELECT v FROM (SELECT %1::text AS v FROM %2) t WHERE %3 LIMIT 1")
                    .arg(coluna, nome, condicoes.join(QLatin1String(" OR "))),
                segredos);
            if (!r.rows.empty())
                achados << QStringLiteral("%1.%2: %3").arg(nome, coluna, r.rows[0][0].toString());
        }
        return achados;
    }

    QTemporaryDir dir_;
    std::vector<Segredo> segredos_;
    QString login_, hoje_, pty_;
    qint64 logAntes_ = 0;
    QProcess ecotrace_, linha_, host_;
    int portaEcotrace_ = 0;
    QByteArray saidaEcotrace_, stderrHost_;
    std::map<QString, QByteArray> saidas_;  // what each process wrote, by name
    QString logServidor_;
    qint64 inicioLogServidor_ = 0;
};

TEST_F(Segredos, NoPasswordReachesALogAnOutputOrAFile) {
    ASSERT_NO_FATAL_FAILURE(iniciarComPapelErrado());
    ASSERT_NO_FATAL_FAILURE(iniciarLinha());
    ASSERT_NO_FATAL_FAILURE(iniciarHost());

    // A half recorded and reported: two token requests with the account's password.
    ASSERT_NO_FATAL_FAILURE(ler("@0111B\n"));
    ASSERT_TRUE(impressa(codigo("0111", 'B'))) << stderrHost().toStdString();

    // The service refuses the token request quoting it back, then the send: the half is
    // recorded, its reports fail and are logged.
    QJsonObject pedido{
        {"cnpj", "47382615000193"}, {"email", "classificacao@santarosa.example"}, {"password", segredo(4)}};
    const QByteArray eco = QJsonDocument(pedido).toJson(QJsonDocument::Compact);
    const QJsonObject roteiroToken{
        {"caminho", "/Ecotrace/Autenticacao"},
        {"vezes", 2},
        {"status", 400},
        {"corpo",
         QString::fromUtf8(QJsonDocument(QJsonObject{{"error", "Corpo recusado: " + QString::fromUtf8(eco)},
                                                     {"recebido", QJsonValue(pedido)}})
                               .toJson(QJsonDocument::Compact))}};
    const QJsonObject roteiroEnvio{{"caminho", "/Ecotrace/EnviaClassificacaoAbate"},
                                   {"vezes", 1},
                                   {"status", 500},
                                   {"corpo", "{\"error\":\"Falha interna\"}"}};
    ASSERT_TRUE(http(portaEcotrace_, "POST", "/_sim/roteiro", QJsonDocument(roteiroToken).toJson()));
    ASSERT_TRUE(http(portaEcotrace_, "POST", "/_sim/roteiro", QJsonDocument(roteiroEnvio).toJson()));
    ASSERT_NO_FATAL_FAILURE(ler("@0112A\n"));
    ASSERT_TRUE(impressa(codigo("0112", 'A'))) << stderrHost().toStdString();
    // The queue's sender tries again after each failure, a pause apart, until it is delivered.
    const auto falhas = [&] {
        return scalar(QStringLiteral(
                          "SELECT count(*) FROM korva_mat.integracao_log WHERE id_integracao_log > %1 "
                          "AND situacao <> 'Executada'")
                          .arg(logAntes_))
            .toInt();
    };
    EXPECT_TRUE(esperar([&] { return falhas() >= 3; }, 30000)) << "as falhas do envio não foram registradas";
    EXPECT_EQ(falhas(), 3);
    EXPECT_TRUE(esperar(
        [&] {
            return scalar("SELECT count(*) FROM korva_mat.integracao_fila WHERE entregue_em IS NULL")
                       .toInt() == 0;
        },
        30000))
        << "o envio não foi entregue depois das falhas";

    loginRecusado();

    ASSERT_NO_FATAL_FAILURE(ler("XALTS\n"));
    ASSERT_TRUE(hostTerminou(host_, [&] { return stderrHost(); }));
    EXPECT_EQ(saidaDoHost(host_, stderrHost()), 0) << stderrHost().toStdString();
    EXPECT_EQ(registro(11, "classificado_banda_b"), 1);
    EXPECT_EQ(registro(12, "classificado"), 1);
    EXPECT_EQ(mensagens(), QStringList());

    for (QProcess* p : {&linha_, &ecotrace_}) {
        p->terminate();
        p->waitForFinished(5000);
    }
    saidas_["stderr do host"] = stderrHost().toUtf8() + host_.readAllStandardOutput();
    saidas_["saída do korva-ecotrace-sim"] =
        saidaEcotrace_ + ecotrace_.readAllStandardOutput() + ecotrace_.readAllStandardError();
    saidas_["saída do korva-line-sim"] = linha_.readAllStandardOutput() + linha_.readAllStandardError();

    // Every file the run left in its folder (the host's working folder), but the two settings
    // files the test wrote.
    for (QDirIterator it(dir_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString arquivo = it.next();
        const QFileInfo info(arquivo);
        if (arquivo.endsWith(QLatin1String(".settings")) || info.isSymLink() || !info.isFile())
            continue;
        saidas_[QStringLiteral("arquivo ") + QDir(dir_.path()).relativeFilePath(arquivo)] =
            lerArquivo(arquivo);
    }
    EXPECT_TRUE(saidas_.count(QStringLiteral("arquivo lpt1")) &&
                saidas_.count(QStringLiteral("arquivo lpt2")));

    const QByteArray logServidor = logServidorNovo();
    if (!logServidor_.isEmpty()) {
        saidas_["log do servidor " + logServidor_] = logServidor;
        // The right file: it holds the wrong login password's refusal.
        EXPECT_TRUE(
            logServidor.contains("password authentication failed for user \"" + login_.toUtf8() + '"'))
            << logServidor.toStdString();
    }

    QStringList achados;
    for (const auto& [onde, texto] : saidas_) {
        const QString minusculo = QString::fromUtf8(texto).toLower();
        for (const Segredo& s : segredos_)
            if (minusculo.contains(s.valor.toLower()))
                achados << QStringLiteral("%1: %2").arg(onde, QLatin1String(s.nome));
    }
    achados << bancoComSegredos();
    EXPECT_EQ(achados, QStringList());

    // The refusal quoting the password was logged, masked.
    const QString mensagensToken =
        connection_
            .execute(QStringLiteral(
                         "SELECT string_agg(mensagem_retorno || ' ' || COALESCE(json_retorno, ''), ' | ') "
                         "  FROM korva_mat.integracao_log WHERE id_integracao_log > :A"),
                     {{QStringLiteral("A"), logAntes_}})
            .rows.at(0)
            .at(0)
            .toString();
    EXPECT_TRUE(mensagensToken.contains(QLatin1String("Corpo recusado"))) << mensagensToken.toStdString();
    EXPECT_TRUE(mensagensToken.contains(QLatin1String("***"))) << mensagensToken.toStdString();
    std::printf("[segredos] conferidos: %zu saídas e arquivos, o banco%s\n", saidas_.size(),
                logServidor_.isEmpty() ? " (log do servidor não legível)" : " e o log do servidor");
}

}  // namespace
}  // namespace korva::e2e
