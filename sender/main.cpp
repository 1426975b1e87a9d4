// korva-rastreio: the traceability queue's sender on its own, for plants that want the reports to
// go on while no station is open. It does what a station's sender does (traceability/
// TrabalhadorFila.h): takes the owed sends oldest first, FOR UPDATE SKIP LOCKED, so it runs beside
// any number of stations and of its own kind without a send going twice at the same moment.
//
//   korva-rastreio [--banco NOME] [--papel-arquivo ARQUIVO] [--empresa N] [--uma-vez]
//
// --banco is a pg_service.conf service or a libpq connection string (empty: libpq's PG*
// variables); the login's password comes from .pgpass (PGPASSFILE) or the service, never from
// the command line. The role password of KORVA_USER, which the queue's statements need, is read
// from the file given, else from $CREDENTIALS_DIRECTORY/papel (systemd's LoadCredential=); it is
// never logged. [rastreabilidade] of korva.conf gives the limits and pauses (AjustesFila.h).
//
// It runs until SIGTERM or SIGINT (exit 0); with --uma-vez it sends what is due once and exits 0
// when nothing due failed, 2 otherwise. What it does goes to standard error, a line per change.

#include "ambiente/PastaExecucao.h"
#include "data/Connection.h"
#include "session/ConfiguracaoLocal.h"
#include "session/GlobalLibrary.h"
#include "traceability/AjustesFila.h"
#include "traceability/FilaIntegracao.h"
#include "traceability/RemetenteFila.h"
#include "traceability/TrabalhadorFila.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <mutex>

namespace {

using namespace korva;

constexpr int kFalhou = 2;
constexpr int kUsoErrado = 64;

void dizer(const QString& texto) {
    static std::mutex saida;
    const std::lock_guard<std::mutex> trava(saida);
    std::fprintf(stderr, "korva-rastreio: %s\n", texto.toLocal8Bit().constData());
    std::fflush(stderr);
}

QString senhaDoPapel(const QString& arquivo) {
    QString caminho = arquivo;
    if (caminho.isEmpty()) {
        const QByteArray credenciais = qgetenv("CREDENTIALS_DIRECTORY");
        if (credenciais.isEmpty())
            return {};
        caminho = QFile::decodeName(credenciais) + QStringLiteral("/papel");
    }
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        if (!arquivo.isEmpty())
            throw std::runtime_error(("não foi possível ler " + caminho.toStdString()));
        return {};
    }
    return QString::fromUtf8(f.readLine()).trimmed();
}

struct Opcoes {
    QString banco;
    QString senhaPapel;
    std::optional<double> empresa;
    bool umaVez = false;
};

traceability::TrabalhadorFila::AbreConexao abridor(const Opcoes& o) {
    return [o] {
        auto conexao = std::make_unique<data::Connection>();
        data::ConnectionSettings s;
        s.server = o.banco;
        s.applicationName = QStringLiteral("korva_rastreio");
        conexao->setSettings(s);
        conexao->setAfterConnect(
            [o](data::Connection& c) { session::prepararSessao(c, o.senhaPapel, o.empresa); });
        conexao->open();
        return conexao;
    };
}

int umaVez(const Opcoes& o, const traceability::ConfiguracaoFila& configuracao) {
    std::unique_ptr<data::Connection> conexao = abridor(o)();
    traceability::RemetenteFila remetente(*conexao, configuracao.remetente);
    const traceability::RemetenteFila::Passo passo = remetente.enviarVencidos();
    const traceability::SituacaoFila s = traceability::situacaoFila(*conexao, configuracao.atrasoMs);
    dizer(QStringLiteral("entregues %1, falhas %2, pendentes %3%4")
              .arg(passo.entregues)
              .arg(passo.falhas)
              .arg(s.pendentes)
              .arg(s.ultimoErro.isEmpty() ? QString()
                                          : QStringLiteral(" (último erro: %1)").arg(s.ultimoErro)));
    return passo.falhas == 0 ? 0 : kFalhou;
}

int continuo(const Opcoes& o, const traceability::ConfiguracaoFila& configuracao) {
    // The signals wait for sigwait below: blocked here, before the sender's thread inherits the mask.
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGINT);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

    // A line when what is owed or the last failure changes.
    auto ultimo = std::make_shared<std::pair<int, QString>>(-1, QString());
    traceability::TrabalhadorFila trabalhador(
        abridor(o), configuracao,
        [ultimo](const traceability::SituacaoFila& s) {
            if (ultimo->first == s.pendentes && ultimo->second == s.ultimoErro)
                return;
            *ultimo = {s.pendentes, s.ultimoErro};
            dizer(QStringLiteral("pendentes %1%2")
                      .arg(s.pendentes)
                      .arg(s.ultimoErro.isEmpty() || s.pendentes == 0
                               ? QString()
                               : QStringLiteral(" (último erro: %1)").arg(s.ultimoErro)));
        },
        [ultimo](const QString& erro) {
            // Said once until a pass works again.
            if (ultimo->second == erro)
                return;
            *ultimo = {-1, erro};
            dizer(QStringLiteral("sem acesso à fila: %1").arg(erro));
        });
    dizer(QStringLiteral("enviando"));
    int sinal = 0;
    sigwait(&sinais, &sinal);
    dizer(QStringLiteral("parando (sinal %1)").arg(sinal));
    trabalhador.parar();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    korva::ambiente::prepararPastaExecucao();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korva-rastreio"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Envia ao serviço de rastreabilidade o que as estações de classificação deixaram na fila "
        "(korva_mat.integracao_fila), a mais antiga primeiro, tentando de novo depois de cada falha."));
    parser.addHelpOption();
    const QCommandLineOption banco(
        QStringLiteral("banco"), QStringLiteral("Serviço do pg_service.conf ou cadeia de conexão da libpq."),
        QStringLiteral("NOME"));
    const QCommandLineOption papel(
        QStringLiteral("papel-arquivo"),
        QStringLiteral("Arquivo com a senha do papel KORVA_USER (padrão: $CREDENTIALS_DIRECTORY/papel)."),
        QStringLiteral("ARQUIVO"));
    const QCommandLineOption empresa(QStringLiteral("empresa"), QStringLiteral("Empresa da sessão."),
                                     QStringLiteral("N"));
    const QCommandLineOption umaVezOpcao(QStringLiteral("uma-vez"),
                                         QStringLiteral("Envia o que está vencido agora e termina."));
    parser.addOptions({banco, papel, empresa, umaVezOpcao});
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) {
        dizer(QStringLiteral("argumento inesperado: %1").arg(parser.positionalArguments().first()));
        return kUsoErrado;
    }

    Opcoes o;
    o.banco = parser.value(banco);
    o.umaVez = parser.isSet(umaVezOpcao);
    if (parser.isSet(empresa)) {
        bool ok = false;
        o.empresa = parser.value(empresa).toDouble(&ok);
        if (!ok) {
            dizer(QStringLiteral("--empresa precisa de um número"));
            return kUsoErrado;
        }
    }
    try {
        o.senhaPapel = senhaDoPapel(parser.value(papel));
        const traceability::ConfiguracaoFila configuracao =
            traceability::configuracaoFilaDe(session::ConfiguracaoLocal::daEstacao());
        return o.umaVez ? umaVez(o, configuracao) : continuo(o, configuracao);
    } catch (const std::exception& e) {
        dizer(QString::fromUtf8(e.what()));
        return kFalhou;
    }
}
