#include "Planos.h"

#include "Bancada.h"
#include "EstacaoBancada.h"
#include "Etiqueta.h"
#include "Reproducao.h"

#include "station/tela/Paineis.h"

#include <cstdio>
#include <functional>
#include <stdexcept>

namespace korva::bench {

namespace {

bool capturando = false;

}  // namespace

bool capturandoPlanos() {
    return capturando;
}

void capturarPlanos(bool sim) {
    capturando = sim;
}

namespace {

// Start-up, five readings and recordings, a refresh of the classified list and a label, each
// phase announced first. Answers what went wrong (empty: nothing).
struct GravacaoVista {
    QString codigo;
    TemposGravacao tempos;
    std::vector<ComandoGravado> comandos;  // F9 to the commit
};

QStringList percorrer(const std::function<void(const QByteArray&)>& fase,
                      std::vector<GravacaoVista>* gravacoes = nullptr) {
    QStringList problemas;
    try {
        prepararPlanta();
        reporDia();
        const int layout = layoutDaPlanta();
        EstacaoBancada estacao(nomeEstacao(1));
        fase("abertura");
        estacao.abrir();
        if (!estacao.pronta())
            problemas << QStringLiteral("a tela não ficou pronta");
        fase("escolha do endereço (XF116)");
        estacao.escolherEndereco(6);
        // Band B of 11 on rail 6; both bands of 12 (lot 3187, a steer) on rail 2, which takes one
        // product only, so the product check of the address has work to do; both bands of 23
        // (lot 3188, whose first band A takes a waiting weighing) on rail 6 again.
        const QString dia = dataEtiqueta();
        for (const char* meia : {"0111B", "0112A", "0112B", "0123A", "0123B"}) {
            const QString curto = QString::fromLatin1(meia);
            const QString codigo = curto.left(4) + dia + curto.right(1);
            if (curto == QLatin1String("0112A") || curto == QLatin1String("0123A")) {
                const int endereco = curto == QLatin1String("0112A") ? 2 : 6;
                fase("escolha do endereço (XF11" + QByteArray::number(endereco) + ")");
                estacao.escolherEndereco(endereco);
            }
            fase("leitura " + codigo.toUtf8());
            if (!estacao.ler(codigo)) {
                problemas << QStringLiteral("%1 não foi carregado").arg(codigo);
                continue;
            }
            fase("gravação (F9) " + codigo.toUtf8());
            GravacaoVista vista{codigo, {}, {}};
            gravarComandos(&vista.comandos);
            vista.tempos = estacao.gravar();
            gravarComandos(nullptr);
            if (!vista.tempos.gravou)
                problemas << QStringLiteral("%1 não foi gravado").arg(codigo);
            else if (gravacoes) {
                vista.comandos.resize(vista.tempos.comandosAteCommit);
                gravacoes->push_back(std::move(vista));
            }
            // The band order check tells halves apart by the second they were classified in.
            fase("ocioso");
            EstacaoBancada::ocioso(1100);
        }
        fase("atualização do painel (timer de 5 s)");
        estacao.tela()->paineis().TimerClassificadosTimer();
        fase("etiqueta (3 peças)");
        renderizarEtiqueta(estacao.conexao(), layout, QStringLiteral("0112"), QStringLiteral("A"),
                           QStringLiteral("/dev/null"));
        problemas << estacao.mensagens();
        estacao.fechar();
        if (gravacoes && !gravacoes->empty()) {
            fase("os comandos de cada gravação, reproduzidos sem a tela (mediana de 15 passagens)");
            perfilDeComandos(nullptr);
            Conexao conexao;
            std::printf("%-16s %10s %9s %13s %13s %10s\n", "meia", "F9→commit", "comandos", "banco (tela)",
                        "reproduzidos", "preparados");
            for (const GravacaoVista& g : *gravacoes) {
                const double simples = reproduzir(conexao.pg(), g.comandos, false, 15);
                const double preparados = reproduzir(conexao.pg(), g.comandos, true, 15);
                std::printf("%-16s %7.2f ms %9zu %10.2f ms %10.2f ms %7.2f ms\n",
                            g.codigo.toUtf8().constData(), g.tempos.ateCommit, g.comandos.size(),
                            g.tempos.bancoAteCommit, simples, preparados);
            }
        }
        fase("fim");
        reporDia();
    } catch (const std::exception& e) {
        problemas << QString::fromUtf8(e.what());
    }
    return problemas;
}

int concluir(const char* modo, const QStringList& problemas) {
    for (const QString& p : problemas)
        std::printf("bench_estacao %s: %s\n", modo, p.toUtf8().constData());
    return problemas.isEmpty() ? 0 : 1;
}

}  // namespace

int executarPlanos() {
    return concluir("--planos", percorrer([](const QByteArray& nome) {
                        std::fprintf(stderr, "-- bench_estacao: %s\n", nome.constData());
                        std::fflush(stderr);
                    }));
}

int executarPerfil() {
    std::vector<GravacaoVista> gravacoes;
    const QStringList problemas = percorrer(
        [](const QByteArray& nome) {
            // The bench's own statements (set-up, reset) stay out of the profile.
            perfilDeComandos(nome == "fim" ? nullptr : stdout);
            std::printf("\n== %s\n", nome.constData());
            std::fflush(stdout);
        },
        &gravacoes);
    perfilDeComandos(nullptr);
    return concluir("--perfil", problemas);
}

}  // namespace korva::bench
