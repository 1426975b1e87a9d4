// The station's korva.conf: how a file is read, how the system's, the user's, KORVA_CONF and the
// environment stack up, and what the port map, the sounds and the workstation name take from it.
#include "session/ConfiguracaoLocal.h"

#include "forms/SomErro.h"
#include "labels/MapaPortas.h"
#include "session/Estacao.h"
#include "station/contexto/Sons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace korva::session {
namespace {

// Every variable the settings read, put back as it was after each test.
class AmbienteDaEstacao : public ::testing::Test {
  protected:
    // Runs before each test body: it saves the variables, clears them, then points the user's
    // configuration folder into the temporary directory.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // nullopt keeps "unset" apart from "set but empty", which the bytes from qgetenv alone
        // would not show. Values are pushed in the order of kVariaveis, so the same index pairs a
        // name with its old value.
        for (const char* nome : kVariaveis)
            antes_.push_back(qEnvironmentVariableIsSet(nome) ? std::optional(qgetenv(nome)) : std::nullopt);
        // Without this, a KORVA_CONF or ClientName from the shell that runs the tests would change
        // their results. It must come after the saving loop.
        for (const char* nome : kVariaveis)
            qunsetenv(nome);
        // The user's folder is the test's own; /etc/korva is not ours to write, so the tests that
        // need a system file pass its path.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("xdg"))));
    }

    void TearDown() override {
        for (size_t i = 0; i < std::size(kVariaveis); ++i) {
            if (antes_[i])
                qputenv(kVariaveis[i], *antes_[i]);
            else
                qunsetenv(kVariaveis[i]);
        }
    }

    // Builds a path inside the temporary directory and creates nothing, so tests also use it to
    // name files that must not exist.
    QString caminho(const QString& relativo) const { return dir_.filePath(relativo); }

    // Creates the missing parent folders, replaces an earlier file of the same name and returns
    // the full path. The QFile closes when the function returns, so the bytes are written out
    // before the caller reads them. EXPECT is used because gtest's ASSERT macros need a function
    // that returns void.
    QString escrever(const QString& relativo, const QByteArray& bytes) const {
        const QString arquivo = caminho(relativo);
        QDir().mkpath(QFileInfo(arquivo).path());
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << arquivo.toStdString();
        f.write(bytes);
        return arquivo;
    }

    // A variable that the settings code starts to read belongs in this list too; otherwise its
    // value from outside reaches the tests, and a value set by one test reaches the next.
    static constexpr const char* kVariaveis[] = {"KORVA_CONF",   "KORVA_PORTAS", "KORVA_SOM_ERRO",
                                                 "KORVA_SOM_OK", "ClientName",   "XDG_CONFIG_HOME"};
    // gtest builds a new fixture object for each test, so each gets its own empty folder, which
    // QTemporaryDir deletes on destruction.
    QTemporaryDir dir_;
    std::vector<std::optional<QByteArray>> antes_;
};

