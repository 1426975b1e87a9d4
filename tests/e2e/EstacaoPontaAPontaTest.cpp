// The station from end to end, as a plant runs it: korva-host loads the built module and opens
// the screen on a scratch copy of the demo plant, logged in as an operator's database login; the
// line's badge reader is korva-line-sim's pty, the two label printers are files named in the port
// map, and the traceability service is korva-ecotrace-sim. Each is a process of its own, and the
// station is fed through the reader only: the next halves the demo expects, a badge the plant
// does not know and the command code XALTS. The test then judges by what the plant would look
// at: the rows in the database, the bytes on the printers, what the service received, the
// message the operator saw and the host's exit status.
#include "Apoio.h"
#include "support/TestDatabase.h"

#include "data/SqlQuoting.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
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

#include <functional>
#include <map>
#include <ostream>

namespace korva::e2e {
namespace {

using data::quoteIdentifier;
using data::quoteLiteral;

// A plain HTTP/1.0 GET on the loopback port: the answer's body, empty unless it was a 200.
QByteArray httpGet(int porta, const char* caminho) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return {};
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(static_cast<uint16_t>(porta));
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray resposta;
    if (::connect(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0) {
        const QByteArray pedido = QByteArray("GET ") + caminho + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        if (::write(s, pedido.constData(), size_t(pedido.size())) == pedido.size()) {
            char buffer[8192];
            for (ssize_t n; (n = ::read(s, buffer, sizeof buffer)) > 0;)
                resposta.append(buffer, n);
        }
    }
    ::close(s);
    const qsizetype corpo = resposta.indexOf("\r\n\r\n");
    if (!resposta.startsWith("HTTP/1.1 200") || corpo < 0)
        return {};
    return resposta.mid(corpo + 4);
}

// A half carcass of today's lot 3187, as the reader sends its label ("@0112A": badge 0112,
// today, band A).
struct Metade {
    int sequencia;
    char banda;
    QString cracha() const { return QStringLiteral("%1").arg(100 + sequencia, 4, 10, QLatin1Char('0')); }
    QByteArray linha() const { return '@' + cracha().toLatin1() + banda + '\n'; }
};

// The printers' bytes for one half: printer 1 (LPT1) and printer 2 (LPT2).
struct Impressao {
    QByteArray lpt1, lpt2;
};

// Lines of a printer's bytes, each ended by CR LF.
QList<QByteArray> linhas(const QByteArray& bytes) {
    QList<QByteArray> l = bytes.split('\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    for (QByteArray& linha : l)
        linha.chop(linha.endsWith('\r') ? 1 : 0);
    return l;
}

class EstacaoPontaAPonta : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        inicio_ = scalar("SELECT to_char(korva.sysdate(), 'YYYY-MM-DD HH24:MI:SS')").toString();
        hoje_ = scalar("SELECT to_char(current_date, 'DDMMYYYY')").toString();
        auditoriaAntes_ = scalar("SELECT COALESCE(max(id_log_korva), 0) FROM korva.log_korva").toLongLong();

        // The operator's database login: no member of korva_user (the station takes the role
        // with the role password), CONNECT on the plant's database and nothing else. DDL takes no
        // parameters: the generated name and password are quoted.
        login_ = QStringLiteral("OPERADOR_") + database_->name().mid(2).toUpper();
        QString senha;
        for (int i = 0; i < 20; ++i)
            senha += QChar(u'a' + QRandomGenerator::global()->bounded(26));
        exec(QStringLiteral("CREATE ROLE %1 LOGIN NOINHERIT PASSWORD %2")
                 .arg(quoteIdentifier(login_), quoteLiteral(senha)));
        exec(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2")
                 .arg(quoteIdentifier(database_->name()), quoteIdentifier(login_)));

        ASSERT_NO_FATAL_FAILURE(iniciarRastreabilidade());
        // The workstation reads badges from the serial reader on COM1 (the demo row has its line
        // settings: 9600 8N1, packets from STX to CR) and prints on two printers: printer 1 the
        // hind quarter and the needle point, printer 2 the fore quarter (the plant parameters).
        exec(
            "UPDATE korva_pcp.parametro_balanca SET tipo_leitor = 'S', porta_impressora_2 = 'LPT2' "
            "WHERE estacao = 'ESTACAOTESTE'");
        // The scale weighed carcass 11 while the station was stopped: its band B, read first,
        // takes the weighing (the lot's oldest not yet taken for band B).
        pesagem_ = scalar(
                       "INSERT INTO korva_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, "
                       "nome_terminal, local_pesagem_dif, peso1, peso2) "
                       "SELECT max(id_carcaca_pesagem) + 1, 1, 'BALANCA01', 'A', 151.200, 150.800 "
                       "  FROM korva_pec.carcaca_pesagem RETURNING id_carcaca_pesagem")
                       .toInt();
        ASSERT_GT(pesagem_, 0);

        QFile portas(caminho("portas.ini"));
        ASSERT_TRUE(portas.open(QIODevice::WriteOnly));
        portas.write(QStringLiteral("# Classification station of the test line\n"
                                    "COM1=%1   # badge reader\n"
                                    "LPT1=%2\n"
                                    "LPT2=%3\n")
                         .arg(caminho("leitor"), caminho("lpt1"), caminho("lpt2"))
                         .toUtf8());
        portas.close();

        // The settings text the ERP host hands the module, readable by its user only.
        QFile settings(caminho("station.settings"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        settings.write(QStringLiteral("SERVER NAME=dbname=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\n"
                                      "DEFAULT COMPANY=1\r\nROLE PASSWORD=%4\r\n")
                           .arg(database_->name(), login_, senha, test::testRolePassword())
                           .toUtf8());
        settings.close();

        // The workstation's own settings (the user's korva.conf): notices close after a short
        // while, so the line goes on without sitting out a real line's 2.8 s.
        ASSERT_TRUE(QDir().mkpath(caminho("config/korva")));
        QFile conf(caminho("config/korva/korva.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("[esperas]\naviso_ms = 200\n");
        conf.close();
        // The operator's answers to the boxes that wait for one (none unless the test gives them).
        QFile respostas(caminho("respostas"));
        ASSERT_TRUE(respostas.open(QIODevice::WriteOnly));
        respostas.write(respostas_);
        respostas.close();

        ASSERT_NO_FATAL_FAILURE(prepararPlanta());
        ASSERT_NO_FATAL_FAILURE(iniciarLinha());
        ASSERT_NO_FATAL_FAILURE(iniciarHost());
    }

    // What a test changes in the plant before the station opens (and reads its parameters).
    virtual void prepararPlanta() {}

    void TearDown() override {
        encerrar({&host_, &linha_, &ecotrace_});
        DatabaseTest::TearDown();
        apagarLogins({login_});
    }

    QString caminho(const char* nome) const { return dir_.filePath(QLatin1String(nome)); }

    // korva-ecotrace-sim on a free port; the registry's addresses point at it.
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
        const QString url = m.captured(1);
        apontarRastreabilidade(connection_, url);
    }

    // korva-line-sim with its pty's serial side linked where the port map puts COM1.
    void iniciarLinha() {
        linha_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        linha_.start(QStringLiteral(KORVA_LINE_SIM), {"--link", caminho("leitor")});
        ASSERT_TRUE(linha_.waitForStarted(5000)) << linha_.errorString().toStdString();
        ASSERT_TRUE(esperar([&] { return QFileInfo(caminho("leitor")).isSymLink(); }))
            << "korva-line-sim não criou " << caminho("leitor").toStdString();
        pty_ = QFileInfo(caminho("leitor")).symLinkTarget();
    }

    // korva-host opens the station non-modal, offscreen, as workstation ESTACAOTESTE. It is ready
    // for the reader once it holds the pty open: the station tries the port by opening and
    // closing it, then opens it for good and drops whatever was waiting on the line, and reads
    // what comes after that once its start-up is over.
    void iniciarHost() {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // The login comes from the settings text only, and messages keep Qt's own format.
        for (const char* v :
             {"PGUSER", "PGPASSWORD", "PGDATABASE", "PGSERVICE", "QT_MESSAGE_PATTERN", "QT_LOGGING_RULES"})
            ambiente.remove(QLatin1String(v));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.insert(QStringLiteral("ClientName"), QStringLiteral("ESTACAOTESTE"));
        ambiente.insert(QStringLiteral("KORVA_PORTAS"), caminho("portas.ini"));
        ambiente.insert(QStringLiteral("TMPDIR"), dir_.path());
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), caminho("config"));
        ambiente.insert(QStringLiteral("KORVA_SOM_OK"), caminho("sem-som.wav"));
        ambiente.insert(QStringLiteral("KORVA_SOM_ERRO"), caminho("sem-som.wav"));
        host_.setProcessEnvironment(ambiente);
        host_.setWorkingDirectory(dir_.path());
        host_.start(QStringLiteral(KORVA_HOST),
                    {"--module", QStringLiteral(KORVA_MODULO), "--settings", caminho("station.settings"),
                     "--non-modal", "--respostas", caminho("respostas")});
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
            QThread::msleep(100);  // past the trial open
            return seguraPty();
        })) << "a estação não abriu o leitor; saída do host:\n"
            << stderrHost().toStdString();
    }

    // What the host wrote on stderr so far.
    QString stderrHost() {
        stderrHost_ += host_.readAllStandardError();
        return QString::fromUtf8(stderrHost_);
    }
    // The messages the station showed, as logged (whitespace simplified).
    QStringList mensagens() { return mensagensDoHost(stderrHost()); }

    // One line on the reader.
    void ler(const QByteArray& linha) {
        linha_.write(linha);
        ASSERT_TRUE(linha_.waitForBytesWritten(5000));
    }

    // Reads a half and waits until its last label is out on printer 2 (the recording is
    // committed and sent before the labels print, printer 1 before printer 2), failing at once
    // when the station shows a message instead; keeps what each printer received.
    void lerMetade(const Metade& m) {
        const qsizetype vistas = mensagens().size();
        ASSERT_NO_FATAL_FAILURE(ler(m.linha()));
        const QByteArray codigo = (m.cracha() + hoje_ + QLatin1Char(m.banda)).toLatin1();
        const bool impressa = esperar([&] {
            const QByteArray lpt2 = lerArquivo(caminho("lpt2"));
            return (lpt2.contains(codigo) && lpt2.endsWith("^XZ\r\n")) || mensagens().size() > vistas ||
                   host_.state() == QProcess::NotRunning;
        });
        ASSERT_TRUE(impressa && mensagens().size() == vistas && host_.state() == QProcess::Running)
            << codigo.toStdString() << " não foi gravado e impresso; saída do host:\n"
            << stderrHost().toStdString();
        impressoes_[{m.sequencia, m.banda}] = {lerArquivo(caminho("lpt1")), lerArquivo(caminho("lpt2"))};
    }

    // A record column of today's sequence (company 1).
    QVariant registro(int sequencia, const char* expressao) {
        const data::ResultSet r =
            connection_.execute(QStringLiteral("SELECT %1 FROM korva_pec.registro_abate r "
                                               " WHERE r.codigo_empresa = 1 AND r.data_abate = current_date "
                                               "   AND r.sequencia_abate = :SEQUENCIA")
                                    .arg(QLatin1String(expressao)),
                                {{QStringLiteral("SEQUENCIA"), sequencia}});
        return r.rows.empty() ? QVariant() : r.rows[0][0];
    }

    void conferirRegistros(const QList<Metade>& metades);
    void conferirAuditoria(const QStringList& esperadas);
    void conferirEtiquetas(const Metade& m);
    void conferirRastreabilidade();

    QTemporaryDir dir_;
    QProcess ecotrace_, linha_, host_;
    int portaEcotrace_ = 0;
    QString pty_;
    QString login_;
    QString inicio_;  // the server's clock before the station started
    QString hoje_;    // DDMMYYYY
    qint64 auditoriaAntes_ = 0;
    int pesagem_ = 0;
    QByteArray stderrHost_;
    std::map<std::pair<int, char>, Impressao> impressoes_;
    QByteArray respostas_;  // korva-host --respostas: "PATTERN => BUTTON" lines
};

