// Printers that take no bytes: FIFOs and a pty as the devices, the station's time limit set small
// in its korva.conf. Each writer gets the printer's own error, naming the port, instead of holding
// the station; once the printer takes bytes again the same port prints.
#include "labels/CanalPorta.h"
#include "labels/EnviarParaPorta.h"
#include "labels/ErroEtiqueta.h"
#include "labels/MapaPortas.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <thread>
#include <tuple>

#include <gtest/gtest.h>

namespace korva::labels {
namespace {

const QString kSemResposta = QStringLiteral(
    "A impressora LPT1 não responde (tempo limite de 0,3 s esgotado). Verifique papel, cabo e se está "
    "ligada.");

// The station's korva.conf (KORVA_CONF) with the printers' time limit given, while it lives.
class LimiteDaEstacao {
  public:
    LimiteDaEstacao(const QTemporaryDir& dir, const QByteArray& ms) {
        if (qEnvironmentVariableIsSet("KORVA_CONF"))
            antes_ = qgetenv("KORVA_CONF");
        const QString conf = dir.filePath(QStringLiteral("korva.conf"));
        QFile f(conf);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[impressoras]\ntempo_limite_ms = " + ms + "\n");
        f.close();
        qputenv("KORVA_CONF", QFile::encodeName(conf));
    }
    ~LimiteDaEstacao() {
        if (antes_)
            qputenv("KORVA_CONF", *antes_);
        else
            qunsetenv("KORVA_CONF");
    }
    LimiteDaEstacao(const LimiteDaEstacao&) = delete;
    LimiteDaEstacao& operator=(const LimiteDaEstacao&) = delete;

  private:
    std::optional<QByteArray> antes_;
};

// The printer's side of the device: reads nothing, reads up to some bytes and stops, or reads
// everything until it is told to stop (then takes what is left).
class Leitor {
  public:
    Leitor(int fd, qsizetype limite) : fd_(fd), limite_(limite) {
        thread_ = std::thread([this] { ler(); });
    }
    ~Leitor() { parar(); }
    Leitor(const Leitor&) = delete;
    Leitor& operator=(const Leitor&) = delete;

    QByteArray parar() {
        parar_ = true;
        if (thread_.joinable())
            thread_.join();
        return recebido_;
    }

  private:
    void ler() {
        char bloco[4096];
        for (;;) {
            const qsizetype cabe = std::min<qsizetype>(sizeof bloco, limite_ - recebido_.size());
            const ssize_t n = cabe > 0 ? ::read(fd_, bloco, size_t(cabe)) : 0;
            if (n > 0) {
                recebido_.append(bloco, n);
                continue;
            }
            if (parar_)
                return;
            ::usleep(2000);
        }
    }

    int fd_;
    qsizetype limite_;
    std::atomic<bool> parar_ = false;
    QByteArray recebido_;
    std::thread thread_;
};

constexpr qsizetype kTudo = std::numeric_limits<qsizetype>::max();

enum class Dispositivo { Fifo, Pty };

struct CasoSemResposta {
    const char* nome;
    Dispositivo dispositivo;
    std::optional<qsizetype> leAte;  // none: no reader at all (a FIFO only)
    qsizetype tamanho;               // of the label that meets the silent printer
};

void PrintTo(const CasoSemResposta& c, std::ostream* os) {
    *os << c.nome;
}

// The two writers that reach device ports: field-list lines in the code page, and template labels.
enum class Escritor { Linhas, Modelo };

class PortaSemRespostaTest : public ::testing::TestWithParam<std::tuple<CasoSemResposta, Escritor>> {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    void TearDown() override {
        for (int fd : {leitura_, master_, slave_})
            if (fd >= 0)
                ::close(fd);
    }

