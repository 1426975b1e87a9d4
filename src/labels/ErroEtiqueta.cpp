/*
 * Words the failure of a printer that ran out of time, and gets the operator's text back out of a
 * caught exception.
 */
#include "ErroEtiqueta.h"

#include "data/DatabaseError.h"

namespace korva::labels {

namespace {

// "5", "0,3", "2,5": seconds as the operator reads them.
QString segundos(int ms) {
    // The division is by 1000.0 to keep fractions, and 'g' drops trailing zeros: 2500 gives "2.5",
    // then "2,5".
    return QString::number(ms / 1000.0, 'g', 10).replace(u'.', u',');
}

}  // namespace

ImpressoraSemResposta::ImpressoraSemResposta(const QString& porta, int tempoLimiteMs)
    : ErroEtiqueta(QStringLiteral("A impressora %1 não responde (tempo limite de %2 s esgotado). Verifique "
                                  "papel, cabo e se está ligada.")
                       .arg(porta.trimmed(), segundos(tempoLimiteMs))),
      porta_(porta.trimmed()) {}

// The most specific source wins: message() of the two known types, otherwise what() read as UTF-8.
QString textoDaFalha(const std::exception& e) {
    if (const auto* etiqueta = dynamic_cast<const ErroEtiqueta*>(&e))
        return etiqueta->message();
    if (const auto* banco = dynamic_cast<const data::DatabaseError*>(&e))
        return banco->message();
    return QString::fromUtf8(e.what());
}

}  // namespace korva::labels
