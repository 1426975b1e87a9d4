// PORT.INI: the reader's settings file (carregarConfiguracaoPorta) and the graphics upload's
// one-line file (lerPortaGraficos), from any content.
//
// Whatever the file holds, the port comes out with settings a serial port can take, and what
// the station writes back (gravarConfiguracaoPorta, gravarPortaGraficos) reads back the same.

#include "Fuzz.h"

#include "labels/PortaGraficos.h"
#include "labels/PortaLeitor.h"

#include <QFile>
#include <QFileInfo>

namespace {

using namespace korva::labels;

bool valida(const PortaSerial& porta) {
    const int bits = porta.dataBits();
    const int parada = porta.stopBits();
    const int paridade = porta.parity();
    const int fluxo = porta.flowControl();
    return porta.baudRate() > 0 && bits >= 5 && bits <= 8 &&
           (parada == QSerialPort::OneStop || parada == QSerialPort::OneAndHalfStop ||
            parada == QSerialPort::TwoStop) &&
           (paridade == QSerialPort::NoParity || paridade == QSerialPort::EvenParity ||
            paridade == QSerialPort::OddParity || paridade == QSerialPort::MarkParity ||
            paridade == QSerialPort::SpaceParity) &&
           (fluxo == QSerialPort::NoFlowControl || fluxo == QSerialPort::HardwareControl ||
            fluxo == QSerialPort::SoftwareControl) &&
           !porta.porta().isEmpty();
}

bool iguais(const PortaSerial& a, const PortaSerial& b) {
    return a.porta() == b.porta() && a.portName() == b.portName() && a.baudRate() == b.baudRate() &&
           a.dataBits() == b.dataBits() && a.stopBits() == b.stopBits() && a.parity() == b.parity() &&
           a.flowControl() == b.flowControl();
}

void leitor(const QString& arquivo, const QByteArray& conteudo) {
    korva::fuzz::gravar(arquivo, conteudo);
    PortaSerial porta;
    carregarConfiguracaoPorta(porta, arquivo);
    KORVA_FUZZ_EXIGE(valida(porta));

    const QString pasta = QFileInfo(arquivo).path() + QLatin1Char('/');
    gravarConfiguracaoPorta(porta, pasta, QStringLiteral("GRAVADO.INI"));
    PortaSerial relida;
    carregarConfiguracaoPorta(relida, pasta + QStringLiteral("GRAVADO.INI"));
    KORVA_FUZZ_EXIGE(iguais(porta, relida));
}

void graficos(const QString& arquivo, const QByteArray& conteudo) {
    korva::fuzz::gravar(arquivo, conteudo);
    const QString porta = lerPortaGraficos(arquivo);
    KORVA_FUZZ_EXIGE(porta == porta.trimmed() && !porta.contains(u'\n'));
    gravarPortaGraficos(arquivo, porta);
    KORVA_FUZZ_EXIGE(lerPortaGraficos(arquivo) == porta);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    // A port name goes through the workstation's port map: keep it out of the picture.
    static const bool semMapa = [] {
        qputenv("KORVA_PORTAS",
                QFile::encodeName(korva::fuzz::arquivoTemporario(QStringLiteral("sem-portas.ini"))));
        return true;
    }();
    (void)semMapa;
    static const QString arquivo = korva::fuzz::arquivoTemporario(QStringLiteral("PORT.INI"));
    const QByteArray conteudo = korva::fuzz::bytes(dados, tamanho);
    leitor(arquivo, conteudo);
    graficos(arquivo, conteudo);
    return 0;
}
