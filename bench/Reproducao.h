#pragma once
// The statements the station sent for one recording, sent again as they were (text, types and
// values), with no screen around them: what the recording costs in the database and on the
// wire alone, once as the data layer sends them (each parsed and planned anew) and once
// prepared on the connection (parsed and planned once). Set against the station's own time,
// what is left is the client's work (datasets, widgets).

#include "Bancada.h"

#include <QByteArray>

#include <vector>

namespace korva::bench {

struct ComandoGravado {
    QByteArray sql;
    std::vector<Oid> tipos;
    std::vector<Valor> valores;
};

// While set, every statement the process sends is appended there (bench/Libpq.cpp).
void gravarComandos(std::vector<ComandoGravado>* destino);

// Sends the statements on `conn` `vezes` times; answers the median of one pass in ms.
// Prepared: each distinct text is prepared once (before the passes) and executed by name.
double reproduzir(PGconn* conn, const std::vector<ComandoGravado>& comandos, bool preparados, int vezes);

}  // namespace korva::bench
