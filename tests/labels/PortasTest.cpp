// Port names, the port text channel on files, template labels on device ports, PORT.INI of the
// graphics upload, the temporary folder and the peripheral settings' text mappings.
#include "labels/CanalPorta.h"
#include "labels/EnviarParaPorta.h"
#include "labels/ErroEtiqueta.h"
#include "labels/MapaPortas.h"
#include "labels/ParametrizacaoPeriferico.h"
#include "labels/PastaTemporaria.h"
#include "labels/PortaGraficos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korva::labels {
namespace {

// A file that cannot be opened yields the text "<ausente>", so a comparison tells a missing file
// from an empty one.
QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// WriteOnly truncates, so a second call on the same path replaces the content. The file is closed
// on return, before the code under test opens it. A failed ASSERT_TRUE leaves only this helper;
// the calling test goes on.
void gravar(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(MapaPortas, DefaultsAndTheStationFile) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("portas.ini");
    // Only LPT2 and COM3 are given, amid comments, a section header, a lower-case key and blanks
    // round "=", so the lookups below show overrides and defaults side by side.
    gravar(ini, "# impressoras da linha\n[Portas]\nlpt2 = /tmp/lpt2.prn\nCOM3=/dev/pts/9\n; fim\n");
    const MapaPortas mapa = MapaPortas::doArquivo(ini);
    EXPECT_EQ(mapa.dispositivo("LPT1"), "/dev/usb/lp0");
    EXPECT_EQ(mapa.dispositivo("LPT2"), "/tmp/lpt2.prn");
    EXPECT_EQ(mapa.dispositivo("Lpt2"), "/tmp/lpt2.prn");
    EXPECT_EQ(mapa.dispositivo("COM1"), "/dev/ttyS0");
    EXPECT_EQ(mapa.dispositivo("COM3"), "/dev/pts/9");
    EXPECT_EQ(mapa.dispositivo("PRN"), "/dev/usb/lp0");  // PRN is LPT1
    // A name that is no port comes back unchanged, which lets the tests below pass a plain file
    // path where a port is expected.
    EXPECT_EQ(mapa.dispositivo("etiquetas.txt"), "etiquetas.txt");
    // A missing file is no error: every port keeps its default, numbered from zero, so LPT3 is
    // lp2.
    EXPECT_EQ(MapaPortas::doArquivo(dir.filePath("nenhum.ini")).dispositivo("LPT3"), "/dev/usb/lp2");

    // Only LPT1 is written, yet PRN must move with it: the alias is resolved before the station's
    // entries are consulted, not tied to the default device.
    gravar(ini, "LPT1=/tmp/lpt1.prn\n");
    EXPECT_EQ(MapaPortas::doArquivo(ini).dispositivo("PRN"), "/tmp/lpt1.prn");
}

// A comment after the value goes with the blanks before it (the deployment guide's own example
// leads); "#" or ";" inside a file name, with no blank before it, is part of the name.
TEST(MapaPortas, ACommentAfterTheValueIsNotPartOfThePath) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("portas.ini");
    // The blank before the mark decides. In "/tmp/a;b.prn   # arquivo" the first ";" follows a
    // letter and stays, while the "#" after blanks ends the value, leaving "/tmp/a;b.prn". A tab
    // counts as a blank (COM4), and a mark with no text after it is still cut (COM5).
    gravar(ini,
           "# Classification station, line 1\n"
           "LPT1=/dev/usb/lp0\n"
           "LPT2=/dev/usb/lp1\n"
           "COM1=/dev/ttyUSB0        # the badge reader\n"
           "COM3=/dev/ttyS2\n"
           "COM4=/dev/ttyUSB1\t; leitor reserva\n"
           "COM5=/dev/ttyUSB2 #\n"
           "COM6=   # ainda sem leitor\n"
           "LPT3=/tmp/fila#1.prn\n"
           "LPT4=/tmp/a;b.prn   # arquivo\n");
    const MapaPortas mapa = MapaPortas::doArquivo(ini);
    const std::pair<const char*, const char*> casos[] = {
        {"COM1", "/dev/ttyUSB0"}, {"COM3", "/dev/ttyS2"},      {"COM4", "/dev/ttyUSB1"},
        {"COM5", "/dev/ttyUSB2"}, {"COM6", "/dev/ttyS5"},  // nothing left: the default
        {"LPT2", "/dev/usb/lp1"}, {"LPT3", "/tmp/fila#1.prn"}, {"LPT4", "/tmp/a;b.prn"},
    };
    for (const auto& [porta, caminho] : casos)
        EXPECT_EQ(mapa.dispositivo(porta), caminho) << porta;
}

