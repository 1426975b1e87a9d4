#include "Estorno.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "forms/ControleMensagem.h"
#include "forms/Mensagem7.h"
#include "station/contexto/Camaras.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"

namespace korva::station {

namespace {

// A record another station's run holds (the other band of the carcass, its operator answering a
// question inside the run) is waited for the other-station wait at most, not for as long as the
// run lasts.
const char* const kSqlEsperaLimitada =
    "SELECT set_config('lock_timeout', CAST(:ESPERA_MS AS integer) || 'ms', true)";

const char* const kSqlEstorno =
    "SELECT korva_pec.pkg_registro_abate_estornar_classificacao_final(\n"
    "         CAST(:p_id_registro_abate AS double precision), CAST(:p_banda AS varchar))";

}  // namespace

Estorno::Estorno(ContextoEstacao& ctx) : ctx_(ctx) {}

void Estorno::abrirClassificadas() {
    ctx_.dados.abrirCarcacasClassificadas(ctx_.empresa(), ctx_.dataAbate(), ctx_.estado.FVerificaTerminalDIF,
                                          ctx_.porBanda());
}

void Estorno::bEstornoClick() {
    Ocupado ocupado(ctx_);
    try {
        estornar();
    } catch (...) {
        // The panels are refreshed before the failure is shown; the undo's own failure is the
        // one the operator needs to see.
        try {
            atualizar();
        } catch (...) {
        }
        throw;
    }
    atualizar();
}

void Estorno::estornar() {
    data::ClientDataSet& classificadas = ctx_.dados.CDS_CarcacasClassificadas;
    abrirClassificadas();
    if (classificadas.isEmpty()) {
        ctx_.MostraMensagem(QStringLiteral("Atenção! Não existem classificações a serem estornadas!"), 12);
        return;
    }
    if (!ctx_.mensagens.confirmar(&ctx_.janela,
                                  QStringLiteral("Confirma o Estorno da Última Classificação realizada ?")))
        return;
    // The undo commits on its own, apart from any recording.
    data::Transaction transacao(ctx_.conexao);
    ctx_.conexao.execute(QString::fromLatin1(kSqlEsperaLimitada),
                         {{QStringLiteral("ESPERA_MS"), ctx_.esperas.outraEstacaoMs}});
    try {
        ctx_.conexao.execute(
            QString::fromLatin1(kSqlEstorno),
            {{QStringLiteral("p_id_registro_abate"),
              classificadas.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).value()},
             {QStringLiteral("p_banda"), classificadas.fieldByName(QStringLiteral("BANDA")).asString()}});
    } catch (const data::DatabaseError& erro) {
        if (erro.sqlState() != QLatin1String("55P03"))  // lock_not_available
            throw;
        transacao.rollback();
        ctx_.MostraMensagem(QStringLiteral("A Sequência ") +
                                classificadas.fieldByName(QStringLiteral("SEQUENCIA_ABATE")).asString() +
                                QStringLiteral(" está em uso por outra estação! Estorne novamente."),
                            12);
        return;
    }
    transacao.commit();
}

void Estorno::atualizar() {
    DadosEstacao& d = ctx_.dados;
    abrirClassificadas();
    data::ClientDataSet& enderecos = d.cds_Endereco;
    if (enderecos.isActive() && !enderecos.isEmpty()) {
        recarregarEnderecos(ctx_, enderecos.fieldByName(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")).value());
        reabrirCamaraAtual(ctx_);
    }
    d.abrirUltimaClassificacao(ctx_.empresa(), ctx_.dataAbate(), ctx_.estado.FVerificaTerminalDIF);
}

}  // namespace korva::station
