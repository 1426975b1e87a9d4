/*
 * Sends a recorded list of statements over one connection, pass after pass, and times each pass as
 * a whole. Preparing comes before the first clock starts and deallocating after the last one
 * stops, so neither is measured. Every prepare and execute result is checked, and the first
 * failure ends the replay with an exception.
 */
#include "Reproducao.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

namespace korva::bench {

namespace {

void conferir(PGconn* conn, PGresult* r, const QByteArray& sql) {
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
        throw std::runtime_error("reprodução: " + sql.left(80).toStdString() + ": " + PQerrorMessage(conn));
}

// The pointers borrow the bytes held in c, so c must outlive them. An empty value becomes a null
// pointer, which libpq sends as SQL NULL.
std::vector<const char*> ponteiros(const ComandoGravado& c) {
    std::vector<const char*> p;
    for (const Valor& v : c.valores)
        p.push_back(v ? v->constData() : nullptr);
    return p;
}

}  // namespace

double reproduzir(PGconn* conn, const std::vector<ComandoGravado>& comandos, bool preparados, int vezes) {
    std::map<QByteArray, std::string> nomes;
    if (preparados) {
        for (const ComandoGravado& c : comandos) {
            // The text alone is the key: a repeated text reuses the first one's name and parameter
            // types.
            if (nomes.count(c.sql))
                continue;
            const std::string nome = "bench_" + std::to_string(nomes.size());
            Resultado r(PQprepare(conn, nome.c_str(), c.sql.constData(), static_cast<int>(c.tipos.size()),
                                  c.tipos.data()));
            conferir(conn, r.get(), c.sql);
            nomes[c.sql] = nome;
        }
    }
    std::vector<double> passes;
    for (int i = 0; i < vezes; ++i) {
        const Relogio::time_point inicio = Relogio::now();
        for (const ComandoGravado& c : comandos) {
            const std::vector<const char*> p = ponteiros(c);
            Resultado r(preparados ? PQexecPrepared(conn, nomes[c.sql].c_str(), static_cast<int>(p.size()),
                                                    p.data(), nullptr, nullptr, 0)
                                   : PQexecParams(conn, c.sql.constData(), static_cast<int>(p.size()),
                                                  c.tipos.data(), p.data(), nullptr, nullptr, 0));
            conferir(conn, r.get(), c.sql);
        }
        passes.push_back(msDesde(inicio));
    }
    // Frees the names, so a later call on this connection can start at bench_0 again.
    if (preparados)
        Resultado(PQexec(conn, "DEALLOCATE ALL"));
    std::sort(passes.begin(), passes.end());
    // With 15 passes this is index 7, the eighth fastest; an even count takes the upper of the
    // middle two. vezes must be at least 1.
    return passes[passes.size() / 2];
}

}  // namespace korva::bench