// Each half read is classified by this login, now, at the address on screen; nothing else is.
void EstacaoPontaAPonta::conferirRegistros(const QList<Metade>& metades) {
    for (const Metade& m : metades) {
        SCOPED_TRACE(QStringLiteral("%1 banda %2").arg(m.sequencia).arg(QLatin1Char(m.banda)).toStdString());
        const bool a = m.banda == 'A';
        const data::ResultSet r = connection_.execute(
            QStringLiteral(
                "SELECT %1, %2, %3 >= CAST(:INICIO AS timestamp) - interval '1 second', %4, "
                "       ultimo_ponto_atualizado, imprimiu "
                "  FROM korva_pec.registro_abate "
                " WHERE codigo_empresa = 1 AND data_abate = current_date AND sequencia_abate = :SEQ")
                .arg(a ? QLatin1String("classificado") : QLatin1String("classificado_banda_b"),
                     a ? QLatin1String("usuario_classificacao") : QLatin1String("usuario_class_banda_b"),
                     a ? QLatin1String("data_classificacao") : QLatin1String("data_class_banda_b"),
                     a ? QLatin1String("id_endereco_almoxarifado")
                       : QLatin1String("id_endereco_almoxarifado_b")),
            {{QStringLiteral("INICIO"), inicio_}, {QStringLiteral("SEQ"), m.sequencia}});
        ASSERT_EQ(r.rows.size(), 1u);
        const auto& l = r.rows[0];
        EXPECT_EQ(l[0].toInt(), 1);
        EXPECT_EQ(l[1].toString(), login_);
        EXPECT_TRUE(l[2].toBool()) << "gravada antes de a estação abrir";
        EXPECT_FALSE(l[3].isNull()) << "sem endereço";
        EXPECT_EQ(l[4].toString(), QStringLiteral("FIN"));
        EXPECT_EQ(l[5].toInt(), 1) << "impressão não registrada";
    }
    // Everything went to the one address on screen: no address list was touched.
    EXPECT_EQ(
        scalar("SELECT count(DISTINCT e) FROM korva_pec.registro_abate r, "
               "LATERAL (VALUES (CASE WHEN r.sequencia_abate > 11 THEN r.id_endereco_almoxarifado END), "
               "(r.id_endereco_almoxarifado_b)) v(e) "
               "WHERE r.codigo_empresa = 1 AND r.data_abate = current_date "
               "AND r.sequencia_abate BETWEEN 11 AND 13 AND e IS NOT NULL")
            .toInt(),
        1);
    // Band A of 11 was classified before the station started and stays as it was; band B of 13 was not read.
    EXPECT_EQ(registro(11, "usuario_classificacao").toString(), QStringLiteral("OPERADOR"));
    EXPECT_TRUE(scalar(QStringLiteral(
                           "SELECT data_classificacao < timestamp '%1' FROM korva_pec.registro_abate "
                           "WHERE codigo_empresa = 1 AND data_abate = current_date AND sequencia_abate = 11")
                           .arg(inicio_))
                    .toBool());
    EXPECT_EQ(registro(13, "classificado_banda_b").toInt(), 0);
    // 21 halves were classified before (1-10 both, 11 A): four more, and no other.
    EXPECT_EQ(scalar("SELECT sum(COALESCE(classificado, 0) + COALESCE(classificado_banda_b, 0)) "
                     "FROM korva_pec.registro_abate WHERE codigo_empresa = 1 AND data_abate = current_date")
                  .toInt(),
              25);

    // The weighing went with band B of 11 and took its classification; 12 and 13 wait for the scale.
    EXPECT_EQ(registro(11, "id_carcaca_pesagem").toInt(), pesagem_);
    EXPECT_TRUE(registro(12, "id_carcaca_pesagem").isNull());
    EXPECT_TRUE(registro(13, "id_carcaca_pesagem").isNull());
    const data::ResultSet p = connection_.execute(
        QStringLiteral("SELECT cp.id_especie_gado = r.id_especie, "
                       "       cp.id_endereco_almoxarifado_b = r.id_endereco_almoxarifado_b, "
                       "       cp.id_idade = r.id_idade "
                       "  FROM korva_pec.carcaca_pesagem cp "
                       "  JOIN korva_pec.registro_abate r ON r.id_carcaca_pesagem = cp.id_carcaca_pesagem "
                       " WHERE cp.id_carcaca_pesagem = :ID"),
        {{QStringLiteral("ID"), pesagem_}});
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_TRUE(p.rows[0][0].toBool() && p.rows[0][1].toBool() && p.rows[0][2].toBool());

    // The age band: for 11 and 12 the first control point saw 4 DENTES, their animal documents
    // agree and the screen starts on it (the last classification). That band is recorded, and no
    // age-document finding disqualifies them.
    for (int sequencia : {11, 12}) {
        EXPECT_EQ(
            registro(sequencia, "(SELECT i.descricao FROM korva_pec.idade i WHERE i.id_idade = r.id_idade)")
                .toString(),
            QStringLiteral("4 DENTES"))
            << "sequência " << sequencia;
        EXPECT_EQ(registro(sequencia,
                           "(SELECT count(*) FROM korva_pec.historico_anomalia h "
                           " WHERE h.id_registro_abate = r.id_registro_abate "
                           "   AND h.motivo_desclassificacao = 'I#D.I.A.')")
                      .toInt(),
                  0)
            << "sequência " << sequencia;
    }
}

