/*
 * Turns the role password and the server's challenge into a proof that the password is known. The
 * password is stretched into a 32-byte key, a client key is drawn from that, and the client key
 * leaves only XORed with an HMAC keyed by its own hash. No state is kept between calls.
 */
#include "DesafioPapel.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace korva::session {

namespace {

constexpr auto kSha256 = QCryptographicHash::Sha256;

// The result has the length of a; bytes past the end of b stay unchanged. Both uses here pass
// 32-byte digests.
QByteArray ouExclusivo(QByteArray a, const QByteArray& b) {
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i)
        a[i] = char(a[i] ^ b[i]);
    return a;
}

}  // namespace

QByteArray chaveSalgadaPapel(const QString& senha, const QByteArray& sal, int iteracoes) {
    // One block of RFC 8018's PBKDF2: SHA-256 gives the 32 bytes needed.
    QMessageAuthenticationCode hmac(kSha256, senha.toUtf8());
    hmac.addData(sal);
    hmac.addData(QByteArray::fromHex("00000001"));
    QByteArray u = hmac.result();
    QByteArray chave = u;
    // The first round is done above, so iteracoes = 3 gives U1 ^ U2 ^ U3, and 1 or less gives U1
    // alone.
    for (int i = 1; i < iteracoes; ++i) {
        hmac.reset();
        hmac.addData(u);
        u = hmac.result();
        chave = ouExclusivo(chave, u);
    }
    return chave;
}

QByteArray respostaDesafioPapel(const QString& senha, const QByteArray& sal, int iteracoes,
                                const QByteArray& desafio) {
    const QByteArray chaveCliente =
        QMessageAuthenticationCode::hash("Client Key", chaveSalgadaPapel(senha, sal, iteracoes), kSha256);
    const QByteArray chaveGuardada = QCryptographicHash::hash(chaveCliente, kSha256);
    // Whoever holds the client key's hash can recompute this HMAC, XOR it away and hash what
    // remains to compare.
    return ouExclusivo(chaveCliente, QMessageAuthenticationCode::hash(desafio, chaveGuardada, kSha256));
}

}  // namespace korva::session
