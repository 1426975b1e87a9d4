/*
 * Sends one finished label text through a channel opened, written and closed within the call.
 */
#include "EnviarParaPorta.h"

#include "CanalPorta.h"
#include "ErroEtiqueta.h"

namespace korva::labels {

void enviarParaPorta(const QString& texto, const QString& porta) {
    enviarParaPorta(texto, porta, MapaPortas::daEstacao());
}

void enviarParaPorta(const QString& texto, const QString& porta, const MapaPortas& mapa) {
    if (texto.trimmed().isEmpty())
        return;
    try {
        CanalPorta canal;
        canal.abrir(porta, Codificacao::Utf8, mapa);
        canal.escreverLinha(texto);
        canal.descarregar();
        // Closed here because the channel's destructor swallows failures; a job that cannot be
        // finished must reach the handlers below.
        canal.fechar();
    } catch (const ImpressoraSemResposta&) {
        // Needs to come before the std::exception handler, which would also match it.
        throw;  // says which printer, and what to look at
    } catch (const std::exception&) {
        throw ErroEtiqueta(
            QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta));
    }
}

}  // namespace korva::labels