// One audit row per reading, in the order read, the unknown badge's included.
void EstacaoPontaAPonta::conferirAuditoria(const QStringList& esperadas) {
    const data::ResultSet r =
        connection_.execute(QStringLiteral("SELECT usuario, form, action, observacao FROM korva.log_korva "
                                           " WHERE id_log_korva > :ANTES ORDER BY id_log_korva"),
                            {{QStringLiteral("ANTES"), auditoriaAntes_}});
    QStringList lidas;
    for (const auto& l : r.rows) {
        EXPECT_EQ(l[0].toString(), login_);
        EXPECT_EQ(l[1].toString(), QStringLiteral("F_ClassificacaoFinal"));
        EXPECT_EQ(l[2].toString(), QStringLiteral("UPDATE"));
        lidas << l[3].toString();
    }
    EXPECT_EQ(lidas, esperadas);
}

// Printer 1 has the hind quarter and the needle point of the half, printer 2 its fore quarter,
// each a label of the demo's field-list layout in the code page (Windows-1252), CR LF lines,
// showing the half's lot, sequence, badge, band, species, age band, address, weight and code.
void EstacaoPontaAPonta::conferirEtiquetas(const Metade& m) {
    SCOPED_TRACE(
        QStringLiteral("etiquetas de %1 banda %2").arg(m.sequencia).arg(QLatin1Char(m.banda)).toStdString());
    const Impressao& impressao = impressoes_.at({m.sequencia, m.banda});
    const bool a = m.banda == 'A';
    const QString especie = registro(m.sequencia,
                                     "(SELECT e.descricao FROM korva_pec.especie_gado e "
                                     " WHERE e.id_especie_gado = r.id_especie)")
                                .toString();
    const QString idade =
        registro(m.sequencia, "(SELECT i.descricao FROM korva_pec.idade i WHERE i.id_idade = r.id_idade)")
            .toString();
    const QString endereco =
        registro(m.sequencia, a ? "(SELECT e.descricao FROM korva_mat.endereco_almoxarifado e "
                                  " WHERE e.id_endereco_almoxarifado = r.id_endereco_almoxarifado)"
                                : "(SELECT e.descricao FROM korva_mat.endereco_almoxarifado e "
                                  " WHERE e.id_endereco_almoxarifado = r.id_endereco_almoxarifado_b)")
            .toString();
    // Band B of 11 is the weighed half (peso2 150.800); the others have no weight yet.
    const QString peso = m.sequencia == 11 ? QStringLiteral("150,80  ") : QString();
    const QString data = hoje_.left(2) + u'/' + hoje_.mid(2, 2) + u'/' + hoje_.mid(4);
    const QString seq = QString::number(m.sequencia);
    // Every label of the half carries these lines (fields padded to the layout's widths).
    const QStringList comuns = {
        QStringLiteral("^FO40,150^A0N,26,26^FDLOTE 3187      ESCALA 1    SEQ. ABATE %1^FS")
            .arg(seq.leftJustified(6)),
        QStringLiteral("^FO40,185^A0N,26,26^FDABATE %1  CRACHÁ %2  BANDA %3^FS")
            .arg(data, m.cracha(), QString(QLatin1Char(m.banda))),
        QStringLiteral("^FO40,230^A0N,26,26^FDGÊNERO %1  IDADE %2^FS")
            .arg(especie.leftJustified(15, u' ', true), idade.leftJustified(15, u' ', true)),
        QStringLiteral("^FO40,335^A0N,26,26^FDENDEREÇO %1  PESO KG %2^FS")
            .arg(endereco.leftJustified(15), peso),
        QStringLiteral("^FO110,415^BY3^BCN,110,Y,N,N^FD%1%2%3^FS")
            .arg(m.cracha(), hoje_, QString(QLatin1Char(m.banda))),
    };
    const struct {
        const char* nome;
        const QByteArray& bytes;
        QStringList pecas;
    } impressoras[] = {
        {"LPT1", impressao.lpt1, {QStringLiteral("TRASEIRO"), QStringLiteral("PONTA DE AGULHA")}},
        {"LPT2", impressao.lpt2, {QStringLiteral("DIANTEIRO")}}};
    for (const auto& imp : impressoras) {
        SCOPED_TRACE(imp.nome);
        EXPECT_EQ(imp.bytes.count('\n'), imp.bytes.count("\r\n")) << "linha sem CR LF";
        const QList<QByteArray> l = linhas(imp.bytes);
        QStringList pecas;
        const QByteArray produto =
            QStringLiteral("^FO40,105^A0N,28,28^FDCARCAÇA BOVINA RESFRIADA - ").toLatin1();
        for (const QByteArray& linha : l)
            if (linha.startsWith(produto) && linha.endsWith("^FS"))
                pecas << QString::fromLatin1(linha.mid(produto.size()).chopped(3)).trimmed();
        EXPECT_EQ(pecas, imp.pecas);
        EXPECT_EQ(l.count("^XA^CI27^PW800^LL640^LH0,0"), imp.pecas.size());
        EXPECT_EQ(l.count("^XZ"), imp.pecas.size());
        // Windows-1252 is Latin-1 for every character these lines hold.
        for (const QString& esperada : comuns)
            EXPECT_EQ(l.count(esperada.toLatin1()), imp.pecas.size())
                << esperada.toStdString() << "\nrecebido:\n"
                << QString::fromLatin1(imp.bytes).toStdString();
    }
}

