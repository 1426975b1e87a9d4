/*
 * Sends raw bytes to the default CUPS printer as one job holding one document. The constructor
 * creates the job and opens the document, escrever streams into it and finalizar closes it; the
 * destructor cancels a job whose document is still open. All calls share the default CUPS
 * connection, which belongs to the thread, so one job has to be handled from start to end on a
 * single thread.
 */
#include "TrabalhoCups.h"

#include "ErroEtiqueta.h"

#include <cups/cups.h>

#include <memory>

namespace korva::labels {

namespace {

QString ultimoErro() {
    return QString::fromUtf8(cupsLastErrorString());
}

[[noreturn]] void falhar(const QString& oQue) {
    throw ErroEtiqueta(QStringLiteral("%1: %2").arg(oQue, ultimoErro()));
}

}  // namespace

TrabalhoCups::TrabalhoCups(const QString& titulo) {
    // A null name asks for the default destination. CUPS allocates the result, and the deleter
    // frees it even when a later step throws.
    std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)> destino(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr), [](cups_dest_t* d) { cupsFreeDests(1, d); });
    if (!destino)
        falhar(QStringLiteral("Impressora padrão não encontrada"));
    destino_ = QString::fromUtf8(destino->name);
    const QByteArray nome = destino_.toUtf8();
    const QByteArray tituloUtf8 = titulo.toUtf8();
    id_ = cupsCreateJob(CUPS_HTTP_DEFAULT, nome.constData(), tituloUtf8.constData(), 0, nullptr);
    if (id_ == 0)
        falhar(QStringLiteral("Não foi possível criar o trabalho de impressão em %1").arg(destino_));
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, nome.constData(), id_, tituloUtf8.constData(), CUPS_FORMAT_RAW,
                          1) != HTTP_STATUS_CONTINUE) {
        // The error text is taken before cancelling, which would replace it. The cancel is
        // explicit because a constructor that throws never reaches the destructor.
        const QString erro = ultimoErro();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nome.constData(), id_, 0);
        throw ErroEtiqueta(
            QStringLiteral("Não foi possível iniciar o trabalho de impressão em %1: %2").arg(destino_, erro));
    }
    aberto_ = true;
}

TrabalhoCups::~TrabalhoCups() {
    if (!aberto_)
        return;
    // Not finished: end the request and take the job out of the queue.
    const QByteArray nome = destino_.toUtf8();
    cupsFinishDocument(CUPS_HTTP_DEFAULT, nome.constData());
    cupsCancelJob2(CUPS_HTTP_DEFAULT, nome.constData(), id_, 0);
}

void TrabalhoCups::escrever(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    // A throw here leaves aberto_ true, so the job is cancelled when the object is destroyed.
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) !=
        HTTP_STATUS_CONTINUE)
        falhar(QStringLiteral("Falha ao enviar para a impressora %1").arg(destino_));
}

void TrabalhoCups::finalizar() {
    if (!aberto_)
        return;
    // Cleared first, so the destructor does not finish the document a second time when the call
    // below fails and throws.
    aberto_ = false;
    const QByteArray nome = destino_.toUtf8();
    // IPP success codes run up to this one, so a job accepted with ignored or conflicting
    // attributes still counts as sent.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, nome.constData()) > IPP_STATUS_OK_CONFLICTING)
        falhar(QStringLiteral("Falha ao concluir o trabalho de impressão em %1").arg(destino_));
}

}  // namespace korva::labels
