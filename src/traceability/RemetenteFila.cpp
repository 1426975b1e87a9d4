/*
 * Takes due sends from the queue one at a time and lets the client attempt each while the row's
 * transaction is still open. The count of failures in a row sets the length of the pause. Together
 * with the end time stored after a failure, it decides whether a pass may start and how long the
 * caller should wait.
 */
#include "RemetenteFila.h"

#include "FMXEcoTrace.h"
#include "FilaIntegracao.h"
#include "data/Connection.h"

#include <algorithm>

namespace korva::traceability {

RemetenteFila::RemetenteFila(data::Connection& conexao, const ConfiguracaoRemetente& configuracao,
                             const std::atomic<bool>* parar)
    : conexao_(conexao), configuracao_(configuracao), parar_(parar) {}

qint64 RemetenteFila::pausaMs() const {
    if (falhasSeguidas_ == 0)
        return 0;
    // From 1000 ms with a maximum of 300000, failures in a row give 1000, 2000, 4000 and so on;
    // the ninth gives 256000, the tenth is cut to 300000. The loop stops at the maximum, so a long
    // run of failures cannot overflow the value.
    qint64 pausa = std::max<qint64>(1, configuracao_.primeiraPausaMs);
    for (int i = 1; i < falhasSeguidas_ && pausa < configuracao_.maiorPausaMs; ++i)
        pausa *= 2;
    return std::min(pausa, configuracao_.maiorPausaMs);
}

bool RemetenteFila::enviarUm(Passo& passo) {
    data::Transaction transacao(conexao_);
    const std::optional<EnvioFila> envio = tomarProximo(conexao_);
    if (!envio) {
        transacao.commit();
        return false;
    }
    TFMXEcoTrace cliente;
    cliente.setIdApiIntegracao(0);
    cliente.setCodigoEmpresaAutenticacao(envio->codigoEmpresa);
    cliente.setSQLConexao(&conexao_);
    cliente.setPrazos(configuracao_.prazos, configuracao_.prazos);
    cliente.setInterromper(parar_);
    // The pause this failure would start, should the attempt fail.
    ++falhasSeguidas_;
    const qint64 pausaSeFalhar = pausaMs();
    --falhasSeguidas_;
    const ResultadoEnvioFila resultado = cliente.EnviaPendenteMETODO(*envio, pausaSeFalhar);
    transacao.commit();
    if (resultado.entregue) {
        falhasSeguidas_ = 0;
        ++passo.entregues;
    } else {
        ++falhasSeguidas_;
        fimDaPausa_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(pausaSeFalhar);
        ++passo.falhas;
    }
    return true;
}

qint64 RemetenteFila::restoDaPausaMs() const {
    if (falhasSeguidas_ == 0)
        return 0;
    // Rounded up: 0.4 ms left counts as 1, so a pass cannot start just before the pause ends.
    const auto resto =
        std::chrono::ceil<std::chrono::milliseconds>(fimDaPausa_ - std::chrono::steady_clock::now());
    return std::max<qint64>(0, resto.count());
}

RemetenteFila::Passo RemetenteFila::enviarVencidos() {
    Passo passo;
    if (restoDaPausaMs() > 0)
        return passo;
    bool algum = false;
    while (!(parar_ && parar_->load()) && passo.falhas == 0) {
        if (!enviarUm(passo))
            break;
        algum = true;
    }
    nadaTomado_ = !algum;
    return passo;
}

qint64 RemetenteFila::esperaMs(qint64 maximo) {
    if (falhasSeguidas_ > 0)
        return std::min(restoDaPausaMs(), maximo);
    const std::optional<qint64> proximo = msAteProximo(conexao_);
    if (!proximo)
        return maximo;
    // Due but not taken: another sender holds it, for as long as its attempt lasts.
    const qint64 piso = nadaTomado_ ? kEsperaOcupadoMs : 0;
    // A send due now, after a pass that took nothing, gives 100 ms instead of 0, which keeps the
    // caller from spinning. The maximum must not be negative.
    return std::clamp<qint64>(std::max(*proximo, piso), 0, maximo);
}

}  // namespace korva::traceability
