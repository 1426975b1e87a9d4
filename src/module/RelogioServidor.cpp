/*
 * Takes the signed distance between two clocks in milliseconds, so which one is ahead makes no
 * difference.
 */
#include "RelogioServidor.h"

namespace korva::module {

bool relogioCompativel(const QDateTime& servidor, const QDateTime& local) {
    constexpr qint64 limiteMs = 3LL * 60 * 60 * 1000;
    const qint64 diferenca = servidor.msecsTo(local);
    return diferenca >= -limiteMs && diferenca <= limiteMs;
}

}  // namespace korva::module
