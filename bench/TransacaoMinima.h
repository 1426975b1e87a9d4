#pragma once
// The yardstick of a recording: the same writes the station made for a half, made again by hand
// with plain libpq in one transaction.
//
// CapturaEscritas looks at the database around one recording of the station (before F9 and
// after it, outside what is timed) and turns what changed into statements: the record's update
// (only the columns that changed, guarded so that a half is classified once), the weighing's
// update when the run linked or updated one, and the rows it added (anomalies, occurrences,
// the audit row). Replayed from the same starting state (bancada.repor()), they write the same
// rows. Each is timed plain (one round trip per statement, as any client would) and pipelined
// (libpq's pipeline mode: the whole transaction in one round trip).

#include "Bancada.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <map>

namespace korva::bench {

struct Escrita {
    QByteArray sql;
    std::vector<Valor> valores;
    bool umaLinha = false;  // must touch exactly one row (the record's guarded update)
};

struct EscritasMeia {
    QString codigo;
    std::vector<Escrita> escritas;
};

class CapturaEscritas {
  public:
    void antes(const QVariant& idRegistro, const QString& banda);
    EscritasMeia depois(const QString& codigo);

  private:
    QVariant idRegistro_;
    QString banda_;
    QJsonObject registro_;
    std::map<QString, QJsonObject> pesagens_;
    QByteArray anomalia_, ocorrencia_, auditoria_;
};

// BEGIN, the writes, COMMIT: one round trip each. Answers the milliseconds; throws on failure.
double gravarMinimaSimples(PGconn* conn, const EscritasMeia& meia);
// The same in libpq's pipeline mode, one round trip.
double gravarMinimaPipeline(PGconn* conn, const EscritasMeia& meia);

}  // namespace korva::bench
