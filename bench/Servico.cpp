/*
 * Runs an in-process simulator, points the integration registry tables at its address and puts the
 * saved values back on destruction. The constructor depends on its order: the simulator starts
 * before its address is read, and the registry is saved before it is overwritten. The destructor
 * rebuilds the old values from that saved JSON. In between, comportar can be called again to
 * change how the simulator answers.
 */
#include "Servico.h"

#include "Bancada.h"

#include <stdexcept>

namespace korva::bench {

namespace {

// Long enough to outlast every limit of the station's clients.
constexpr int kParaSempre = 1000000;
constexpr int kPenduradoMs = 60000;
constexpr int kGotaMs = 500;

}  // namespace

QString ServicoSimulado::nome(Modo modo) {
    switch (modo) {
        case Modo::Bem:
            return QStringLiteral("bem");
        case Modo::Fora:
            return QStringLiteral("fora");
        case Modo::Recusa:
            return QStringLiteral("recusa");
        case Modo::Pendurado:
            return QStringLiteral("pendurado");
        case Modo::Gotejando:
            return QStringLiteral("gotejando");
    }
    return {};
}

ServicoSimulado::ServicoSimulado(Modo modo) {
    sim_.iniciar();
    // The registry as the bench plant keeps it, to be put back as it was.
    registroAntes_ = admin().valor(
        "SELECT json_build_object('api', (SELECT json_agg(a) FROM korva_mat.integracao_api a),"
        "                         'recurso', (SELECT json_agg(r) FROM korva_mat.integracao_recurso "
        "r))::text");
    const QByteArray base = QByteArray::fromStdString(sim_.urlBase());
    // There is no WHERE, so each registered API gets the simulator's address. The pattern strips a
    // numbered prefix: "FORA DA BANCADA 12 X" becomes "X", and a name without the prefix stays as
    // it is.
    admin().exec(
        "UPDATE korva_mat.integracao_api SET nome = regexp_replace(nome, '^FORA DA BANCADA [0-9]+ ', ''), "
        "url = $1",
        {base});
    // For API 1, a resource named R becomes the base address followed by /Ecotrace/R.
    admin().exec(
        "UPDATE korva_mat.integracao_recurso SET stored_procedure = $1 || '/Ecotrace/' || nome_recurso "
        " WHERE id_integracao_api = 1",
        {base});
    comportar(modo);
}

ServicoSimulado::~ServicoSimulado() {
    try {
        // Rows are matched by id, and only the columns the constructor overwrote are put back.
        admin().exec(
            "UPDATE korva_mat.integracao_api a SET nome = o.nome, url = o.url "
            "  FROM json_populate_recordset(NULL::korva_mat.integracao_api, ($1::json)->'api') o "
            " WHERE a.id_integracao_api = o.id_integracao_api",
            {registroAntes_});
        admin().exec(
            "UPDATE korva_mat.integracao_recurso r SET stored_procedure = o.stored_procedure "
            "  FROM json_populate_recordset(NULL::korva_mat.integracao_recurso, ($1::json)->'recurso') o "
            " WHERE r.id_integracao_recurso = o.id_integracao_recurso",
            {registroAntes_});
        // What is still owed would only be tried against nothing from now on.
        admin().exec("DELETE FROM korva_mat.integracao_fila");
    } catch (const std::exception& e) {
        // An exception must not leave a destructor, so a failed restore is only reported and the
        // simulator is still stopped below.
        std::fprintf(stderr, "bench_estacao: registro de integração não reposto: %s\n", e.what());
    }
    sim_.parar();
}

void ServicoSimulado::comportar(Modo modo, const std::string& caminho) {
    // Starting from a clean, running simulator keeps modes from piling up: going from Fora to Bem
    // would otherwise leave it paused.
    sim_.limpaRoteiros();
    sim_.retomar();
    switch (modo) {
        case Modo::Bem:
            break;
        case Modo::Fora:
            // The pause takes no path, so caminho plays no part in this mode.
            sim_.pausar();
            break;
        case Modo::Recusa:
            sim_.programa(caminho, ecotrace_sim::Roteiro::erro(503, R"({"message":"manutenção"})"),
                          kParaSempre);
            break;
        case Modo::Pendurado:
            sim_.programa(caminho, ecotrace_sim::Roteiro::lento(kPenduradoMs), kParaSempre);
            break;
        case Modo::Gotejando:
            sim_.programa(caminho, ecotrace_sim::Roteiro::gotejar(kGotaMs), kParaSempre);
            break;
    }
}

int ServicoSimulado::pendentes() {
    return admin().valor("SELECT count(*) FROM korva_mat.integracao_fila WHERE entregue_em IS NULL").toInt();
}

}  // namespace korva::bench
