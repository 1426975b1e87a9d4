/*
 * Opens and closes the serial badge reader and carries its settings between the workstation's
 * record, the port object and a small key=value file. Opening first closes the port, which also
 * saves its settings, then picks the port name from the record or the file, probes the device,
 * applies the record, attaches the packet reader and opens. The port object is the shared state:
 * each source overwrites only what it holds a usable value for, apart from a few settings with a
 * fixed fallback.
 */
#include "PortaLeitor.h"

#include "LeitorPacotes.h"
#include "PastaTemporaria.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <cmath>

namespace korva::labels {

namespace {

const QString kPortaPadrao = QStringLiteral("COM1");

// The value is a plain int so that one pair of lookup templates serves the parity, flow control
// and stop bit enums alike.
struct Nomeado {
    int valor;
    const char* nome;
};

// The settings file's spellings.
constexpr Nomeado kParidades[] = {{QSerialPort::NoParity, "Nenhuma"},
                                  {QSerialPort::EvenParity, "Par"},
                                  {QSerialPort::OddParity, "Impar"},
                                  {QSerialPort::MarkParity, "Marca"},
                                  {QSerialPort::SpaceParity, "Espaco"}};
constexpr Nomeado kFluxos[] = {{QSerialPort::NoFlowControl, "Nenhum"},
                               {QSerialPort::HardwareControl, "Hardware"},
                               {QSerialPort::SoftwareControl, "Software"}};
constexpr Nomeado kParadas[] = {
    {QSerialPort::OneStop, "1"}, {QSerialPort::OneAndHalfStop, "1.5"}, {QSerialPort::TwoStop, "2"}};

// A value not in the table is written under the table's first name, so the first entry has to stay
// the neutral one: "Nenhuma", "Nenhum" or "1".
template <std::size_t N>
QString nomeDe(const Nomeado (&tabela)[N], int valor) {
    for (const Nomeado& n : tabela) {
        if (n.valor == valor)
            return QLatin1String(n.nome);
    }
    return QLatin1String(tabela[0].nome);
}

// Reverse lookup ignoring case, so "par" gives even parity. An unknown or absent name returns
// atual, which lets the caller set the result without checking it.
template <std::size_t N>
int valorDe(const Nomeado (&tabela)[N], const QString& nome, int atual) {
    for (const Nomeado& n : tabela) {
        if (nome.compare(QLatin1String(n.nome), Qt::CaseInsensitive) == 0)
            return n.valor;
    }
    return atual;
}

QSerialPort::Parity paridadeSerial(TParidadePeriferico p) {
    switch (p) {
        case TParidadePeriferico::ppNenhum:
            return QSerialPort::NoParity;
        case TParidadePeriferico::ppPar:
            return QSerialPort::EvenParity;
        case TParidadePeriferico::ppImpar:
            return QSerialPort::OddParity;
        case TParidadePeriferico::ppMarca:
            return QSerialPort::MarkParity;
        // Shares the return after the switch, so a value outside the enum also ends as space
        // parity; fluxoSerial falls back to no flow control in the same way.
        case TParidadePeriferico::ppEspaco:
            break;
    }
    return QSerialPort::SpaceParity;
}

QSerialPort::FlowControl fluxoSerial(TControleFluxo c) {
    switch (c) {
        case TControleFluxo::cfHardware:
            return QSerialPort::HardwareControl;
        case TControleFluxo::cfSoftware:
            return QSerialPort::SoftwareControl;
        case TControleFluxo::cfNenhum:
            break;
    }
    return QSerialPort::NoFlowControl;
}

// Changes the settings of a port that is still closed; they take effect when abrirPortaLeitor
// opens it.
void aplicarParametrizacao(PortaSerial& porta, const TParametrizacaoPeriferico& p) {
    porta.setPorta(p.PortaComunicacaoLeitor);
    static constexpr int kVelocidades[] = {2400, 4800, 9600, 14400, 19200, 38400};
    // A speed outside the list leaves the port's current rate: 9600 is applied, while 0 or 115200
    // changes nothing.
    if (std::find(std::begin(kVelocidades), std::end(kVelocidades), p.BitsSegundosLeitor) !=
        std::end(kVelocidades))
        porta.setBaudRate(p.BitsSegundosLeitor);
    // The range check comes before the cast, since QSerialPort::DataBits has values for 5 to 8
    // only; a column left at 0 keeps the current setting.
    if (p.BitsDadosLeitor >= 5 && p.BitsDadosLeitor <= 8)
        porta.setDataBits(QSerialPort::DataBits(p.BitsDadosLeitor));
    // Both 1 and 1.5 are exact in binary, so comparing doubles with == works here. Any other
    // number, 0 included, selects two stop bits.
    if (p.BitsParadaLeitor == 1)
        porta.setStopBits(QSerialPort::OneStop);
    else if (p.BitsParadaLeitor == 1.5)
        porta.setStopBits(QSerialPort::OneAndHalfStop);
    else
        porta.setStopBits(QSerialPort::TwoStop);
    porta.setParity(paridadeSerial(p.ParidadeLeitor));
    porta.setFlowControl(fluxoSerial(p.ControleFluxoLeitor));
}

}  // namespace

PortaSerial::PortaSerial(QObject* parent) : QSerialPort(parent) {
    setPorta(kPortaPadrao);
    setBaudRate(QSerialPort::Baud9600);
    setDataBits(QSerialPort::Data8);
    setStopBits(QSerialPort::OneStop);
    setParity(QSerialPort::NoParity);
    setFlowControl(QSerialPort::NoFlowControl);
}

// Keeps the station's name beside the mapped device, because the settings file and the messages
// use "COM1" while portName() holds the device.
void PortaSerial::setPorta(const QString& porta, const MapaPortas& mapa) {
    porta_ = porta;
    setPortName(mapa.dispositivo(porta));
}

bool portaDisponivel(const QString& porta, const MapaPortas& mapa) {
    if (porta.trimmed().isEmpty())
        return false;
    // QSerialPort opens an existing device only, exclusively (lock file and TIOCEXCL).
    QSerialPort teste;
    // The probe uses its own QSerialPort and opens exclusively, so it also fails when this program
    // already holds the device; abrirPortaLeitor therefore closes its port before asking.
    teste.setPortName(mapa.dispositivo(porta));
    if (!teste.open(QIODevice::ReadWrite))
        return false;
    teste.close();
    return true;
}

QString arquivoConfiguracaoLeitor() {
    return pastaTemporaria() + QStringLiteral("PORT.INI");
}

void gravarConfiguracaoPorta(const PortaSerial& porta, const QString& pasta, const QString& arquivo) {
    // Folder and file name are simply joined, so a pasta given by the caller has to end with "/".
    const QString caminho = (pasta.isEmpty() ? pastaTemporaria() : pasta) + arquivo;
    QString texto;
    texto += QStringLiteral("[Leitor]\n");
    texto += QStringLiteral("Porta=%1\n").arg(porta.porta());
    texto += QStringLiteral("Velocidade=%1\n").arg(porta.baudRate());
    texto += QStringLiteral("BitsDados=%1\n").arg(int(porta.dataBits()));
    texto += QStringLiteral("BitsParada=%1\n").arg(nomeDe(kParadas, porta.stopBits()));
    texto += QStringLiteral("Paridade=%1\n").arg(nomeDe(kParidades, porta.parity()));
    texto += QStringLiteral("ControleFluxo=%1\n").arg(nomeDe(kFluxos, porta.flowControl()));
    // Without commit() QSaveFile discards what was written, so a failed open or write leaves the
    // previous file in place.
    QSaveFile file(caminho);
    if (file.open(QIODevice::WriteOnly))
        if (file.write(texto.toUtf8()) >= 0)
            file.commit();
}

void carregarConfiguracaoPorta(PortaSerial& porta, const QString& arquivo) {
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QHash<QString, QString> valores;
    while (!file.atEnd()) {
        const QString linha = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype igual = linha.indexOf(u'=');
        // Requires at least one character before the first "=", and passes over section lines.
        // "Velocidade=9600" is stored as "velocidade" with "9600"; when a key repeats, the last
        // line wins.
        if (igual > 0 && !linha.startsWith(u'['))
            valores.insert(linha.left(igual).trimmed().toLower(), linha.mid(igual + 1).trimmed());
    }
    if (const QString p = valores.value(QStringLiteral("porta")); !p.isEmpty())
        porta.setPorta(p);
    bool ok = false;
    // A missing key yields an empty text, for which toInt() sets ok to false, so the current speed
    // stays.
    if (const int v = valores.value(QStringLiteral("velocidade")).toInt(&ok); ok && v > 0)
        porta.setBaudRate(v);
    if (const int b = valores.value(QStringLiteral("bitsdados")).toInt(&ok); ok && b >= 5 && b <= 8)
        porta.setDataBits(QSerialPort::DataBits(b));
    porta.setStopBits(QSerialPort::StopBits(
        valorDe(kParadas, valores.value(QStringLiteral("bitsparada")), porta.stopBits())));
    porta.setParity(
        QSerialPort::Parity(valorDe(kParidades, valores.value(QStringLiteral("paridade")), porta.parity())));
    porta.setFlowControl(QSerialPort::FlowControl(
        valorDe(kFluxos, valores.value(QStringLiteral("controlefluxo")), porta.flowControl())));
}

void fecharPortaLeitor(PortaSerial& porta) {
    if (!porta.isOpen())
        return;
    // Saving and emptying come before close(), as clear() works on an open port only.
    gravarConfiguracaoPorta(porta, QString(), QStringLiteral("PORT.INI"));
    porta.clear(QSerialPort::AllDirections);
    porta.close();
}

bool abrirPortaLeitor(QObject* componente, LeitorPacotes* leitor, const TParametrizacaoPeriferico& parametros,
                      const Advertencia& advertir, const std::function<void()>& antesDeAbrir) {
    // The cast gives null both for a null pointer and for an object of another class, so either
    // one ends in the warning below.
    auto* porta = qobject_cast<PortaSerial*>(componente);
    if (porta)
        fecharPortaLeitor(*porta);
    if (!porta) {
        if (advertir)
            advertir(QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!"));
        return false;
    }

    QString portaLeitor;
    // Without a record the settings come from the file. If the port was open on entry,
    // fecharPortaLeitor has just written that file, so its own settings are read back.
    if (!parametros.Parametrizado) {
        carregarConfiguracaoPorta(*porta, arquivoConfiguracaoLeitor());
        portaLeitor = porta->porta();
    } else {
        portaLeitor = parametros.PortaComunicacaoLeitor;
    }

    if (!portaDisponivel(portaLeitor)) {
        if (advertir)
            advertir(
                QStringLiteral("Porta de Comunicação parametrizada \"%1\" não existe ou está indisponível.")
                    .arg(portaLeitor));
        return false;
    }

    // Applied only once the probe has succeeded, so a refused port leaves the object with its
    // earlier settings.
    if (parametros.Parametrizado)
        aplicarParametrizacao(*porta, parametros);

    if (leitor) {
        // The settings file holds no start or end string, so these come from the record in both
        // cases.
        leitor->setDispositivo(porta);
        leitor->setInicio(parametros.StringInicioLeitor);
        leitor->setFim(parametros.StringFimLeitor);
    }
    // Runs after setFim so that an end string set by the callback is not overwritten, and before
    // open() so that it is in place when data arrives.
    if (antesDeAbrir)
        antesDeAbrir();
    if (!porta->open(QIODevice::ReadWrite))
        return false;
    // DTR and RTS stay low, as the station's port was always set up; a pty refuses them, which
    // does not matter.
    porta->setDataTerminalReady(false);
    // Under hardware flow control the driver drives RTS and QSerialPort refuses to set it by hand.
    if (porta->flowControl() != QSerialPort::HardwareControl)
        porta->setRequestToSend(false);
    // Drops the error left by a refused DTR or RTS change, so it is not taken for a later failure.
    porta->clearError();
    porta->clear(QSerialPort::AllDirections);
    if (leitor)
        leitor->limpar();
    return true;
}

}  // namespace korva::labels
