// The badge reader's port on socat pty pairs: opening with the workstation's settings, packets
// framed by start string and CR, closing with the settings file, reopening from it.
#include "support/ModalDriver.h"
#include "support/TestDatabase.h"

#include "labels/AvisoLeitor.h"
#include "labels/LeitorPacotes.h"
#include "labels/ParametrizacaoPeriferico.h"
#include "labels/PastaTemporaria.h"
#include "labels/PortaLeitor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace korva::labels {
namespace {

// Runs the event loop while it waits, since the port's incoming data and the packet signals arrive
// through it and a plain sleep would never see them. The condition is tested before the deadline,
// so one met in the last round still counts.
bool esperar(const std::function<bool()>& condicao, int ms = 5000) {
    const QDeadlineTimer prazo(ms);
    while (!condicao()) {
        if (prazo.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// A socat pty pair: the reader's side ("COM7" in the station's port map) and the line's side.
class PortaLeitorTest : public ::testing::Test {
  protected:
    // Points TMPDIR and KORVA_PORTAS into the test's own folder, so the settings file and port map
    // of the machine are not touched. The map is closed before its path is published, which puts
    // its one line on disk before anything can read it.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        tmpAntes_ = qgetenv("TMPDIR");
        portasAntes_ = qgetenv("KORVA_PORTAS");
        qputenv("TMPDIR", QFile::encodeName(dir_.filePath("tmp")));
        const QString ini = dir_.filePath("portas.ini");
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("COM7=" + QFile::encodeName(dir_.filePath("leitor")) + "\n");
        f.close();
        qputenv("KORVA_PORTAS", QFile::encodeName(ini));

        // Raw mode without echo passes control bytes such as \x02 and \r unchanged and sends
        // nothing back to the writer.
        socat_.start("socat", {"pty,raw,echo=0,link=" + dir_.filePath("leitor"),
                               "pty,raw,echo=0,link=" + dir_.filePath("linha")});
        ASSERT_TRUE(socat_.waitForStarted(5000))
            << "socat não iniciou: " << socat_.errorString().toStdString();
        // A started process has not necessarily made its ptys yet, and opening the port before
        // both links exist would fail.
        ASSERT_TRUE(esperar([&] {
            return QFile::exists(dir_.filePath("leitor")) && QFile::exists(dir_.filePath("linha"));
        })) << "socat não criou o par de ptys";
    }
    // The port is closed before socat goes away, so it never sees its other end vanish while open.
    void TearDown() override {
        porta_.close();
        socat_.terminate();
        socat_.waitForFinished(5000);
        qputenv("TMPDIR", tmpAntes_);
        qputenv("KORVA_PORTAS", portasAntes_);
    }

    // Unbuffered, so the bytes leave with the write. A failed open ends only this helper; the
    // calling test goes on and then fails waiting for its packet.
    void enviarDaLinha(const QByteArray& bytes) {
        QFile linha(dir_.filePath("linha"));
        ASSERT_TRUE(linha.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        linha.write(bytes);
    }

    // Each line setting differs from a new port's own 9600 8N1 without flow control, so a setting
    // that was not applied shows up in the checks.
    TParametrizacaoPeriferico parametrizado() {
        TParametrizacaoPeriferico p;
        p.Parametrizado = true;
        p.PortaComunicacaoLeitor = "COM7";
        p.TipoLeitor = "S";
        p.StringInicioLeitor = "\x02";
        p.StringFimLeitor = "\r";
        p.BitsSegundosLeitor = 19200;
        p.BitsDadosLeitor = 7;
        p.BitsParadaLeitor = 0;
        p.ParidadeLeitor = TParidadePeriferico::ppPar;
        p.ControleFluxoLeitor = TControleFluxo::cfSoftware;
        return p;
    }

    // Declared first and so destroyed last, after the process and the port that use files inside
    // it.
    QTemporaryDir dir_;
    QByteArray tmpAntes_;
    QByteArray portasAntes_;
    QProcess socat_;
    PortaSerial porta_;
    LeitorPacotes leitor_;
    QStringList avisos_;
    // Collects the warnings in avisos_ in place of a message box, which would hold up the test.
    Advertencia advertir_ = [this](const QString& t) { avisos_ << t; };
};

TEST_F(PortaLeitorTest, OpensWithTheParametrizationAndFramesPackets) {
    QStringList pacotes;
    QObject::connect(&leitor_, &LeitorPacotes::pacoteRecebido, [&](const QString& p) { pacotes << p; });
    ASSERT_TRUE(abrirPortaLeitor(&porta_, &leitor_, parametrizado(), advertir_));
    EXPECT_TRUE(avisos_.isEmpty());
    EXPECT_TRUE(porta_.isOpen());
    EXPECT_EQ(porta_.porta(), "COM7");
    EXPECT_EQ(porta_.baudRate(), 19200);
    EXPECT_EQ(porta_.dataBits(), QSerialPort::Data7);
    EXPECT_EQ(porta_.stopBits(), QSerialPort::TwoStop);  // 0 is two stop bits
    EXPECT_EQ(porta_.parity(), QSerialPort::EvenParity);
    EXPECT_EQ(porta_.flowControl(), QSerialPort::SoftwareControl);

    // The noise before the first \x02 is dropped and the first packet is complete. The second
    // stops at 0102 and has to wait in the buffer until the next write brings its remainder and
    // the CR, so the two writes yield two packets and not three.
    enviarDaLinha(
        "ruido\x02"
        "0101141220261A\r\x02"
        "0102");
    ASSERT_TRUE(esperar([&] { return pacotes.size() == 1; }));
    enviarDaLinha("141220261B\r");
    ASSERT_TRUE(esperar([&] { return pacotes.size() == 2; }));
    EXPECT_EQ(pacotes, QStringList({"0101141220261A", "0102141220261B"}));
}

// Closing writes the port's settings under TMPDIR, creating folders that did not exist before. A
// station that is not parametrized then takes port, rate, bits, parity and flow control from that
// file, while the end string still comes from the parameters. Having no start string, it takes
// everything up to the CR as the packet.
TEST_F(PortaLeitorTest, CloseStoresTheSettingsAndAnUnparametrizedStationReopensFromThem) {
    ASSERT_TRUE(abrirPortaLeitor(&porta_, &leitor_, parametrizado(), advertir_));
    fecharPortaLeitor(porta_);
    EXPECT_FALSE(porta_.isOpen());
    EXPECT_EQ(arquivoConfiguracaoLeitor(), dir_.filePath("tmp/QUINTARA/PORT.INI"));
    ASSERT_TRUE(QFile::exists(arquivoConfiguracaoLeitor()));

    PortaSerial outra;  // a new screen: COM1, 9600 8N1
    EXPECT_EQ(outra.porta(), "COM1");
    EXPECT_EQ(outra.baudRate(), 9600);
    TParametrizacaoPeriferico semLinha;
    semLinha.StringFimLeitor = "\r";  // the station's end string
    QStringList pacotes;
    QObject::connect(&leitor_, &LeitorPacotes::pacoteRecebido, [&](const QString& p) { pacotes << p; });
    // The same packet reader is handed to the new port, so packets sent from here on arrive
    // through outra.
    ASSERT_TRUE(abrirPortaLeitor(&outra, &leitor_, semLinha, advertir_));
    EXPECT_EQ(outra.porta(), "COM7");
    EXPECT_EQ(outra.baudRate(), 19200);
    EXPECT_EQ(outra.dataBits(), QSerialPort::Data7);
    EXPECT_EQ(outra.stopBits(), QSerialPort::TwoStop);
    EXPECT_EQ(outra.parity(), QSerialPort::EvenParity);
    EXPECT_EQ(outra.flowControl(), QSerialPort::SoftwareControl);
    enviarDaLinha("0103141220261A\r");
    ASSERT_TRUE(esperar([&] { return pacotes.size() == 1; }));
    EXPECT_EQ(pacotes.first(), "0103141220261A");
    // TearDown closes porta_ alone, so this second port is closed here.
    outra.close();
}

// 115200 is not among the accepted rates and leaves the port at its own 9600. Nine data bits end
// up as 8. Neither stops the opening, and 1.5 maps to one and a half stop bits.
TEST_F(PortaLeitorTest, UnlistedRateKeepsTheCurrentOneAndOneAndAHalfStopBits) {
    auto p = parametrizado();
    p.BitsSegundosLeitor = 115200;
    p.BitsDadosLeitor = 9;
    p.BitsParadaLeitor = 1.5;
    p.ParidadeLeitor = TParidadePeriferico::ppEspaco;
    p.ControleFluxoLeitor = TControleFluxo::cfNenhum;
    ASSERT_TRUE(abrirPortaLeitor(&porta_, &leitor_, p, advertir_));
    EXPECT_EQ(porta_.baudRate(), 9600);
    EXPECT_EQ(porta_.dataBits(), QSerialPort::Data8);
    EXPECT_EQ(porta_.stopBits(), QSerialPort::OneAndHalfStop);
    EXPECT_EQ(porta_.parity(), QSerialPort::SpaceParity);
}

// COM9 is not in the port map. The second call passes an object that is no serial port along with
// the same missing COM9, and only the device warning comes: the component is checked before the
// port.
TEST_F(PortaLeitorTest, MissingPortOrOtherComponentIsAWarning) {
    auto p = parametrizado();
    p.PortaComunicacaoLeitor = "COM9";
    EXPECT_FALSE(abrirPortaLeitor(&porta_, &leitor_, p, advertir_));
    QObject naoSerial;
    EXPECT_FALSE(abrirPortaLeitor(&naoSerial, &leitor_, p, advertir_));
    EXPECT_EQ(avisos_,
              QStringList(
                  {QString::fromUtf8(
                       "Porta de Comunicação parametrizada \"COM9\" não existe ou está indisponível."),
                   QString::fromUtf8("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!")}));
}

// COM7 counts as available until porta_ opens it, so availability means that the port can be
// opened now, not just that it exists.
TEST_F(PortaLeitorTest, PortHeldOpenIsUnavailable) {
    EXPECT_TRUE(portaDisponivel("COM7"));
    ASSERT_TRUE(abrirPortaLeitor(&porta_, &leitor_, parametrizado(), advertir_));
    EXPECT_FALSE(portaDisponivel("COM7"));
    EXPECT_FALSE(portaDisponivel("COM9"));
}

TEST_F(PortaLeitorTest, WarningBoxOnScreen) {
    auto p = parametrizado();
    p.PortaComunicacaoLeitor = "COM9";
    QString titulo;
    // Has to exist before the call below, which blocks until the box is answered. It notes the
    // title and presses OK.
    test::ModalDriver driver([&](QWidget* w) {
        titulo = w->windowTitle();
        test::ModalDriver::pressButton(w, "OK");
    });
    // The typed null picks the overload that shows a message box, here without a parent, in place
    // of the one that takes a callback.
    EXPECT_FALSE(abrirPortaLeitor(&porta_, &leitor_, p, static_cast<QWidget*>(nullptr)));
    EXPECT_EQ(titulo, QString::fromUtf8(".:: Advertência ::."));
    EXPECT_EQ(driver.seen(),
              QStringList({QString::fromUtf8(
                  "Porta de Comunicação parametrizada \"COM9\" não existe ou está indisponível.")}));
}

class ParametrizacaoTest : public korva::test::DatabaseTest {};

TEST_F(ParametrizacaoTest, ReadsTheWorkstationRow) {
    // The values are written as a user might leave them: lower case, an accent, fractions and a
    // text longer than needed. Reading must still recognise the parity and flow control, raise
    // com3 to COM3 and keep just the E of EST. The 2.6 comes back as 3, while the 1.5 stop bits
    // keep their fraction.
    exec(
        "UPDATE korva_pcp.parametro_balanca SET paridade_leitor = 'ímpar', controle_fluxo_leitor = "
        "'hardware', "
        "bits_parada_leitor = 1.5, variacao_verificacao_peso = 2.6, porta_leitor = 'com3', "
        "usa_spool_impressao_etiqueta = 1, caracter_estab = 'EST' WHERE estacao = 'ESTACAOTESTE'");
    const auto p = carregarParametrizacaoPeriferico(connection_, 1, "ESTACAOTESTE");
    EXPECT_TRUE(p.Parametrizado);
    EXPECT_EQ(p.PortaComunicacaoLeitor, "COM3");
    EXPECT_EQ(p.TipoLeitor, "U");
    EXPECT_EQ(p.StringInicioLeitor, QString(QChar(2)));
    EXPECT_EQ(p.StringFimLeitor, "\r");
    EXPECT_EQ(p.BitsSegundosLeitor, 9600);
    EXPECT_EQ(p.BitsDadosLeitor, 8);
    EXPECT_DOUBLE_EQ(p.BitsParadaLeitor, 1.5);
    EXPECT_EQ(p.ParidadeLeitor, TParidadePeriferico::ppImpar);
    EXPECT_EQ(p.ControleFluxoLeitor, TControleFluxo::cfHardware);
    EXPECT_DOUBLE_EQ(p.VariacaoVerificacaoPeso, 3);  // read as an integer
    EXPECT_EQ(p.CaracterEstab, "E");
    EXPECT_TRUE(p.UsaSpoolImpressaoEtiqueta);
    EXPECT_EQ(p.UtilizaEstabilizacaoBalanca, 1);
    EXPECT_EQ(p.TerminalSemPortaSerial, 0);
    EXPECT_EQ(p.ParidadeLeitor2, TParidadePeriferico::ppEspaco);  // NULL text: anything else

    // An unknown workstation is no error: the result says it is not parametrized and carries
    // defaults. Its parity is none, unlike a row whose parity text is NULL, which reads as space
    // parity.
    const auto nenhum = carregarParametrizacaoPeriferico(connection_, 1, "NAOEXISTE");
    EXPECT_FALSE(nenhum.Parametrizado);
    EXPECT_EQ(nenhum.UtilizaEstabilizacaoBalanca, 1);
    EXPECT_EQ(nenhum.UtilizaEstabilizacaoBalancao, 1);
    EXPECT_EQ(nenhum.ParidadeLeitor, TParidadePeriferico::ppNenhum);
    EXPECT_TRUE(nenhum.PortaComunicacaoLeitor.isEmpty());
}

}  // namespace
}  // namespace korva::labels
