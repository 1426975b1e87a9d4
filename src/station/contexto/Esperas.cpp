#include "Esperas.h"

#include "forms/ControleMensagem.h"
#include "forms/Mensagem7.h"
#include "session/ConfiguracaoLocal.h"

namespace korva::station {

static_assert(kIntervaloAvisoPadraoMs == forms::ControleMensagem::kIntervaloAutoFechar);

namespace {

int ms(const session::ConfiguracaoLocal& configuracao, QStringView secao, QStringView chave, int padrao) {
    bool ok = false;
    const int valor = configuracao.valor(secao, chave).toInt(&ok);
    return ok && valor > 0 ? valor : padrao;
}

traceability::PrazosHttp prazos(const session::ConfiguracaoLocal& configuracao, const QString& prefixo,
                                const traceability::PrazosHttp& padrao) {
    const auto valor = [&](const char* nome, int p) {
        return ms(configuracao, u"rastreabilidade", prefixo + QLatin1String(nome), p);
    };
    return {valor("conexao_ms", padrao.conexaoMs), valor("leitura_ms", padrao.leituraMs),
            valor("total_ms", padrao.totalMs)};
}

}  // namespace

Esperas Esperas::de(const session::ConfiguracaoLocal& configuracao) {
    Esperas e;
    e.avisoMs = ms(configuracao, u"esperas", u"aviso_ms", e.avisoMs);
    e.outraEstacaoMs = ms(configuracao, u"esperas", u"outra_estacao_ms", e.outraEstacaoMs);
    e.etiquetaBrancoMs = ms(configuracao, u"esperas", u"etiqueta_branco_ms", e.etiquetaBrancoMs);
    e.rastreabilidade = prazos(configuracao, QString(), e.rastreabilidade);
    e.graduacao = prazos(configuracao, QStringLiteral("graduacao_"), e.graduacao);
    const auto rastreabilidade = [&](QStringView chave, int padrao) {
        return ms(configuracao, u"rastreabilidade", chave, padrao);
    };
    e.filaPrimeiraPausaMs = rastreabilidade(u"fila_primeira_pausa_ms", e.filaPrimeiraPausaMs);
    e.filaMaiorPausaMs = rastreabilidade(u"fila_maior_pausa_ms", e.filaMaiorPausaMs);
    e.filaIntervaloMs = rastreabilidade(u"fila_intervalo_ms", e.filaIntervaloMs);
    e.filaAvisoMs = rastreabilidade(u"fila_aviso_ms", e.filaAvisoMs);
    e.graduacaoFalhas = rastreabilidade(u"graduacao_falhas", e.graduacaoFalhas);
    e.graduacaoPausaMs = rastreabilidade(u"graduacao_pausa_ms", e.graduacaoPausaMs);
    return e;
}

Esperas Esperas::daEstacao() {
    return de(session::ConfiguracaoLocal::daEstacao());
}

}  // namespace korva::station