// One classification send per side, in the order recorded (band B sends side 1 again, then side
// 2), each with a token of its own, the side's weight and the lot; the plant's log says each
// one went.
void EstacaoPontaAPonta::conferirRastreabilidade() {
    const QJsonArray requisicoes =
        QJsonDocument::fromJson(httpGet(portaEcotrace_, "/_sim/requisicoes")).array();
    ASSERT_FALSE(requisicoes.isEmpty()) << "o simulador não respondeu";
    const QString dataIso = hoje_.mid(4) + u'-' + hoje_.mid(2, 2) + u'-' + hoje_.left(2);
    QStringList envios;
    for (const QJsonValue& v : requisicoes) {
        const QJsonObject r = v.toObject();
        if (r.value(QLatin1String("caminho")).toString() !=
            QLatin1String("/Ecotrace/EnviaClassificacaoAbate"))
            continue;
        const QJsonObject corpo =
            QJsonDocument::fromJson(r.value(QLatin1String("corpo")).toString().toUtf8()).object();
        envios << QStringLiteral("%1/%2/%3")
                      .arg(corpo.value(QLatin1String("in_nr_sequencial")).toInt())
                      .arg(corpo.value(QLatin1String("in_nr_banda")).toInt())
                      .arg(corpo.value(QLatin1String("in_peso")).toString());
        EXPECT_EQ(corpo.value(QLatin1String("in_dt_abate")).toString(), dataIso);
        EXPECT_EQ(corpo.value(QLatin1String("in_nr_lote_abate")).toString(), QStringLiteral("5281-1"));
        EXPECT_TRUE(r.value(QLatin1String("cabecalhos"))
                        .toObject()
                        .value(QLatin1String("x-access-token"))
                        .toString()
                        .startsWith(QLatin1String("eco-")));
    }
    EXPECT_EQ(envios, QStringList({"11/1/151.20", "11/2/150.80", "12/1/0.00", "12/1/0.00", "12/2/0.00",
                                   "13/1/0.00"}));
    const data::ResultSet log = connection_.execute(QStringLiteral(
        "SELECT l.situacao || ' / ' || l.identificador FROM korva_mat.integracao_log l "
        "  JOIN korva_mat.integracao_recurso r ON r.id_integracao_recurso = l.id_integracao_recurso "
        " WHERE r.nome_recurso = 'EnviaClassificacaoAbate' ORDER BY l.id_integracao_log"));
    QStringList linhasLog;
    for (const auto& l : log.rows)
        linhasLog << l[0].toString();
    QStringList esperadas;
    for (const char* lado :
         {"11 - Banda 1", "11 - Banda 2", "12 - Banda 1", "12 - Banda 1", "12 - Banda 2", "13 - Banda 1"})
        esperadas << QStringLiteral("Executada / Lote 5281-1 - Sequêncial ") + QLatin1String(lado);
    EXPECT_EQ(linhasLog, esperadas);
}

