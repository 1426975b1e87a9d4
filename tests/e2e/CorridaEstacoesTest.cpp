// Four stations on one line, the same halves: four korva-host processes, each its own
// workstation row, operator login, korva-line-sim pty and printer files, all on one scratch copy
// of the demo plant and one traceability simulator, are fed the same 200 halves of today's
// slaughter in orders of their own, each as fast as it takes them, nothing held back: two
// stations may load the same half and collide when they record it. A half goes to the station
// that records it first; every other station refuses it as already read, when it reads it or when
// it records it (then "Operação cancelada.", which the host answers as an operator would: the
// boxes are the station's own, the notices close after a short wait set in korva.conf). A half
// held past the other-station wait is read again, as the operator is told to. The test then
// judges by the rows: every half classified once, by one station, with what goes with it written
// once and only by the winning run; every reading audited; every refusal shown and every box
// answered; no address over its positions; every host closing cleanly on XALTS.
#include "Apoio.h"
#include "support/TestDatabase.h"

#include "data/SqlQuoting.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <tuple>

namespace korva::e2e {
namespace {

using data::quoteIdentifier;
using data::quoteLiteral;

constexpr int kEstacoes = 4;
// Halves fed: both bands of 12 up to this sequence (the demo's unclassified carcasses), then both
// bands of the carcasses the set-up adds after the demo's last (41 on): kCopias copies of 12 to 31
// under sequences of their own, 200 halves in all. Each station refuses about three in four.
constexpr int kUltimaSequencia = 31;
constexpr int kCopias = 4;
constexpr int kPrimeiraCopia = 41;
// A notice closes after this (a real line's 2.8 s would make the race last ten minutes).
constexpr int kAvisoCurtoMs = 100;
const QString kJaLido = QStringLiteral("Crachá inexistente ou Já foi Lido !");
const QString kCancelada = QStringLiteral("Operação cancelada.");
// What another station's run holds past the wait (the half, or the address): read it again.
const QRegularExpression kOutraEstacao(QStringLiteral(" por outra estação! Grave novamente\\.$"));

struct Metade {
    int sequencia;
    char banda;
    QString cracha() const { return QStringLiteral("%1").arg(100 + sequencia, 4, 10, QLatin1Char('0')); }
    QByteArray linha() const { return '@' + cracha().toLatin1() + banda + '\n'; }
    bool operator<(const Metade& o) const {
        return std::tie(sequencia, banda) < std::tie(o.sequencia, o.banda);
    }
};

// One station of the line: its processes, files and what it did.
struct Estacao {
    QString nome, login, senha, dir, pty;
    QProcess linha, host;
    QByteArray saida;     // the host's stderr so far
    QList<Metade> ordem;  // what it is fed, the halves read again included
    int proxima = 0;
    bool lendo = false;
    qsizetype mensagensAntes = 0;
    QDeadlineTimer prazo;
    QList<Metade> ganhas, perdidas, releituras;
    QStringList outras;  // messages other than the refusals

    QString caminho(const char* n) const { return dir + u'/' + QLatin1String(n); }
    QString stderrHost() {
        saida += host.readAllStandardError();
        return QString::fromUtf8(saida);
    }
    QStringList mensagens() { return mensagensDoHost(stderrHost()); }
    // The messages that tell a reading's outcome: "Operação cancelada." only closes a refusal
    // at the post, which its notice has told already.
    QStringList desfechos() {
        QStringList l = mensagens();
        l.removeAll(kCancelada);
        return l;
    }
    // The boxes the host answered for the operator.
    int respondidas() { return int(stderrHost().count(QLatin1String("korva-host: resposta OK: "))); }
};

class CorridaEstacoes : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        inicio_ = scalar("SELECT to_char(korva.sysdate(), 'YYYY-MM-DD HH24:MI:SS')").toString();
        hoje_ = scalar("SELECT to_char(current_date, 'DDMMYYYY')").toString();
        auditoriaAntes_ = scalar("SELECT COALESCE(max(id_log_korva), 0) FROM korva.log_korva").toLongLong();
        ocorrenciasAntes_ = scalar(
                                "SELECT COALESCE(max(id_registro_abate_ocorrencia), 0) FROM "
                                "korva_pec.registro_abate_ocorrencia")
                                .toLongLong();
        anomaliasAntes_ =
            scalar("SELECT COALESCE(max(id_historico_anomalia), 0) FROM korva_pec.historico_anomalia")
                .toLongLong();

