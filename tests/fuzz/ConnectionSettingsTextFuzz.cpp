// The settings text the host hands DBSyncXE ("SERVER NAME=...\r\nUSER NAME=...").
//
// Besides not failing on any bytes, the reading must agree with a plain line-by-line reading of
// the same text: every line with "=" whose name can be asked for gives, for that name in any
// case, the value of the first such line; and a line put in front of any text is read as it is.

#include "Fuzz.h"

#include "session/ConnectionSettingsText.h"

#include <QHash>
#include <QStringDecoder>

#include <cmath>
#include <vector>

namespace {

using korva::session::ConnectionSettingsText;

// The text as the module decodes it: UTF-8 when valid, else Latin-1.
QString decodificar(const QByteArray& texto) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decodificado = utf8.decode(texto);
    return utf8.hasError() ? QString::fromLatin1(texto) : decodificado;
}

// Lines ended by CR LF, LF or CR, one character at a time.
std::vector<QString> linhas(const QString& texto) {
    std::vector<QString> saida(1);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n')
                ++i;
            saida.emplace_back();
        } else {
            saida.back() += c;
        }
    }
    return saida;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray texto = korva::fuzz::bytes(dados, tamanho);
    const ConnectionSettingsText lido = ConnectionSettingsText::parse(texto);

    for (const char* chave :
         {korva::session::kServerName, korva::session::kUserName, korva::session::kPassword,
          korva::session::kDefaultCompany, korva::session::kRolePassword})
        KORVA_FUZZ_EXIGE(lido.valueOrEmpty(chave) == lido.value(chave).value_or(QString()));
    KORVA_FUZZ_EXIGE(
        std::isfinite(korva::session::companyFromText(lido.value(korva::session::kDefaultCompany))));

    // The first line of each name, read here without the parser.
    QHash<QString, QString> primeiros;
    std::vector<QString> nomes;
    for (const QString& linha : linhas(decodificar(texto))) {
        const qsizetype igual = linha.indexOf(u'=');
        if (igual < 0)
            continue;
        const QString nome = linha.left(igual);
        if (!primeiros.contains(nome.toUpper())) {
            primeiros.insert(nome.toUpper(), linha.mid(igual + 1));
            nomes.push_back(nome);
        }
    }
    for (const QString& nome : nomes) {
        // value() takes a C string in Latin-1: names outside it, or with a NUL, cannot be asked for.
        const QByteArray latin1 = nome.toLatin1();
        if (QString::fromLatin1(latin1) != nome || latin1.contains('\0'))
            continue;
        const std::optional<QString> valor = lido.value(latin1.constData());
        KORVA_FUZZ_EXIGE(valor.has_value());
        KORVA_FUZZ_EXIGE(*valor == primeiros.value(nome.toUpper()));
        KORVA_FUZZ_EXIGE(lido.value(latin1.toLower().constData()) == valor);
    }

    // A line in front of anything is read whole; the first line of a name wins.
    const ConnectionSettingsText comPrimeira =
        ConnectionSettingsText::parse(QByteArrayLiteral("server name=servico-fuzz\n") + texto);
    KORVA_FUZZ_EXIGE(comPrimeira.value(korva::session::kServerName) == QStringLiteral("servico-fuzz"));
    return 0;
}