TEST_F(EstacaoPontaAPonta, ClassifiesPrintsAndReportsWhatTheReaderSendsUntilXALTS) {
    // The demo expects band B of sequence 11, then band A of 12, 12 B, 13 A (band order checked);
    // "<F4> Impressão Automática" is ticked, so each reading records and prints at once.
    const Metade b11{11, 'B'}, a12{12, 'A'}, b12{12, 'B'}, a13{13, 'A'};
    ASSERT_NO_FATAL_FAILURE(lerMetade(b11));
    ASSERT_NO_FATAL_FAILURE(lerMetade(a12));
    // A badge the plant does not know: the notice, then the line goes on once it has closed (the
    // station keeps the next packet until then).
    ASSERT_NO_FATAL_FAILURE(ler("@0999A\n"));
    ASSERT_TRUE(esperar([&] { return !mensagens().isEmpty() || host_.state() == QProcess::NotRunning; }))
        << stderrHost().toStdString();
    ASSERT_NO_FATAL_FAILURE(lerMetade(b12));
    ASSERT_NO_FATAL_FAILURE(lerMetade(a13));
    // The command code closes the station, and the host exits on its own. The reader's packet
    // keeps only digits, A and B ("A" here): a letter first makes it a command, and the packet as
    // read goes to the command codes.
    ASSERT_NO_FATAL_FAILURE(ler("XALTS\n"));
    ASSERT_TRUE(hostTerminou(host_, [&] { return stderrHost(); }));
    EXPECT_EQ(host_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(saidaDoHost(host_, stderrHost()), 0) << stderrHost().toStdString();
    linha_.closeWriteChannel();
    EXPECT_TRUE(linha_.waitForFinished(5000));
    EXPECT_EQ(linha_.exitCode(), 0);

    // The operator saw the unknown badge's notice and nothing else.
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Crachá inexistente ou Já foi Lido !")})
        << stderrHost().toStdString();
    // The station closed its reader as it closes: the port's settings are kept for the next start.
    EXPECT_TRUE(lerArquivo(dir_.filePath(QStringLiteral("QUINTARA/PORT.INI"))).contains("Porta=COM1"));

    conferirRegistros({b11, a12, b12, a13});
    auto codigo = [&](const QString& cracha, char banda) { return cracha + hoje_ + QLatin1Char(banda); };
    conferirAuditoria({
        QStringLiteral("ID_LOTE_ABATE:1; ID_REGISTRO_ABATE:11; Codigo de Barras:") + codigo("0111", 'B'),
        QStringLiteral("ID_LOTE_ABATE:1; ID_REGISTRO_ABATE:12; Codigo de Barras:") + codigo("0112", 'A'),
        QStringLiteral("ID_LOTE_ABATE:; ID_REGISTRO_ABATE:; Codigo de Barras:") + codigo("0999", 'A'),
        QStringLiteral("ID_LOTE_ABATE:1; ID_REGISTRO_ABATE:12; Codigo de Barras:") + codigo("0112", 'B'),
        QStringLiteral("ID_LOTE_ABATE:1; ID_REGISTRO_ABATE:13; Codigo de Barras:") + codigo("0113", 'A'),
    });
    for (const Metade& m : {b11, a12, b12, a13})
        conferirEtiquetas(m);
    conferirRastreabilidade();
}

// The boxes that wait for an operator are answered as the host's answers file says: the reversal's
// question, read through the reader's command code, answered "OK" undoes a classification,
// "Cancelar" leaves all; either way the host closes on the XALTS read next.
struct RespostaEstorno {
    const char* nome;
    const char* botao;
    int estornadas;  // halves undone
};

void PrintTo(const RespostaEstorno& r, std::ostream* os) {
    *os << r.nome;
}

class RespostasDoOperador : public EstacaoPontaAPonta, public ::testing::WithParamInterface<RespostaEstorno> {
  protected:
    void SetUp() override {
        respostas_ = QByteArrayLiteral("# o operador\nConfirma o Estorno => ") + GetParam().botao + '\n';
        EstacaoPontaAPonta::SetUp();
    }
};

TEST_P(RespostasDoOperador, TheReversalsQuestionIsAnsweredAsTheFileSays) {
    const QString pergunta = QStringLiteral("Confirma o Estorno da Última Classificação realizada ?");
    auto classificadas = [&] {
        return scalar(
                   "SELECT sum(COALESCE(classificado, 0) + COALESCE(classificado_banda_b, 0)) "
                   "FROM korva_pec.registro_abate WHERE codigo_empresa = 1 AND data_abate = current_date")
            .toInt();
    };
    ASSERT_NO_FATAL_FAILURE(lerMetade(Metade{11, 'B'}));
    ASSERT_EQ(registro(11, "classificado_banda_b").toInt(), 1);
    const int antes = classificadas();
    ASSERT_NO_FATAL_FAILURE(ler("XALTE\n"));
    const QString resposta = QStringLiteral("korva-host: resposta %1: ").arg(QLatin1String(GetParam().botao));
    ASSERT_TRUE(esperar([&] {
        return stderrHost().contains(resposta) || host_.state() == QProcess::NotRunning;
    })) << stderrHost().toStdString();
    EXPECT_TRUE(stderrHost().contains(pergunta)) << stderrHost().toStdString();
    // The line goes on after the answer: the command code that closes.
    ASSERT_NO_FATAL_FAILURE(ler("XALTS\n"));
    ASSERT_TRUE(hostTerminou(host_, [&] { return stderrHost(); }));
    EXPECT_EQ(saidaDoHost(host_, stderrHost()), 0) << stderrHost().toStdString();
    EXPECT_EQ(mensagens(), QStringList{pergunta});
    // "OK" undoes the last classification the station offers, "Cancelar" nothing.
    EXPECT_EQ(classificadas(), antes - GetParam().estornadas);
}

INSTANTIATE_TEST_SUITE_P(Respostas, RespostasDoOperador,
                         ::testing::Values(RespostaEstorno{"Ok", "OK", 1},
                                           RespostaEstorno{"Cancel", "Cancelar", 0}),
                         [](const ::testing::TestParamInfo<RespostaEstorno>& p) {
                             return std::string(p.param.nome);
                         });

// The chamber's destination check, answered from the file: the halves of 7 lie, bound for the
// Hilton quota, at the address the station offers first, and band A of 12 (the general list)
// arrives. The operator goes on, and in the reason dialog ticks a second reason besides the one
// the dialog ticks itself (the plant has two that take a carcass down to China here), and
// confirms: every half there and the new one are disqualified for both.
class MotivoDoOperador : public EstacaoPontaAPonta {
  protected:
    void SetUp() override {
        respostas_ = QByteArrayLiteral(
            "# o operador\n"
            "Todos os produtos endereçados nesta câmara serão desclassificados => OK\n"
            "^Motivo de Desclassificação => [ESTUDO] Ok\n");
        EstacaoPontaAPonta::SetUp();
    }
    void prepararPlanta() override {
        // Any half may be read next; the chamber's destination is checked.
        exec("UPDATE korva_pec.parametros SET valida_classif_final_banda = 0, valida_destino_camara = 1");
        // A second reason offered beside ACABAM: it disqualifies from the Hilton quota, the
        // European Union and China, not from the general list.
        exec(
            "INSERT INTO korva_pec.motivo_desclassificacao (sigla, descricao, ativo, visib_enderecamento) "
            "VALUES ('ESTUDO', 'CARCAÇA SEPARADA PARA ESTUDO', 1, 1)");
        exec(
            "INSERT INTO korva_pec.destino_abate_motivo (id_destino_abate, motivo_desclassificacao, "
            "desclassifica) VALUES (1, 'ESTUDO', 1), (2, 'ESTUDO', 1), (3, 'ESTUDO', 1)");
        // The address the station offers first: the lowest storage sequence, then the lowest id.
        endereco_ = scalar(
                        "SELECT e.id_endereco_almoxarifado FROM korva_mat.endereco_almoxarifado e "
                        "JOIN korva_mat.camara c ON c.id_camara = e.id_camara "
                        "WHERE e.ativo = 1 AND c.ativo = 1 "
                        "ORDER BY c.sequencia_armazenagem, e.id_endereco_almoxarifado LIMIT 1")
                        .toInt();
        ASSERT_GT(endereco_, 0);
        anomaliasAntes_ =
            scalar("SELECT COALESCE(max(id_historico_anomalia), 0) FROM korva_pec.historico_anomalia")
                .toLongLong();
        exec(QStringLiteral("UPDATE korva_pec.registro_abate SET id_endereco_almoxarifado = %1, "
                            "id_endereco_almoxarifado_b = %1, procedencia_classfinal = 1, "
                            "procedencia_classfinal_b = 1 "
                            "WHERE data_abate = current_date AND sequencia_abate = 7")
                 .arg(endereco_));
        // 12 without its animal document: no age finding changes its destination meanwhile.
        exec(
            "UPDATE korva_pec.registro_abate SET id_dia = NULL "
            "WHERE data_abate = current_date AND sequencia_abate = 12");
    }
    // The halves that got new anomaly rows of a reason, as "7A,7B,12A".
    QString metadesCom(const char* motivo) {
        return scalar(QStringLiteral("SELECT string_agg(r.sequencia_abate || h.banda, ',' "
                                     "ORDER BY r.sequencia_abate, h.banda) "
                                     "FROM korva_pec.historico_anomalia h JOIN korva_pec.registro_abate r "
                                     "USING (id_registro_abate) WHERE h.id_historico_anomalia > %1 "
                                     "AND h.ponto_controle = 'FIN' AND h.motivo_desclassificacao = '%2'")
                          .arg(anomaliasAntes_)
                          .arg(QLatin1String(motivo)))
            .toString();
    }
    int endereco_ = 0;
    qint64 anomaliasAntes_ = 0;
};

TEST_F(MotivoDoOperador, TheReasonDialogIsTickedAndConfirmedAsTheFileSays) {
    ASSERT_NO_FATAL_FAILURE(ler("@0112A\n"));
    ASSERT_TRUE(esperar([&] {
        return registro(12, "classificado").toInt() == 1 || host_.state() == QProcess::NotRunning;
    })) << stderrHost().toStdString();
    EXPECT_TRUE(stderrHost().contains(QStringLiteral("korva-host: resposta [ESTUDO] Ok: ")))
        << stderrHost().toStdString();
    EXPECT_EQ(registro(12, "id_endereco_almoxarifado").toInt(), endereco_);
    ASSERT_NO_FATAL_FAILURE(ler("XALTS\n"));
    ASSERT_TRUE(hostTerminou(host_, [&] { return stderrHost(); }));
    EXPECT_EQ(saidaDoHost(host_, stderrHost()), 0) << stderrHost().toStdString();
    // Both reasons, the one the dialog ticks first and the one the operator ticked, for every
    // half at the address: 7's two, 12's band A, and whatever else lies there today.
    const QString estudo = metadesCom("ESTUDO");
    EXPECT_EQ(estudo, metadesCom("ACABAM"));
    for (const char* metade : {"7A", "7B", "12A"})
        EXPECT_TRUE(estudo.split(QLatin1Char(',')).contains(QLatin1String(metade))) << estudo.toStdString();
}

}  // namespace
}  // namespace korva::e2e