// texto is a std::string because it is raw file content, control bytes and byte order mark
// included. nome becomes part of the gtest name, so it must be unique and made of letters, digits
// or underscores.
struct CasoLeitura {
    const char* nome;
    std::string texto;
    const char* secao;
    const char* chave;
    const char* esperado;  // "" = no value
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from AmbienteDaEstacao.
class LeituraTest : public AmbienteDaEstacao, public ::testing::WithParamInterface<CasoLeitura> {};

TEST_P(LeituraTest, ReadsTheValueOfTheKey) {
    const CasoLeitura& caso = GetParam();
    const QString arquivo = escrever(QStringLiteral("korva.conf"), QByteArray::fromStdString(caso.texto));
    const ConfiguracaoLocal conf = ConfiguracaoLocal::dosArquivos({arquivo});
    const QString valor = conf.valor(QString::fromUtf8(caso.secao), QString::fromUtf8(caso.chave));
    EXPECT_EQ(valor.toStdString(), caso.esperado);
    // A key whose value is empty reports no source file, exactly like a key that was never
    // written.
    EXPECT_EQ(conf.arquivo(QString::fromUtf8(caso.secao), QString::fromUtf8(caso.chave)),
              valor.isEmpty() ? QString() : arquivo);
    // The file counts as read even when it yields no value for the key.
    EXPECT_EQ(conf.arquivosLidos(), QStringList{arquivo});
}

// A ; or # opens a comment only where a blank or tab comes before it: in "/tmp/fila#1.prn  # a
// fila" the first # follows a letter and stays, while the second follows a blank and cuts the
// rest. Section and key names match in any case, but values keep theirs. A broken header such as
// "[sons" still ends the section before it, so COM3 does not land in portas. A repeated key takes
// its last value, and a section opened again adds to its earlier keys.
INSTANTIATE_TEST_SUITE_P(
    Casos, LeituraTest,
    ::testing::Values(
        CasoLeitura{"SemicolonCommentAfterTheValue",
                    "[portas]\nCOM1 = /dev/korva-leitor   ; the badge reader\n", "portas", "COM1",
                    "/dev/korva-leitor"},
        CasoLeitura{"HashCommentAfterTheValue",
                    "[portas]\nLPT1 = /dev/usb/lp0        # first label printer\n", "portas", "LPT1",
                    "/dev/usb/lp0"},
        CasoLeitura{"CommentAfterATab", "[portas]\nLPT1=/dev/usb/lp0\t# etiquetas\n", "portas", "lpt1",
                    "/dev/usb/lp0"},
        CasoLeitura{"HashInsideAPath", "[portas]\nLPT2=/tmp/fila#1.prn  # a fila\n", "portas", "LPT2",
                    "/tmp/fila#1.prn"},
        CasoLeitura{"SemicolonInsideAPath", "[sons]\nerro=/opt/a;b/Erro.wav\n", "sons", "erro",
                    "/opt/a;b/Erro.wav"},
        CasoLeitura{"CrLfLineEnds", "[sons]\r\nerro = /x/Erro.wav\r\nok=/x/Ok.wav\r\n", "sons", "ok",
                    "/x/Ok.wav"},
        CasoLeitura{"SectionAndKeyInAnyCase", "[SONS]\nERRO = /x/Erro.wav\n", "Sons", "eRRo", "/x/Erro.wav"},
        CasoLeitura{"ValueKeepsItsCase", "[Estacao]\n  Nome=Est01  \n", "ESTACAO", "NOME", "Est01"},
        CasoLeitura{"SectionHeaderWithAComment", "[portas]   # impressoras\nLPT1=/dev/usb/lp3\n", "portas",
                    "LPT1", "/dev/usb/lp3"},
        CasoLeitura{"JunkLinesAreSkipped",
                    "[portas]\nisto nao e nada\n= sem chave\n\n   \n\x01\x02\nCOM2 = /dev/ttyUSB1\n[\n]\n",
                    "portas", "COM2", "/dev/ttyUSB1"},
        CasoLeitura{"KeyAfterABrokenHeaderIsNotTheSectionBefore", "[portas]\nCOM1=/a\n[sons\nCOM3=/b\n",
                    "portas", "COM3", ""},
        CasoLeitura{"KeyOfAnUnknownSection", "[outra]\nnome=EST01\n[estacao]\n", "estacao", "nome", ""},
        CasoLeitura{"KeyBeforeAnySection", "nome=EST01\n[estacao]\n", "estacao", "nome", ""},
        CasoLeitura{"EmptyValue", "[sons]\nerro =\n", "sons", "erro", ""},
        CasoLeitura{"OnlyACommentAsValue", "[sons]\nok = ; nenhum\n", "sons", "ok", ""},
        CasoLeitura{"CommentLines", "[sons]\n# erro=/a.wav\n ; erro=/b.wav\n", "sons", "erro", ""},
        CasoLeitura{"LaterLineOfTheSameFileWins", "[portas]\nLPT1=/a\nlpt1=/b\n", "portas", "LPT1", "/b"},
        CasoLeitura{"SectionOpenedTwice", "[portas]\nLPT1=/a\n[sons]\nok=/o\n[PORTAS]\nLPT2=/b\n", "portas",
                    "LPT2", "/b"},
        CasoLeitura{"ByteOrderMark", "\xEF\xBB\xBF[estacao]\nnome = BOM01\n", "estacao", "nome", "BOM01"},
        CasoLeitura{"Utf8Value", "[sons]\nerro = /opt/sons/Atenção.wav\n", "sons", "erro",
                    "/opt/sons/Atenção.wav"},
        CasoLeitura{"NoLineEndAtTheEnd", "[estacao]\nnome=FIM01", "estacao", "nome", "FIM01"}),
    [](const ::testing::TestParamInfo<CasoLeitura>& p) { return std::string(p.param.nome); });

TEST_F(AmbienteDaEstacao, MissingFilesAndFoldersAddNothing) {
    // A folder whose name looks like a configuration file: it exists, yet it must be passed over
    // just like a missing path.
    QDir().mkpath(caminho(QStringLiteral("pasta.conf")));
    const QString existe = escrever(QStringLiteral("korva.conf"), "[estacao]\nnome=EST01\n");
    const ConfiguracaoLocal conf = ConfiguracaoLocal::dosArquivos(
        {caminho(QStringLiteral("nenhum.conf")), caminho(QStringLiteral("pasta.conf")), QString(), existe});
    // Of the four paths (missing, folder, empty, real) only the real one is listed, and the three
    // before it do not stop the reading.
    EXPECT_EQ(conf.arquivosLidos(), QStringList{existe});
    EXPECT_EQ(conf.valor(u"estacao", u"nome"), "EST01");
    EXPECT_TRUE(
        ConfiguracaoLocal::dosArquivos({caminho(QStringLiteral("nenhum.conf"))}).secao(u"sons").isEmpty());
}

// Merging works on single keys, not whole sections: the user's [SONS] replaces erro and leaves the
// system's ok in force. The user's file spells the names in another case on purpose, since an
// override must still find its key.
TEST_F(AmbienteDaEstacao, TheUsersFileReplacesTheSystemsKeyByKey) {
    const QString sistema = escrever(QStringLiteral("etc/korva.conf"),
                                     "[sons]\nerro=/sis/Erro.wav\nok=/sis/Ok.wav\n[estacao]\nnome=SIS01\n");
    const QString usuario =
        escrever(QStringLiteral("home/korva.conf"), "[SONS]\nErro = /usr/Erro.wav\n[estacao]\nnome =\n");
    const ConfiguracaoLocal conf = ConfiguracaoLocal::daEstacao(sistema, usuario);
    EXPECT_EQ(conf.valor(u"sons", u"erro"), "/usr/Erro.wav");
    // arquivo follows the winning value, so two keys of the same section can name different files.
    EXPECT_EQ(conf.arquivo(u"sons", u"erro"), usuario);
    EXPECT_EQ(conf.valor(u"sons", u"ok"), "/sis/Ok.wav");
    EXPECT_EQ(conf.arquivo(u"sons", u"ok"), sistema);
    EXPECT_EQ(conf.valor(u"estacao", u"nome"), "SIS01");  // an empty value clears nothing
    // The list is in reading order, system first, which is also what lets the user's file win.
    EXPECT_EQ(conf.arquivosLidos(), (QStringList{sistema, usuario}));

    // Either file alone.
    EXPECT_EQ(
        ConfiguracaoLocal::daEstacao(sistema, caminho(QStringLiteral("nenhum"))).valor(u"sons", u"erro"),
        "/sis/Erro.wav");
    // The user's file alone has no ok, so the value is empty text and no error is raised.
    EXPECT_EQ(ConfiguracaoLocal::daEstacao(caminho(QStringLiteral("nenhum")), usuario).valor(u"sons", u"ok"),
              "");
}

TEST_F(AmbienteDaEstacao, KorvaConfIsReadInsteadOfBothFiles) {
    const QString sistema =
        escrever(QStringLiteral("etc/korva.conf"), "[sons]\nerro=/sis/Erro.wav\nok=/sis/Ok.wav\n");
    const QString usuario = escrever(QStringLiteral("home/korva.conf"), "[sons]\nerro=/usr/Erro.wav\n");
    const QString unico = escrever(QStringLiteral("teste.conf"), "[sons]\nok=/teste/Ok.wav\n");
    // From here on the two paths passed to daEstacao are ignored, although both files exist.
    qputenv("KORVA_CONF", QFile::encodeName(unico));
    const ConfiguracaoLocal conf = ConfiguracaoLocal::daEstacao(sistema, usuario);
    EXPECT_EQ(conf.valor(u"sons", u"ok"), "/teste/Ok.wav");
    // Both ordinary files set erro, but the single file does not. The empty answer shows that
    // nothing is merged in from them.
    EXPECT_EQ(conf.valor(u"sons", u"erro"), "");
    EXPECT_EQ(conf.arquivosLidos(), QStringList{unico});

    // A KORVA_CONF that does not exist reads nothing at all: the two files stay out.
    qputenv("KORVA_CONF", QFile::encodeName(caminho(QStringLiteral("nenhum.conf"))));
    EXPECT_TRUE(ConfiguracaoLocal::daEstacao(sistema, usuario).arquivosLidos().isEmpty());
    EXPECT_EQ(ConfiguracaoLocal::daEstacao(sistema, usuario).valor(u"sons", u"ok"), "");

    // Empty is unset.
    qputenv("KORVA_CONF", "");
    // With the variable empty the two files are read again, and the user's erro wins over the
    // system's.
    EXPECT_EQ(ConfiguracaoLocal::daEstacao(sistema, usuario).valor(u"sons", u"erro"), "/usr/Erro.wav");
}

// Folder and file name are derived from XDG_CONFIG_HOME, which SetUp set to the test's xdg folder;
// the system path is fixed. daEstacao without arguments uses these defaults.
TEST_F(AmbienteDaEstacao, TheUsersDefaultFileIsUnderXdgConfigHome) {
    EXPECT_EQ(ConfiguracaoLocal::pastaDoUsuario(), caminho(QStringLiteral("xdg/korva")));
    EXPECT_EQ(ConfiguracaoLocal::arquivoDoUsuario(), caminho(QStringLiteral("xdg/korva/korva.conf")));
    EXPECT_EQ(ConfiguracaoLocal::arquivoDoSistema(), "/etc/korva/korva.conf");
    escrever(QStringLiteral("xdg/korva/korva.conf"), "[estacao]\nnome=XDG01\n");
    // A korva.conf under /etc on the machine running the test would be read as well, but the
    // user's nome overrides it, so the result holds either way.
    EXPECT_EQ(ConfiguracaoLocal::daEstacao().valor(u"estacao", u"nome"), "XDG01");
    EXPECT_EQ(ConfiguracaoLocal::daEstacao().arquivo(u"estacao", u"nome"),
              ConfiguracaoLocal::arquivoDoUsuario());
}

// The example the package installs as /etc/korva/korva.conf changes nothing as shipped, and each
// of its commented lines, uncommented, reads as its comment says.
TEST_F(AmbienteDaEstacao, TheShippedExampleSetsNothing) {
    // KORVA_EXEMPLO_CONF must be defined by the build as a string literal, because QStringLiteral
    // is applied to it directly.
    QFile exemplo(QStringLiteral(KORVA_EXEMPLO_CONF));
    ASSERT_TRUE(exemplo.open(QIODevice::ReadOnly));
    const QByteArray texto = exemplo.readAll();
    const ConfiguracaoLocal comoVem = ConfiguracaoLocal::dosArquivos({QStringLiteral(KORVA_EXEMPLO_CONF)});
    // An empty section here means the station behaves as if the example were not installed.
    for (const char16_t* secao : {u"portas", u"impressoras", u"sons", u"estacao"})
        EXPECT_TRUE(comoVem.secao(secao).isEmpty()) << QStringView(secao).toString().toStdString();

    QByteArray descomentado;
    // Only lines that start with ; and contain = lose their first character: ";tempo_limite_ms =
    // 5000" becomes "tempo_limite_ms = 5000". Other lines, such as headers and # text, are copied
    // unchanged, so the settings stay under their own sections.
    for (const QByteArray& linha : texto.split('\n'))
        descomentado += (linha.startsWith(';') && linha.contains('=') ? linha.mid(1) : linha) + '\n';
    const ConfiguracaoLocal conf =
        ConfiguracaoLocal::dosArquivos({escrever(QStringLiteral("korva.conf"), descomentado)});
    EXPECT_EQ(conf.valor(u"portas", u"COM1"), "/dev/ttyUSB0");
    EXPECT_EQ(conf.valor(u"portas", u"LPT1"), "/dev/usb/lp0");
    EXPECT_EQ(conf.valor(u"portas", u"LPT2"), "/dev/usb/lp1");
    // The count catches a port added to the example without a check here.
    EXPECT_EQ(conf.secao(u"portas").size(), 3);
    EXPECT_EQ(conf.valor(u"sons", u"erro"), "/usr/share/sounds/korva/Erro.wav");
    EXPECT_EQ(conf.valor(u"sons", u"ok"), "/usr/share/sounds/korva/Ok.wav");
    EXPECT_EQ(conf.valor(u"estacao", u"nome"), "ESTACAO01");
    EXPECT_EQ(conf.valor(u"impressoras", u"tempo_limite_ms"), "5000");
    // This overload takes the configuration just parsed; the one without arguments looks up the
    // station's own files.
    EXPECT_EQ(tempoLimiteImpressoraMs(conf), 5000);
}

// [impressoras] tempo_limite_ms: a whole number of milliseconds above 0, else the default.
struct CasoTempoLimite {
    // Used as the gtest name of the case, so it has to be unique and free of blanks.
    const char* nome;
    const char* texto;  // the station's korva.conf
    int ms;
};

class TempoLimiteTest : public AmbienteDaEstacao, public ::testing::WithParamInterface<CasoTempoLimite> {};

TEST_P(TempoLimiteTest, PrintersTimeLimit) {
    // Naming the file through KORVA_CONF makes it the only one read, so a system file on the
    // machine cannot supply a limit in the cases that expect the default.
    qputenv("KORVA_CONF", QFile::encodeName(escrever(QStringLiteral("korva.conf"), GetParam().texto)));
    EXPECT_EQ(tempoLimiteImpressoraMs(), GetParam().ms);
}

// A bad value falls back as a whole: "5s" gives 5000, not 5, and so do 0 and -1. "2500   # 2,5 s"
// gives 2500 because the comment is cut off before the number is read. The last case puts the key
// under [portas], where it has no effect.
INSTANTIATE_TEST_SUITE_P(
    Casos, TempoLimiteTest,
    ::testing::Values(CasoTempoLimite{"Set", "[impressoras]\ntempo_limite_ms = 300\n", 300},
                      CasoTempoLimite{"WithAComment", "[Impressoras]\nTEMPO_LIMITE_MS=2500   # 2,5 s\n",
                                      2500},
                      CasoTempoLimite{"NotSet", "[portas]\nLPT1=/dev/usb/lp0\n", 5000},
                      CasoTempoLimite{"Zero", "[impressoras]\ntempo_limite_ms = 0\n", 5000},
                      CasoTempoLimite{"Negative", "[impressoras]\ntempo_limite_ms = -1\n", 5000},
                      CasoTempoLimite{"NotANumber", "[impressoras]\ntempo_limite_ms = 5s\n", 5000},
                      CasoTempoLimite{"OfAnotherSection", "[portas]\ntempo_limite_ms = 300\n", 5000}),
    [](const ::testing::TestParamInfo<CasoTempoLimite>& p) { return std::string(p.param.nome); });

// The default is what the deployment guide and the shipped example say it is.
TEST_F(AmbienteDaEstacao, PrintersTimeLimitDefaultIsTheDocumentedOne) {
    // A file that does not exist sets nothing, so the function has only its default left to
    // return.
    qputenv("KORVA_CONF", QFile::encodeName(caminho(QStringLiteral("nenhum.conf"))));
    EXPECT_EQ(tempoLimiteImpressoraMs(), kTempoLimiteImpressoraPadraoMs);

    // The guide is reached by a path relative to the example's folder, so moving either file
    // breaks this test.
    QFile guia(QFileInfo(QStringLiteral(KORVA_EXEMPLO_CONF))
                   .dir()
                   .filePath(QStringLiteral("../docs/configuration.md")));
    ASSERT_TRUE(guia.open(QIODevice::ReadOnly)) << guia.fileName().toStdString();
    QString linha;
    // The row is recognized by the exact text of its first column. If that text changes, linha
    // stays empty, split returns a single item and the size check below fails.
    for (const QString& l : QString::fromUtf8(guia.readAll()).split(u'\n'))
        if (l.startsWith(QStringLiteral("| `[impressoras] tempo_limite_ms` (korva.conf) |")))
            linha = l;
    const QStringList colunas = linha.split(u'|');
    // A table row starts and ends with |, so splitting gives an empty item at each end: 4 columns
    // make 6 items, and the default is at index 3.
    ASSERT_EQ(colunas.size(), 6) << linha.toStdString();  // name, meaning, default, read by
    EXPECT_EQ(colunas[3].trimmed(), QString::number(kTempoLimiteImpressoraPadraoMs));

    QFile exemplo(QStringLiteral(KORVA_EXEMPLO_CONF));
    ASSERT_TRUE(exemplo.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(exemplo.readAll());
    // The line breaks at both ends pin a whole line: with 5000 the text sought is
    // ";tempo_limite_ms = 5000" standing alone, so 50000 would not match.
    EXPECT_TRUE(
        texto.contains(QStringLiteral("\n;tempo_limite_ms = %1\n").arg(kTempoLimiteImpressoraPadraoMs)));
    // The prose in the example repeats the number, so it has to change together with the constant
    // and the commented setting.
    EXPECT_TRUE(texto.contains(QStringLiteral("# Padrão: %1.\n").arg(kTempoLimiteImpressoraPadraoMs)));
}

// The environment over the files, a relative path from the file's folder, the default last.
TEST_F(AmbienteDaEstacao, FileSettingsTakeTheEnvironmentFirst) {
    escrever(QStringLiteral("xdg/korva/korva.conf"), "[sons]\nerro = /usr/Erro.wav\nok = sons/Ok.wav\n");
    EXPECT_EQ(caminhoDaEstacao("KORVA_SOM_ERRO", u"sons", u"erro", QStringLiteral("/padrao")),
              "/usr/Erro.wav");
    // "sons/Ok.wav" is completed with the folder of the file that holds it, xdg/korva, and not
    // with the current directory of the process.
    EXPECT_EQ(caminhoDaEstacao("KORVA_SOM_OK", u"sons", u"ok", QStringLiteral("/padrao")),
              caminho(QStringLiteral("xdg/korva/sons/Ok.wav")));
    // The error sound and the confirmation sound must give the same answers as caminhoDaEstacao
    // with their own variable, section and key.
    EXPECT_EQ(forms::caminhoPadraoSomErro(), "/usr/Erro.wav");
    EXPECT_EQ(station::caminhoPadraoSomOk(), caminho(QStringLiteral("xdg/korva/sons/Ok.wav")));

    // Both keys are still set in the file, so these results show the environment winning and not
    // merely filling a gap.
    qputenv("KORVA_SOM_ERRO", "/amb/Erro.wav");
    qputenv("KORVA_SOM_OK", "/amb/Ok.wav");
    EXPECT_EQ(forms::caminhoPadraoSomErro(), "/amb/Erro.wav");
    EXPECT_EQ(station::caminhoPadraoSomOk(), "/amb/Ok.wav");

    qputenv("KORVA_SOM_ERRO", "");  // empty is unset
    EXPECT_EQ(forms::caminhoPadraoSomErro(), "/usr/Erro.wav");

    // No file gives them: beside the user's settings.
    qunsetenv("KORVA_SOM_ERRO");
    qunsetenv("KORVA_SOM_OK");
    // KORVA_CONF keeps out the user's korva.conf, which still sets both sounds. The default is
    // nevertheless built from the user's folder, xdg/korva, and not from the folder of the file
    // that was read.
    qputenv("KORVA_CONF", QFile::encodeName(escrever(QStringLiteral("vazio.conf"), "[sons]\n")));
    EXPECT_EQ(forms::caminhoPadraoSomErro(), caminho(QStringLiteral("xdg/korva/Erro.wav")));
    EXPECT_EQ(station::caminhoPadraoSomOk(), caminho(QStringLiteral("xdg/korva/Ok.wav")));
}

// Later layers win port by port: /etc portas.ini, /etc korva.conf, ~ portas.ini, ~ korva.conf.
TEST_F(AmbienteDaEstacao, PortMapLayers) {
    // Each port is last set in a different layer: LPT1 only here, LPT2 in the system's korva.conf,
    // LPT3 in the user's portas.ini and COM1 in the user's korva.conf. Swapping any two
    // neighbouring layers changes at least one result.
    escrever(QStringLiteral("etc/portas.ini"),
             "[Portas]\nLPT1=/sis/lp1.ini\nLPT2=/sis/lp2.ini\nLPT3=/sis/lp3.ini\nCOM1=/sis/com1.ini\n");
    escrever(QStringLiteral("etc/korva.conf"),
             "[portas]\nlpt2 = /sis/lp2.conf\nLPT3=/sis/lp3.conf  ; terceira\n[sons]\nLPT4=/nao/e/porta\n");
    // This portas.ini has no section header and ends its lines with CR LF; both forms are
    // accepted.
    escrever(QStringLiteral("home/portas.ini"), "lpt3 = /usr/lp3.ini\r\nCOM1=/usr/com1.ini\r\n");
    escrever(QStringLiteral("home/korva.conf"), "[PORTAS]\nCom1 = /usr/com1#1.conf   # leitor\n");
    const auto mapa =
        labels::MapaPortas::daEstacao(caminho(QStringLiteral("etc")), caminho(QStringLiteral("home")));
    EXPECT_EQ(mapa.dispositivo("LPT1"), "/sis/lp1.ini");
    // PRN is another name for LPT1 and follows its mapping.
    EXPECT_EQ(mapa.dispositivo("PRN"), "/sis/lp1.ini");
    EXPECT_EQ(mapa.dispositivo("LPT2"), "/sis/lp2.conf");
    EXPECT_EQ(mapa.dispositivo("LPT3"), "/usr/lp3.ini");
    EXPECT_EQ(mapa.dispositivo("com1"), "/usr/com1#1.conf");
    // A port that no layer sets gets a built-in device numbered from zero: LPT4 gives
    // /dev/usb/lp3, and COM2 below gives /dev/ttyS1.
    EXPECT_EQ(mapa.dispositivo("LPT4"), "/dev/usb/lp3");  // [sons] maps no port
    EXPECT_EQ(mapa.dispositivo("COM2"), "/dev/ttyS1");

    // Only korva.conf files, or only portas.ini files.
    const auto soConf =
        labels::MapaPortas::daEstacao(caminho(QStringLiteral("nenhuma")), caminho(QStringLiteral("home")));
    // With the system folder missing, the user's two files are enough, and LPT1 falls back to its
    // built-in device.
    EXPECT_EQ(soConf.dispositivo("COM1"), "/usr/com1#1.conf");
    EXPECT_EQ(soConf.dispositivo("LPT1"), "/dev/usb/lp0");
    // Removing both korva.conf files uncovers the portas.ini values beneath them: LPT2 goes back
    // from lp2.conf to lp2.ini.
    QFile::remove(caminho(QStringLiteral("etc/korva.conf")));
    QFile::remove(caminho(QStringLiteral("home/korva.conf")));
    const auto soIni =
        labels::MapaPortas::daEstacao(caminho(QStringLiteral("etc")), caminho(QStringLiteral("home")));
    EXPECT_EQ(soIni.dispositivo("LPT2"), "/sis/lp2.ini");
    EXPECT_EQ(soIni.dispositivo("COM1"), "/usr/com1.ini");
}

// Three set-ups in turn on the same folders: KORVA_CONF alone, KORVA_PORTAS added on top of it,
// then neither. The variables set in one step stay set for the next, so their order matters.
TEST_F(AmbienteDaEstacao, PortMapOverrides) {
    escrever(QStringLiteral("etc/portas.ini"), "LPT1=/sis/lp1.ini\nLPT2=/sis/lp2.ini\n");
    escrever(QStringLiteral("home/korva.conf"), "[portas]\nLPT2=/usr/lp2.conf\n");
    const QString etc = caminho(QStringLiteral("etc"));
    const QString home = caminho(QStringLiteral("home"));

    // KORVA_CONF: its [portas] alone, no portas.ini.
    qputenv("KORVA_CONF",
            QFile::encodeName(escrever(QStringLiteral("teste.conf"), "[portas]\nLPT3=/teste/lp3\n")));
    auto mapa = labels::MapaPortas::daEstacao(etc, home);
    EXPECT_EQ(mapa.dispositivo("LPT3"), "/teste/lp3");
    // etc/portas.ini maps LPT1 and home/korva.conf maps LPT2, yet both come out as the built-in
    // devices: the override replaces the layers instead of joining them.
    EXPECT_EQ(mapa.dispositivo("LPT1"), "/dev/usb/lp0");
    EXPECT_EQ(mapa.dispositivo("LPT2"), "/dev/usb/lp1");

    // KORVA_PORTAS: that file alone, over KORVA_CONF too.
    qputenv("KORVA_PORTAS",
            QFile::encodeName(escrever(QStringLiteral("portas-teste.ini"), "LPT4=/teste/lp4\n")));
    mapa = labels::MapaPortas::daEstacao(etc, home);
    EXPECT_EQ(mapa.dispositivo("LPT4"), "/teste/lp4");
    // KORVA_CONF still names the file that maps LPT3, but with KORVA_PORTAS set it is not
    // consulted, so LPT3 is back at its built-in device.
    EXPECT_EQ(mapa.dispositivo("LPT3"), "/dev/usb/lp2");
    EXPECT_EQ(mapa.dispositivo("LPT2"), "/dev/usb/lp1");

    // The default folders: the user's is $XDG_CONFIG_HOME/korva.
    qunsetenv("KORVA_PORTAS");
    // Both variables have to go, since either one would keep the default folders from being read.
    qunsetenv("KORVA_CONF");
    escrever(QStringLiteral("xdg/korva/portas.ini"), "LPT8=/xdg/lp8.ini\nLPT9=/xdg/lp9.ini\n");
    escrever(QStringLiteral("xdg/korva/korva.conf"), "[portas]\nLPT9=/xdg/lp9.conf\n");
    mapa = labels::MapaPortas::daEstacao();
    EXPECT_EQ(mapa.dispositivo("LPT8"), "/xdg/lp8.ini");
    // LPT9 is in both of the user's files, and korva.conf wins over portas.ini here too.
    EXPECT_EQ(mapa.dispositivo("LPT9"), "/xdg/lp9.conf");
}

// ClientName, else the file's name, else the computer's; each under the naming rule.
struct CasoNome {
    // The "" row expects the same as an unset variable: the name from the file is used.
    const char* clientName;  // nullptr: unset
    const char* doArquivo;   // nullptr: no [estacao] nome
    const char* esperado;    // "@": the computer's name
    const char* esperadoEtiqueta;
};

class NomeDoArquivoTest : public AmbienteDaEstacao, public ::testing::WithParamInterface<CasoNome> {};

TEST_P(NomeDoArquivoTest, ChoosesTheWorkstationName) {
    const CasoNome& caso = GetParam();
    // The header is written even without a name, so the nullptr rows test a section that lacks the
    // key.
    QByteArray texto = "[estacao]\n";
    if (caso.doArquivo)
        texto += QByteArray("nome = ") + caso.doArquivo + "   ; a estacao\n";
    // Only this file is read, so a station name set on the machine cannot slip into the rows that
    // expect the computer's name.
    qputenv("KORVA_CONF", QFile::encodeName(escrever(QStringLiteral("korva.conf"), texto)));
    if (caso.clientName)
        qputenv("ClientName", caso.clientName);
    // The computer's name is known only at run time, so "@" is resolved here; it is put in upper
    // case because the results are.
    const auto esperado = [](const char* e) {
        return std::string(e) == "@" ? nomeComputador().toUpper() : QString::fromUtf8(e);
    };
    EXPECT_EQ(F_NomeEstacao(), esperado(caso.esperado));
    // The label's name is looked up under its own rule, so the two functions can give different
    // answers from the same settings.
    EXPECT_EQ(F_NomeEstacaoEtiqueta(), esperado(caso.esperadoEtiqueta));
}

// A refused name falls to the next source instead of failing: "Console" and "abc" from ClientName
// give way to the file, and "ab" from the file gives way to the computer's name. A ? is what
// separates the two functions: "rem?01" is refused for the station but kept for the label, which
// becomes REM?01. " Linha-2 " is trimmed and put in upper case.
INSTANTIATE_TEST_SUITE_P(Casos, NomeDoArquivoTest,
                         ::testing::Values(CasoNome{nullptr, "estacao01", "ESTACAO01", "ESTACAO01"},
                                           CasoNome{"", " Linha-2 ", "LINHA-2", "LINHA-2"},
                                           CasoNome{"remota01", "estacao01", "REMOTA01", "REMOTA01"},
                                           CasoNome{"Console", "estacao01", "ESTACAO01", "ESTACAO01"},
                                           CasoNome{"abc", "estacao01", "ESTACAO01", "ESTACAO01"},
                                           CasoNome{"rem?01", "estacao01", "ESTACAO01", "REM?01"},
                                           CasoNome{nullptr, "est?01", "@", "EST?01"},
                                           CasoNome{nullptr, "ab", "@", "@"},
                                           CasoNome{nullptr, "MS Sans Serif", "@", "@"},
                                           CasoNome{nullptr, nullptr, "@", "@"},
                                           CasoNome{"remota01", nullptr, "REMOTA01", "REMOTA01"}));

}  // namespace
}  // namespace korva::session