        // Halves go in any order (no band A before B), and the address on screen takes them all:
        // the rail mixes products, its chamber has room for the day and takes any destination.
        exec("UPDATE korva_pec.parametros SET valida_classif_final_banda = 0, valida_destino_camara = 0");
        exec("UPDATE korva_mat.camara SET capacidade = 1000 WHERE id_camara IN (1, 2)");
        exec(
            "UPDATE korva_mat.endereco_almoxarifado SET numero_posicoes = 1000, permite_misturar_produtos = "
            "1 "
            " WHERE id_endereco_almoxarifado IN (1, 2, 6, 7)");
        // The scale has weighed both sides of every carcass still free to be taken, so a band
        // read takes a weighing whichever it is (a side not yet weighed is refused).
        exec(
            "UPDATE korva_pec.carcaca_pesagem p SET peso1 = COALESCE(NULLIF(p.peso1, 0), 151.200), "
            "       peso2 = COALESCE(NULLIF(p.peso2, 0), 150.800) "
            " WHERE NOT EXISTS (SELECT 1 FROM korva_pec.registro_abate r "
            "                    WHERE r.id_carcaca_pesagem = p.id_carcaca_pesagem)");
        // More of the day's carcasses: copies of 12 to 31 (their lots, animals and weights) under
        // sequences and badges of their own.
        const int porCopia = kUltimaSequencia - 11;
        exec(QStringLiteral(
                 "CREATE TEMP TABLE carcacas_novas AS "
                 "SELECT r.*, g AS copia FROM korva_pec.registro_abate r CROSS JOIN generate_series(1, %1) g "
                 " WHERE r.codigo_empresa = 1 AND r.data_abate = current_date "
                 "   AND r.sequencia_abate BETWEEN 12 AND %2")
                 .arg(kCopias)
                 .arg(kUltimaSequencia));
        exec(QStringLiteral("UPDATE carcacas_novas SET sequencia_abate = sequencia_abate + %1 * copia + %2")
                 .arg(porCopia)
                 .arg(kPrimeiraCopia - 12 - porCopia));
        exec(
            "UPDATE carcacas_novas "
            "   SET cracha = lpad((100 + sequencia_abate)::text, 4, '0') || '/' || sequencia_abate, "
            "       id_registro_abate = (SELECT max(id_registro_abate) FROM korva_pec.registro_abate) "
            "                           + sequencia_abate");
        exec("ALTER TABLE carcacas_novas DROP COLUMN copia");
        exec("INSERT INTO korva_pec.registro_abate SELECT * FROM carcacas_novas");
        exec("DROP TABLE carcacas_novas");
        ASSERT_NO_FATAL_FAILURE(iniciarRastreabilidade());

        QList<Metade> metades;
        for (int s = 12; s <= kUltimaSequencia; ++s)
            metades << Metade{s, 'A'} << Metade{s, 'B'};
        for (int s = kPrimeiraCopia; s < kPrimeiraCopia + kCopias * porCopia; ++s)
            metades << Metade{s, 'A'} << Metade{s, 'B'};
        metades_ = metades;

        for (int i = 0; i < kEstacoes; ++i) {
            auto e = std::make_unique<Estacao>();
            e->nome = QStringLiteral("CORRIDA%1").arg(i + 1);
            e->login = QStringLiteral("OPERADOR_%1_%2").arg(database_->name().mid(2).toUpper()).arg(i + 1);
            for (int k = 0; k < 20; ++k)
                e->senha += QChar(u'a' + QRandomGenerator::global()->bounded(26));
            e->dir = dir_.filePath(e->nome);
            ASSERT_TRUE(QDir().mkpath(e->dir));
            // Each station its own order of the same halves, the same on every run.
            e->ordem = metades;
            std::mt19937 gerador(1000u + unsigned(i));
            std::shuffle(e->ordem.begin(), e->ordem.end(), gerador);
            estacoes_.push_back(std::move(e));
        }
        for (auto& e : estacoes_)
            ASSERT_NO_FATAL_FAILURE(prepararEstacao(*e));
        for (auto& e : estacoes_)
            ASSERT_NO_FATAL_FAILURE(iniciarLinha(*e));
        for (auto& e : estacoes_)
            ASSERT_NO_FATAL_FAILURE(iniciarHost(*e));
    }

