#include "TrabalhadorFila.h"

#include "data/Connection.h"

#include <chrono>

namespace korva::traceability {

TrabalhadorFila::TrabalhadorFila(AbreConexao abre, const Configuracao& configuracao, AoInformar aoInformar,
                                 AoFalhar aoFalhar)
    : abre_(std::move(abre)),
      configuracao_(configuracao),
      aoInformar_(std::move(aoInformar)),
      aoFalhar_(std::move(aoFalhar)) {
    thread_ = std::thread([this] { executar(); });
}

TrabalhadorFila::~TrabalhadorFila() {
    parar();
}

void TrabalhadorFila::acordar() {
    {
        const std::lock_guard<std::mutex> trava(mutex_);
        acordado_ = true;
    }
    sinal_.notify_one();
}

void TrabalhadorFila::parar() {
    {
        const std::lock_guard<std::mutex> trava(mutex_);
        parar_ = true;
    }
    sinal_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void TrabalhadorFila::executar() {
    std::unique_ptr<data::Connection> conexao;
    std::unique_ptr<RemetenteFila> remetente;
    while (!parar_.load()) {
        qint64 espera = configuracao_.intervaloMs;
        bool emPausa = false;
        try {
            if (!conexao) {
                conexao = abre_();
                remetente = std::make_unique<RemetenteFila>(*conexao, configuracao_.remetente, &parar_);
            }
            remetente->enviarVencidos();
            if (parar_.load())
                break;
            const SituacaoFila situacao = situacaoFila(*conexao, configuracao_.atrasoMs);
            if (aoInformar_)
                aoInformar_(situacao);
            espera = remetente->esperaMs(configuracao_.intervaloMs);
            emPausa = remetente->falhasSeguidas() > 0;
        } catch (const std::exception& erro) {
            if (aoFalhar_)
                aoFalhar_(QString::fromUtf8(erro.what()));
            // The database out of reach, or a statement refused: everything owed stays owed.
            // A connection that could not be opened is opened anew next time; one whose link
            // broke opens again by itself on its next statement.
            if (!conexao || !conexao->isOpen()) {
                remetente.reset();
                conexao.reset();
            }
        }
        ++passos_;
        std::unique_lock<std::mutex> trava(mutex_);
        sinal_.wait_for(trava, std::chrono::milliseconds(espera),
                        [&] { return parar_.load() || (acordado_ && !emPausa); });
        acordado_ = false;
    }
}

}  // namespace korva::traceability