TEST(CanalPorta, WritesTheCodePageWithCrLfAndEmptiesTheFile) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("lpt1.prn");
    // The old content is longer than the 18 bytes written below, so a file opened without
    // truncation would show leftover bytes at the end.
    gravar(arquivo, "conteúdo antigo que some");
    MapaPortas mapa;
    CanalPorta canal;
    canal.abrir(arquivo, Codificacao::CodePage, mapa);
    canal.escreverLinha(QString::fromUtf8("^FDCARCAÇA^FS"));
    canal.escrever("^XZ");
    canal.fechar();
    // "Ç" is the single byte C7 here, where UTF-8 would need two. Only escreverLinha adds CR LF;
    // escrever leaves "^XZ" bare. The literal is split because "A" is a hex digit and would be
    // read as part of the \xC7 escape.
    EXPECT_EQ(conteudo(arquivo), QByteArray("^FDCARCA\xC7"
                                            "A^FS\r\n^XZ"));
}

TEST(CanalPorta, OpenFailureCarriesTheSystemsText) {
    QTemporaryDir dir;
    // The parent folders are missing, so the file cannot be created either.
    const QString arquivo = dir.filePath("nao/existe/lpt1.prn");
    CanalPorta canal;
    try {
        canal.abrir(arquivo, Codificacao::CodePage, MapaPortas());
        FAIL() << "opened";
    } catch (const ErroEtiqueta& e) {
        EXPECT_TRUE(e.message().startsWith(arquivo + ": ")) << e.message().toStdString();
        // The 2 stands for ": ", so some system text must follow the prefix.
        EXPECT_GT(e.message().size(), arquivo.size() + 2);
    }
    // a device that does not exist is never created under /dev
    EXPECT_THROW(canal.abrir("/dev/korva-nao-existe", Codificacao::CodePage, MapaPortas()), ErroEtiqueta);
    // The throw alone would not show this: a regular file left behind would accept later labels
    // with nothing printed.
    EXPECT_FALSE(QFile::exists("/dev/korva-nao-existe"));
}

TEST(EnviarParaPorta, TemplateLabelReachesADevicePortInUtf8) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("lpt1.prn");
    // Unlike the code page channel, this writer sends "Ç" as two bytes, matching the label's
    // ^CI28, which selects UTF-8 in ZPL. It also ends the label with CR LF itself.
    enviarParaPorta(QString::fromUtf8("^XA^CI28^FDCARCAÇA^FS^XZ"), arquivo, MapaPortas());
    EXPECT_EQ(conteudo(arquivo), QString::fromUtf8("^XA^CI28^FDCARCAÇA^FS^XZ\r\n").toUtf8());
}

TEST(EnviarParaPorta, BlankTextOpensNothing) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("lpt1.prn");
    // Blanks and line ends alone count as no label. The device must not even be opened, since
    // opening would create the file.
    enviarParaPorta(" \r\n ", arquivo, MapaPortas());
    EXPECT_FALSE(QFile::exists(arquivo));
}

