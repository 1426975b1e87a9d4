/*
 * Reads the station's settings files into one map of sections and answers lookups from it. ler
 * parses one file's text and is run once per readable file, so the order of the files decides
 * which value wins. Each entry also keeps the file it came from, which caminhoDaEstacao needs to
 * resolve relative paths. Sections and keys are lower-cased both when stored and when looked up.
 * Nothing is cached between calls of daEstacao: each one reads the files again.
 */
#include "ConfiguracaoLocal.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace korva::session {

namespace {

// Names are compared in lower case, so the caller must lower them first. A section missing from
// this list has all its keys dropped by ler.
bool secaoConhecida(const QString& secao) {
    return secao == QLatin1String("portas") || secao == QLatin1String("impressoras") ||
           secao == QLatin1String("sons") || secao == QLatin1String("estacao") ||
           secao == QLatin1String("esperas") || secao == QLatin1String("rastreabilidade");
}

}  // namespace

QString semComentario(const QString& valor) {
    for (qsizetype i = 0; i < valor.size(); ++i) {
        // The test on the previous character keeps marks inside a value: "/tmp/a#1 # x" gives
        // "/tmp/a#1", and "# x" gives an empty text.
        if ((valor[i] == u'#' || valor[i] == u';') && (i == 0 || valor[i - 1].isSpace()))
            return valor.left(i).trimmed();
    }
    return valor.trimmed();
}

QString ConfiguracaoLocal::pastaDoSistema() {
    return QStringLiteral("/etc/korva");
}

QString ConfiguracaoLocal::pastaDoUsuario() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/korva");
}

QString ConfiguracaoLocal::arquivoDoSistema() {
    return pastaDoSistema() + QStringLiteral("/korva.conf");
}

QString ConfiguracaoLocal::arquivoDoUsuario() {
    return pastaDoUsuario() + QStringLiteral("/korva.conf");
}

ConfiguracaoLocal ConfiguracaoLocal::dosArquivos(const QStringList& arquivos) {
    ConfiguracaoLocal configuracao;
    for (const QString& caminho : arquivos) {
        QFile file(caminho);
        // isFile also rejects folders. A skipped file is not an error: the settings read so far
        // stay as they are.
        if (caminho.isEmpty() || !QFileInfo(caminho).isFile() || !file.open(QIODevice::ReadOnly))
            continue;
        configuracao.ler(file.readAll(), caminho);
    }
    return configuracao;
}

ConfiguracaoLocal ConfiguracaoLocal::daEstacao(const QString& doSistema, const QString& doUsuario) {
    const QString unico = qEnvironmentVariable("KORVA_CONF");
    // There is no fallback here: if the named file cannot be read, the settings are empty and the
    // defaults of the callers apply.
    if (!unico.isEmpty())
        return dosArquivos({unico});
    return dosArquivos({doSistema, doUsuario});
}

void ConfiguracaoLocal::ler(const QByteArray& texto, const QString& arquivo) {
    lidos_ << arquivo;
    QString conteudo = QString::fromUtf8(texto);
    // Left in place, the mark would become part of the first line, and a section header there
    // would not be recognised.
    if (conteudo.startsWith(QChar(0xFEFF)))
        conteudo.remove(0, 1);
    QString secao;  // empty: before any section, or a section we do not know
    for (const QStringView linhaBruta : QStringView(conteudo).split(u'\n')) {
        const QString linha = linhaBruta.trimmed().toString();
        if (linha.isEmpty() || linha.startsWith(u'#') || linha.startsWith(u';'))
            continue;
        if (linha.startsWith(u'[')) {
            // "[name]", optionally followed by a comment; anything else leaves no section open,
            // so what follows a broken header is not taken as part of the section before it.
            const qsizetype fim = linha.indexOf(u']');
            const QString nome = fim > 0 ? linha.mid(1, fim - 1).trimmed().toLower() : QString();
            // "[sons] # x" opens sons, while "[sons] x" and "[sons" open nothing, so the keys
            // below them are skipped until the next good header.
            const bool inteira = fim > 0 && semComentario(linha.mid(fim + 1)).isEmpty();
            secao = inteira && secaoConhecida(nome) ? nome : QString();
            continue;
        }
        // The first "=" splits the line, so a value may contain others. Position 0 means there is
        // no key.
        const qsizetype igual = linha.indexOf(u'=');
        if (secao.isEmpty() || igual <= 0)
            continue;
        const QString chave = linha.left(igual).trimmed().toLower();
        const QString valor = semComentario(linha.mid(igual + 1));
        // An empty value is not stored, so "COM1=" in a later file does not clear the COM1 of an
        // earlier one.
        if (!chave.isEmpty() && !valor.isEmpty())
            secoes_[secao].insert(chave, Entrada{valor, arquivo});
    }
}

QString ConfiguracaoLocal::valor(QStringView secao, QStringView chave) const {
    // The parameter hides the method of the same name, hence this->. A missing section or key
    // yields a default entry, whose texts are empty.
    return this->secao(secao).value(chave.toString().toLower()).valor;
}

int ConfiguracaoLocal::positivo(QStringView secao, QStringView chave, int padrao) const {
    bool ok = false;
    const int v = valor(secao, chave).toInt(&ok);
    // Text such as "5s", a number too large for int, 0 and negatives all give the default.
    return ok && v > 0 ? v : padrao;
}

QString ConfiguracaoLocal::arquivo(QStringView secao, QStringView chave) const {
    return this->secao(secao).value(chave.toString().toLower()).arquivo;
}

ConfiguracaoLocal::Secao ConfiguracaoLocal::secao(QStringView secao) const {
    return secoes_.value(secao.toString().toLower());
}

// The environment value and padrao are returned as they are; only a value from the file is
// resolved. "sons/erro.wav" given by /etc/korva/korva.conf becomes /etc/korva/sons/erro.wav, and
// an absolute path stays unchanged.
QString caminhoDaEstacao(const char* variavel, QStringView secao, QStringView chave, const QString& padrao) {
    const QString doAmbiente = qEnvironmentVariable(variavel);
    if (!doAmbiente.isEmpty())
        return doAmbiente;
    const ConfiguracaoLocal configuracao = ConfiguracaoLocal::daEstacao();
    const QString doArquivo = configuracao.valor(secao, chave);
    if (doArquivo.isEmpty())
        return padrao;
    return QFileInfo(configuracao.arquivo(secao, chave)).dir().absoluteFilePath(doArquivo);
}

int tempoLimiteImpressoraMs(const ConfiguracaoLocal& configuracao) {
    bool ok = false;
    const int ms = configuracao.valor(u"impressoras", u"tempo_limite_ms").toInt(&ok);
    // Zero is refused along with negatives and bad text, so the result is above 0 whatever the
    // file holds.
    return ok && ms > 0 ? ms : kTempoLimiteImpressoraPadraoMs;
}

int tempoLimiteImpressoraMs() {
    return tempoLimiteImpressoraMs(ConfiguracaoLocal::daEstacao());
}

}  // namespace korva::session