    // The device of LPT1, with the printer's end of it (leitura_) when there is one.
    void criar(Dispositivo tipo, bool comLeitor) {
        if (tipo == Dispositivo::Fifo) {
            caminho_ = dir_.filePath(QStringLiteral("lp0"));
            ASSERT_EQ(::mkfifo(QFile::encodeName(caminho_).constData(), 0600), 0);
            if (comLeitor)
                abrirLeitura();
            return;
        }
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(::grantpt(master_), 0);
        ASSERT_EQ(::unlockpt(master_), 0);
        caminho_ = QString::fromLocal8Bit(::ptsname(master_));
        // Held open, raw, so no byte is changed and no label's close hangs the line up.
        slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave_, 0);
        termios t{};
        ::tcgetattr(slave_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave_, TCSANOW, &t);
        leitura_ = master_;
        master_ = -1;
    }
    void abrirLeitura() {
        leitura_ = ::open(QFile::encodeName(caminho_).constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(leitura_, 0);
    }

    MapaPortas mapa() {
        QFile ini(dir_.filePath(QStringLiteral("portas.ini")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("LPT1=" + QFile::encodeName(caminho_) + "\n");
        ini.close();
        return MapaPortas::doArquivo(ini.fileName());
    }

    static void imprimir(Escritor escritor, const QString& texto, const MapaPortas& mapa) {
        if (escritor == Escritor::Modelo) {
            enviarParaPorta(texto, QStringLiteral("LPT1"), mapa);
            return;
        }
        CanalPorta canal;
        canal.abrir(QStringLiteral("LPT1"), Codificacao::CodePage, mapa);
        canal.escreverLinha(texto);
        canal.fechar();
    }

    QTemporaryDir dir_;
    LimiteDaEstacao limite_{dir_, "300"};
    QString caminho_;
    int leitura_ = -1;
    int master_ = -1;
    int slave_ = -1;
};

TEST_P(PortaSemRespostaTest, TheJobIsCutWithThePrintersErrorAndPrintsOnceItIsBack) {
    const auto& [caso, escritor] = GetParam();
    criar(caso.dispositivo, caso.leAte.has_value());
    const MapaPortas portas = mapa();
    const QString grande = QStringLiteral("^XA") + QString(caso.tamanho, u'X') + QStringLiteral("^XZ");
    {
        std::optional<Leitor> impressora;
        if (caso.leAte)
            impressora.emplace(leitura_, *caso.leAte);
        try {
            imprimir(escritor, grande, portas);
            FAIL() << "printed";
        } catch (const ImpressoraSemResposta& e) {
            EXPECT_EQ(e.message(), kSemResposta);
            EXPECT_EQ(e.porta(), QStringLiteral("LPT1"));
        }
        if (impressora) {
            EXPECT_LT(impressora->parar().size(), grande.size());
        }
    }

    // The printer is back: it takes everything, what was left of the cut label first.
    if (leitura_ < 0)
        abrirLeitura();
    Leitor impressora(leitura_, kTudo);
    const QString etiqueta = QStringLiteral("^XA^FDCARCACA 0111^FS^XZ");
    imprimir(escritor, etiqueta, portas);
    const QByteArray recebido = impressora.parar();
    EXPECT_TRUE(recebido.endsWith(etiqueta.toLatin1() + "\r\n")) << recebido.right(80).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PortaSemRespostaTest,
    ::testing::Combine(
        ::testing::Values(
            // open() itself would wait for a reader forever
            CasoSemResposta{"fifo_without_reader", Dispositivo::Fifo, std::nullopt, 10},
            // the pipe's buffer fills in the middle of the label
            CasoSemResposta{"fifo_reader_never_reads", Dispositivo::Fifo, 0, 200 * 1024},
            CasoSemResposta{"fifo_reader_takes_some_then_stops", Dispositivo::Fifo, 70 * 1024, 300 * 1024},
            // a serial printer holding its flow control: the line's buffer fills
            CasoSemResposta{"serial_line_not_taking", Dispositivo::Pty, 0, 200 * 1024},
            CasoSemResposta{"serial_line_takes_some_then_stops", Dispositivo::Pty, 20 * 1024, 200 * 1024}),
        ::testing::Values(Escritor::Linhas, Escritor::Modelo)),
    [](const auto& p) {
        return std::string(std::get<0>(p.param).nome) +
               (std::get<1>(p.param) == Escritor::Linhas ? "_lines" : "_template");
    });

// A regular file always takes its bytes: a label far above any device's buffer goes through.
TEST(PortaSemResposta, AFileIsNeverCut) {
    QTemporaryDir dir;
    LimiteDaEstacao limite(dir, "1");
    const QString arquivo = dir.filePath(QStringLiteral("lpt1.prn"));
    const QByteArray etiqueta = QByteArray(4 * 1024 * 1024, 'X');
    CanalPorta canal;
    canal.abrir(arquivo, Codificacao::CodePage, MapaPortas());
    canal.escreverBytes(etiqueta);
    canal.fechar();
    QFile impresso(arquivo);
    ASSERT_TRUE(impresso.open(QIODevice::ReadOnly));
    EXPECT_EQ(impresso.readAll(), etiqueta);
}

}  // namespace
}  // namespace korva::labels