    void TearDown() override {
        QStringList logins;
        for (auto& e : estacoes_) {
            encerrar({&e->host, &e->linha});
            logins << e->login;
        }
        encerrar({&ecotrace_});
        DatabaseTest::TearDown();
        apagarLogins(logins);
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
        const QString url = m.captured(1);
        apontarRastreabilidade(connection_, url);
    }

    // The station's login, workstation row (the demo's test workstation under its name, with
    // the serial reader and two printers), port map and settings text.
    void prepararEstacao(Estacao& e) {
        exec(QStringLiteral("CREATE ROLE %1 LOGIN NOINHERIT PASSWORD %2")
                 .arg(quoteIdentifier(e.login), quoteLiteral(e.senha)));
        exec(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2")
                 .arg(quoteIdentifier(database_->name()), quoteIdentifier(e.login)));
        connection_.execute(
            QStringLiteral("CREATE TEMP TABLE estacao_nova AS "
                           "SELECT * FROM korva_pcp.parametro_balanca WHERE estacao = 'ESTACAOTESTE'"));
        connection_.execute(
            QStringLiteral(
                "UPDATE estacao_nova SET estacao = :NOME, tipo_leitor = 'S', porta_impressora_2 = 'LPT2', "
                "id_parametro_balanca = (SELECT max(id_parametro_balanca) + 1 "
                "                          FROM korva_pcp.parametro_balanca)"),
            {{QStringLiteral("NOME"), e.nome}});
        connection_.execute(
            QStringLiteral("INSERT INTO korva_pcp.parametro_balanca SELECT * FROM estacao_nova"));
        connection_.execute(QStringLiteral("DROP TABLE estacao_nova"));
        ASSERT_EQ(
            scalar(QStringLiteral(
                       "SELECT count(*) FROM korva_pcp.parametro_balanca WHERE estacao LIKE 'CORRIDA%'"))
                .toInt(),
            indice(e) + 1);

        QFile portas(e.caminho("portas.ini"));
        ASSERT_TRUE(portas.open(QIODevice::WriteOnly));
        portas.write(QStringLiteral("COM1=%1\nLPT1=%2\nLPT2=%3\n")
                         .arg(e.caminho("leitor"), e.caminho("lpt1"), e.caminho("lpt2"))
                         .toUtf8());
        portas.close();
        // The station's korva.conf, alone (KORVA_CONF): short notices.
        QFile conf(e.caminho("korva.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("[esperas]\naviso_ms = %1\n").arg(kAvisoCurtoMs).toUtf8());
        conf.close();
        // The operator's answer to the one box that waits for it.
        QFile respostas(e.caminho("respostas"));
        ASSERT_TRUE(respostas.open(QIODevice::WriteOnly));
        respostas.write("Operação cancelada\\. => OK\n");
        respostas.close();
        QFile settings(e.caminho("station.settings"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        settings.write(QStringLiteral("SERVER NAME=dbname=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\n"
                                      "DEFAULT COMPANY=1\r\nROLE PASSWORD=%4\r\n")
                           .arg(database_->name(), e.login, e.senha, test::testRolePassword())
                           .toUtf8());
        settings.close();
    }

    int indice(const Estacao& e) const {
        for (size_t i = 0; i < estacoes_.size(); ++i)
            if (estacoes_[i].get() == &e)
                return int(i);
        return -1;
    }

    void iniciarLinha(Estacao& e) {
        e.linha.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        e.linha.start(QStringLiteral(KORVA_LINE_SIM), {"--link", e.caminho("leitor")});
        ASSERT_TRUE(e.linha.waitForStarted(5000)) << e.linha.errorString().toStdString();
        ASSERT_TRUE(esperar([&] { return QFileInfo(e.caminho("leitor")).isSymLink(); }))
            << "korva-line-sim não criou " << e.caminho("leitor").toStdString();
        e.pty = QFileInfo(e.caminho("leitor")).symLinkTarget();
    }

    // The host is ready for the reader once it holds the pty open past the trial open.
    void iniciarHost(Estacao& e) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        for (const char* v :
             {"PGUSER", "PGPASSWORD", "PGDATABASE", "PGSERVICE", "QT_MESSAGE_PATTERN", "QT_LOGGING_RULES"})
            ambiente.remove(QLatin1String(v));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.insert(QStringLiteral("ClientName"), e.nome);
        ambiente.insert(QStringLiteral("KORVA_PORTAS"), e.caminho("portas.ini"));
        ambiente.insert(QStringLiteral("KORVA_CONF"), e.caminho("korva.conf"));
        ambiente.insert(QStringLiteral("TMPDIR"), e.dir);
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), e.caminho("config"));
        ambiente.insert(QStringLiteral("KORVA_SOM_OK"), e.caminho("sem-som.wav"));
        ambiente.insert(QStringLiteral("KORVA_SOM_ERRO"), e.caminho("sem-som.wav"));
        e.host.setProcessEnvironment(ambiente);
        e.host.setWorkingDirectory(e.dir);
        e.host.start(QStringLiteral(KORVA_HOST),
                     {"--module", QStringLiteral(KORVA_MODULO), "--settings", e.caminho("station.settings"),
                      "--non-modal", "--respostas", e.caminho("respostas")});
        ASSERT_TRUE(e.host.waitForStarted(5000)) << e.host.errorString().toStdString();
        auto seguraPty = [&] {
            const QDir fds(QStringLiteral("/proc/%1/fd").arg(e.host.processId()));
            for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot))
                if (fd.symLinkTarget() == e.pty)
                    return true;
            return false;
        };
        ASSERT_TRUE(esperar([&] {
            if (e.host.state() == QProcess::NotRunning || !seguraPty())
                return false;
            QThread::msleep(100);
            return seguraPty();
        })) << e.nome.toStdString()
            << ": a estação não abriu o leitor; saída do host:\n"
            << e.stderrHost().toStdString();
    }

    void ler(Estacao& e, const QByteArray& linha) {
        e.linha.write(linha);
        ASSERT_TRUE(e.linha.waitForBytesWritten(5000));
    }

    // One step of a station: a packet when its last reading's outcome is known, or the outcome of
    // the reading under way (its labels out on printer 2, or a message on screen). The next
    // packet goes at once: while a box is still on screen (a notice closing, the refusal at the
    // post waiting for its answer) the station keeps it until it is free, as it keeps the reader's.
    void passo(Estacao& e) {
        if (!e.lendo) {
            if (e.proxima >= e.ordem.size())
                return;
            e.mensagensAntes = e.desfechos().size();
            ASSERT_NO_FATAL_FAILURE(ler(e, e.ordem[e.proxima].linha()));
            e.lendo = true;
            e.prazo = QDeadlineTimer(kPrazoMs);
            return;
        }
        const Metade m = e.ordem[e.proxima];
        const QStringList desfechos = e.desfechos();
        const QByteArray codigo = (m.cracha() + hoje_ + QLatin1Char(m.banda)).toLatin1();
        const QByteArray lpt2 = lerArquivo(e.caminho("lpt2"));
        if (desfechos.size() > e.mensagensAntes) {
            const QString texto = desfechos.at(e.mensagensAntes);
            if (texto == kJaLido) {
                e.perdidas << m;
            } else if (kOutraEstacao.match(texto).hasMatch()) {
                // Held by another station's run past the wait: read again, as the operator is told.
                e.releituras << m;
                e.ordem << m;
            } else {
                e.outras << QStringLiteral("%1%2: %3").arg(m.sequencia).arg(QLatin1Char(m.banda)).arg(texto);
            }
        } else if (lpt2.contains(codigo) && lpt2.endsWith("^XZ\r\n")) {
            e.ganhas << m;
        } else {
            ASSERT_EQ(e.host.state(), QProcess::Running)
                << e.nome.toStdString() << " caiu lendo " << codigo.toStdString() << ":\n"
                << e.stderrHost().toStdString();
            ASSERT_FALSE(e.prazo.hasExpired())
                << e.nome.toStdString() << " não respondeu a " << codigo.toStdString() << ":\n"
                << e.stderrHost().toStdString();
            return;
        }
        e.lendo = false;
        ++e.proxima;
    }

    QVariant registro(int sequencia, const QString& expressao) {
        const data::ResultSet r =
            connection_.execute(QStringLiteral("SELECT %1 FROM korva_pec.registro_abate r "
                                               " WHERE r.codigo_empresa = 1 AND r.data_abate = current_date "
                                               "   AND r.sequencia_abate = :SEQUENCIA")
                                    .arg(expressao),
                                {{QStringLiteral("SEQUENCIA"), sequencia}});
        return r.rows.empty() ? QVariant() : r.rows[0][0];
    }

    QTemporaryDir dir_;
    QProcess ecotrace_;
    std::vector<std::unique_ptr<Estacao>> estacoes_;
    QList<Metade> metades_;
    QString inicio_, hoje_;
    qint64 auditoriaAntes_ = 0, ocorrenciasAntes_ = 0, anomaliasAntes_ = 0;
};