TEST(EnviarParaPorta, AnyFailureIsTheOneMessage) {
    QTemporaryDir dir;
    const QString porta = dir.filePath("sem/pasta.prn");
    try {
        enviarParaPorta("^XA^XZ", porta, MapaPortas());
        FAIL() << "sent";
    } catch (const ErroEtiqueta& e) {
        // The system's text that abrir reports is replaced by this fixed sentence, with only the
        // port filled in. A printer that stops answering is different: enviarParaPorta lets
        // ImpressoraSemResposta through with its own message.
        EXPECT_EQ(e.message(),
                  QString::fromUtf8("Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta));
    }
}

// linha holds the raw bytes put in the file, with accents in the code page; porta is the expected
// result in UTF-8.
struct LinhaIni {
    const char* linha;
    const char* porta;
};

class PortaGraficosTest : public ::testing::TestWithParam<LinhaIni> {};

// "[PORTA]" takes seven characters, so the port starts at the eighth and is trimmed: "[PORTA]
// COM2   " gives "COM2". The prefix is skipped by length.
TEST_P(PortaGraficosTest, ReadsFromTheEighthCharacter) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("PORT.INI");
    gravar(ini, GetParam().linha);
    EXPECT_EQ(lerPortaGraficos(ini), QString::fromUtf8(GetParam().porta));
}

// The edge cases are a line of exactly seven characters and a shorter one, both giving an empty
// port, and a second line, which is ignored.
INSTANTIATE_TEST_SUITE_P(Linhas, PortaGraficosTest,
                         ::testing::Values(LinhaIni{"[PORTA] LPT1", "LPT1"},
                                           LinhaIni{"[PORTA]    COM2   ", "COM2"}, LinhaIni{"[PORTA]", ""},
                                           LinhaIni{"[PORT", ""}, LinhaIni{"[PORTA] TSPRN\r\nresto", "TSPRN"},
                                           LinhaIni{"[PORTA] ETIQUETA\xC7"
                                                    "AO",
                                                    "ETIQUETAÇAO"}));

TEST(PortaGraficos, WritesOneLineWithoutLineEndReplacingTheFile) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("PORT.INI");
    // A missing file reads as an empty port, the same as a prefix with nothing after it.
    EXPECT_EQ(lerPortaGraficos(ini), "");  // missing file
    // Longer than the line written next, so any remains of it would show in the comparison.
    gravar(ini, "[PORTA] LPT1 com uma linha bem mais comprida\r\n");
    gravarPortaGraficos(ini, QString::fromUtf8("ETIQUETAÇÃO"));
    EXPECT_EQ(conteudo(ini), QByteArray("[PORTA] ETIQUETA\xC7\xC3O"));
    EXPECT_EQ(lerPortaGraficos(ini), QString::fromUtf8("ETIQUETAÇÃO"));
}

TEST(PastaTemporaria, IsCreatedWithItsParents) {
    QTemporaryDir dir;
    const QByteArray antes = qgetenv("TMPDIR");
    // Neither "a" nor "b" exists yet, so the call has to create both as well as its own folder.
    // The result ends in a slash, ready for a file name to be appended.
    qputenv("TMPDIR", QFile::encodeName(dir.filePath("a/b")));
    const QString pasta = pastaTemporaria();
    qputenv("TMPDIR", antes);
    EXPECT_EQ(pasta, dir.filePath("a/b/QUINTARA/"));
    EXPECT_TRUE(QDir(pasta).exists());
}

TEST(ParametrizacaoPeriferico, TextMappings) {
    using P = TParidadePeriferico;
    // Case is ignored, for the accented letter too: "ímpar" matches.
    EXPECT_EQ(paridadeDoTexto("Nenhum"), P::ppNenhum);
    EXPECT_EQ(paridadeDoTexto("PAR"), P::ppPar);
    EXPECT_EQ(paridadeDoTexto(QString::fromUtf8("ímpar")), P::ppImpar);
    EXPECT_EQ(paridadeDoTexto("IMPAR"), P::ppEspaco);  // only the accented spelling is odd
    EXPECT_EQ(paridadeDoTexto("marca"), P::ppMarca);
    // Empty or unknown parity text falls back to space parity, not to none.
    EXPECT_EQ(paridadeDoTexto(""), P::ppEspaco);
    using C = TControleFluxo;
    EXPECT_EQ(controleFluxoDoTexto("hardware"), C::cfHardware);
    EXPECT_EQ(controleFluxoDoTexto("SOFTWARE"), C::cfSoftware);
    EXPECT_EQ(controleFluxoDoTexto("NENHUM"), C::cfNenhum);
    // Unknown flow control falls back to none, so "XON" does not select software control.
    EXPECT_EQ(controleFluxoDoTexto("XON"), C::cfNenhum);
}

}  // namespace
}  // namespace korva::labels
