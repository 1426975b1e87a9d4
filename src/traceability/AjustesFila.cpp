/*
 * Reads the queue sender's settings over the defaults already held by the structures, so a key
 * without a usable value leaves its default in place.
 */
#include "AjustesFila.h"

#include "session/ConfiguracaoLocal.h"

namespace korva::traceability {

// The prefix goes straight before each key name: an empty one reads "total_ms", and "x_" would
// read "x_total_ms".
PrazosHttp prazosDe(const session::ConfiguracaoLocal& configuracao, const QString& prefixo,
                    const PrazosHttp& padrao) {
    const auto valor = [&](const char* nome, int p) {
        return configuracao.positivo(u"rastreabilidade", prefixo + QLatin1String(nome), p);
    };
    return {valor("conexao_ms", padrao.conexaoMs), valor("leitura_ms", padrao.leituraMs),
            valor("total_ms", padrao.totalMs)};
}

ConfiguracaoFila configuracaoFilaDe(const session::ConfiguracaoLocal& configuracao) {
    ConfiguracaoFila c;
    // The default is narrowed to int on the way, so it must fit; the 180000 of atrasoMs does.
    const auto valor = [&](QStringView chave, qint64 padrao) {
        return configuracao.positivo(u"rastreabilidade", chave, int(padrao));
    };
    c.remetente.prazos = prazosDe(configuracao, QString(), c.remetente.prazos);
    c.remetente.primeiraPausaMs = valor(u"fila_primeira_pausa_ms", c.remetente.primeiraPausaMs);
    c.remetente.maiorPausaMs = valor(u"fila_maior_pausa_ms", c.remetente.maiorPausaMs);
    c.intervaloMs = valor(u"fila_intervalo_ms", c.intervaloMs);
    c.atrasoMs = valor(u"fila_aviso_ms", c.atrasoMs);
    return c;
}

}  // namespace korva::traceability