TEST_F(CorridaEstacoes, EachHalfGoesToOneStationAndTheOthersRefuseIt) {
    // All four stations at once, each paced by its own readings.
    QElapsedTimer relogio;
    relogio.start();
    const QDeadlineTimer fim(900000);
    auto terminou = [&] {
        for (auto& e : estacoes_)
            if (e->lendo || e->proxima < e->ordem.size())
                return false;
        return true;
    };
    int colisoes = 0;  // readings refused at the post: two stations had loaded the half
    while (!terminou()) {
        for (auto& e : estacoes_)
            ASSERT_NO_FATAL_FAILURE(passo(*e));
        ASSERT_FALSE(fim.hasExpired()) << "as estações não terminaram a tempo";
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    // Each station is closed by its command code, which waits its turn behind a box still open.
    for (auto& e : estacoes_)
        ASSERT_NO_FATAL_FAILURE(ler(*e, "XALTS\n"));
    for (auto& e : estacoes_) {
        SCOPED_TRACE(e->nome.toStdString());
        const ::testing::AssertionResult fechou = hostTerminou(e->host, [&] { return e->stderrHost(); });
        if (!fechou) {
            ADD_FAILURE() << fechou.message();
            continue;
        }
        EXPECT_EQ(e->host.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(saidaDoHost(e->host, e->stderrHost()), 0) << e->stderrHost().toStdString();
        e->linha.closeWriteChannel();
        EXPECT_TRUE(e->linha.waitForFinished(5000));
        // Every reading was recorded here, refused as already read or held by another station
        // (and read again), and nothing else was shown: the messages on screen are the refusals.
        EXPECT_EQ(e->outras, QStringList()) << e->stderrHost().toStdString();
        EXPECT_EQ(e->ganhas.size() + e->perdidas.size() + e->releituras.size(), e->ordem.size());
        EXPECT_EQ(e->ordem.size(), metades_.size() + e->releituras.size());
        const QStringList mensagens = e->mensagens();
        EXPECT_EQ(mensagens.count(kJaLido), e->perdidas.size());
        // A refusal at the post (its notice, then "Operação cancelada.") or a half held too long
        // ends on the box only an operator closes; the host answered each one.
        const int naGravacao = int(mensagens.count(kCancelada));
        EXPECT_GE(naGravacao, e->releituras.size());
        EXPECT_EQ(e->respondidas(), naGravacao);
        colisoes += naGravacao - int(e->releituras.size());
        std::printf("[corrida] %s: %lld gravadas, %lld recusadas (%d na gravação), %lld lidas de novo\n",
                    e->nome.toUtf8().constData(), static_cast<long long>(e->ganhas.size()),
                    static_cast<long long>(e->perdidas.size()), naGravacao - int(e->releituras.size()),
                    static_cast<long long>(e->releituras.size()));
    }
    std::printf("[corrida] %d estações, %lld metades: %.1f s; %d recusas na gravação\n", kEstacoes,
                static_cast<long long>(metades_.size()), double(relogio.elapsed()) / 1000.0, colisoes);

    // Each half won by exactly one station.
    std::map<Metade, const Estacao*> vencedora;
    for (auto& e : estacoes_)
        for (const Metade& m : e->ganhas) {
            EXPECT_EQ(vencedora.count(m), 0u)
                << "metade " << m.sequencia << m.banda << " gravada por " << vencedora[m]->nome.toStdString()
                << " e " << e->nome.toStdString();
            vencedora[m] = e.get();
        }
    EXPECT_EQ(vencedora.size(), size_t(metades_.size())) << "metades que nenhuma estação gravou";

    // The record shows the winner: flag set, its login, a time of this run, an address.
    for (const auto& [m, e] : vencedora) {
        SCOPED_TRACE(QStringLiteral("%1 banda %2").arg(m.sequencia).arg(QLatin1Char(m.banda)).toStdString());
        const bool a = m.banda == 'A';
        const data::ResultSet r = connection_.execute(
            QStringLiteral(
                "SELECT %1, %2, %3 >= CAST(:INICIO AS timestamp) - interval '1 second', %4 "
                "  FROM korva_pec.registro_abate "
                " WHERE codigo_empresa = 1 AND data_abate = current_date AND sequencia_abate = :SEQ")
                .arg(a ? QLatin1String("classificado") : QLatin1String("classificado_banda_b"),
                     a ? QLatin1String("usuario_classificacao") : QLatin1String("usuario_class_banda_b"),
                     a ? QLatin1String("data_classificacao") : QLatin1String("data_class_banda_b"),
                     a ? QLatin1String("id_endereco_almoxarifado")
                       : QLatin1String("id_endereco_almoxarifado_b")),
            {{QStringLiteral("INICIO"), inicio_}, {QStringLiteral("SEQ"), m.sequencia}});
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0].toInt(), 1);
        EXPECT_EQ(r.rows[0][1].toString(), e->login);
        EXPECT_TRUE(r.rows[0][2].toBool());
        EXPECT_FALSE(r.rows[0][3].isNull());
    }
    // Sequence 11 stays as it was this morning (band A classified, band B not), and no half
    // outside the run changed: 21 halves before, the run's on top.
    EXPECT_EQ(registro(11, QStringLiteral("usuario_classificacao")).toString(), QStringLiteral("OPERADOR"));
    EXPECT_EQ(registro(11, QStringLiteral("COALESCE(classificado_banda_b, 0)")).toInt(), 0);
    EXPECT_EQ(scalar("SELECT sum(COALESCE(classificado, 0) + COALESCE(classificado_banda_b, 0)) "
                     "FROM korva_pec.registro_abate WHERE codigo_empresa = 1 AND data_abate = current_date")
                  .toInt(),
              21 + metades_.size());

    // A weighing goes with one classified record per band at most (band A of one carcass and
    // band B of another may share one taken while the station was stopped), never more.
    EXPECT_EQ(
        scalar("SELECT string_agg(format('pesagem %s: %s', id_carcaca_pesagem, registros), '; ') "
               "  FROM (SELECT id_carcaca_pesagem, string_agg(format('%s A%s/B%s %s %s', sequencia_abate, "
               "               classificado, classificado_banda_b, usuario_classificacao, "
               "               usuario_class_banda_b), ', ') AS registros "
               "          FROM korva_pec.registro_abate WHERE id_carcaca_pesagem IS NOT NULL GROUP BY 1 "
               "        HAVING count(*) FILTER (WHERE classificado = 1) > 1 "
               "            OR count(*) FILTER (WHERE classificado_banda_b = 1) > 1) d")
            .toString(),
        QString());

    // What the winner writes with a half, it writes once: no anomaly of this run twice for the
    // same half and reason, no occurrence twice.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM korva_pec.historico_anomalia "
                              " WHERE data_hora >= CAST('%1' AS timestamp) - interval '1 second' "
                              " GROUP BY id_registro_abate, banda, motivo_desclassificacao, ponto_controle "
                              " HAVING count(*) > 1) d")
                   .arg(inicio_))
            .toInt(),
        0);
    EXPECT_EQ(scalar("SELECT count(*) FROM (SELECT 1 FROM korva_pec.registro_abate_ocorrencia "
                     " GROUP BY id_registro_abate, id_ocorrencia_qualidade, banda HAVING count(*) > 1) d")
                  .toInt(),
              0);

    // Occurrences and anomalies written in this run are the winning runs' only: each names a half
    // of the run, on the band it was recorded with (a refused run's rows were rolled back).
    const QString metadesDaCorrida = QStringLiteral(
        "(SELECT id_registro_abate, 'A' AS banda FROM korva_pec.registro_abate "
        "  WHERE codigo_empresa = 1 AND data_abate = current_date AND classificado = 1 "
        "    AND data_classificacao >= CAST(:INICIO AS timestamp) - interval '1 second' "
        " UNION ALL SELECT id_registro_abate, 'B' FROM korva_pec.registro_abate "
        "  WHERE codigo_empresa = 1 AND data_abate = current_date AND classificado_banda_b = 1 "
        "    AND data_class_banda_b >= CAST(:INICIO AS timestamp) - interval '1 second')");
    for (const auto& [tabela, id, antes] :
         {std::tuple{"korva_pec.registro_abate_ocorrencia", "id_registro_abate_ocorrencia",
                     ocorrenciasAntes_},
          std::tuple{"korva_pec.historico_anomalia", "id_historico_anomalia", anomaliasAntes_}}) {
        SCOPED_TRACE(tabela);
        const data::ResultSet r = connection_.execute(
            QStringLiteral(
                "SELECT count(*) FILTER (WHERE NOT EXISTS (SELECT 1 FROM %1 m "
                "                                          WHERE m.id_registro_abate = o.id_registro_abate "
                "                                            AND strpos(COALESCE(o.banda, 'AB'), m.banda) > "
                "0)), "
                "       count(*) "
                "  FROM %2 o WHERE o.%3 > :ANTES")
                .arg(metadesDaCorrida, QLatin1String(tabela), QLatin1String(id)),
            {{QStringLiteral("INICIO"), inicio_}, {QStringLiteral("ANTES"), antes}});
        EXPECT_EQ(r.rows[0][0].toInt(), 0) << "linhas de uma gravação recusada, de " << r.rows[0][1].toInt();
    }

    // No address the race stored at holds more halves than its positions (each band's address
    // counts one).
    EXPECT_EQ(
        connection_
            .execute(
                QStringLiteral(
                    "SELECT string_agg(e.descricao || ' ' || e.numero_posicoes, ', ') "
                    "  FROM korva_mat.endereco_almoxarifado e "
                    " WHERE e.numero_posicoes < (SELECT count(*) FILTER (WHERE r.id_endereco_almoxarifado = "
                    "                                                         e.id_endereco_almoxarifado "
                    "                                                     AND r.classificado = 1) "
                    "                                 + count(*) FILTER (WHERE r.id_endereco_almoxarifado_b "
                    "= "
                    "                                                         e.id_endereco_almoxarifado "
                    "                                                     AND r.classificado_banda_b = 1) "
                    "                              FROM korva_pec.registro_abate r "
                    "                             WHERE r.codigo_empresa = 1 AND r.data_abate = "
                    "current_date) "
                    "   AND e.id_endereco_almoxarifado IN (SELECT id_endereco_almoxarifado FROM "
                    "korva_pec.registro_abate "
                    "                                       WHERE data_classificacao >= CAST(:INICIO AS "
                    "timestamp) "
                    "                                      UNION SELECT id_endereco_almoxarifado_b FROM "
                    "korva_pec.registro_abate "
                    "                                       WHERE data_class_banda_b >= CAST(:INICIO AS "
                    "timestamp))"),
                {{QStringLiteral("INICIO"), inicio_}})
            .rows[0][0]
            .toString(),
        QString());

    // One audit row per reading, by the login of the station that read it, for each half it was
    // fed, won or lost.
    for (auto& e : estacoes_) {
        SCOPED_TRACE(e->nome.toStdString());
        const data::ResultSet r = connection_.execute(
            QStringLiteral(
                "SELECT observacao FROM korva.log_korva WHERE id_log_korva > :ANTES AND usuario = :LOGIN "
                "   AND form = 'F_ClassificacaoFinal' ORDER BY id_log_korva"),
            {{QStringLiteral("ANTES"), auditoriaAntes_}, {QStringLiteral("LOGIN"), e->login}});
        QStringList lidas, esperadas;
        for (const auto& l : r.rows)
            lidas << l[0].toString().section(QStringLiteral("Codigo de Barras:"), 1);
        for (const Metade& m : e->ordem)
            esperadas << m.cracha() + hoje_ + QLatin1Char(m.banda);
        EXPECT_EQ(lidas, esperadas);
    }
}

}  // namespace
}  // namespace korva::e2e
