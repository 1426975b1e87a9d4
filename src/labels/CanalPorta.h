#pragma once
// The port text channel every label writer sends its bytes through.
//
// "TSPRN" starts a raw job on the CUPS default destination; any other name is opened for
// writing as the device or file the station's port map gives it (MapaPortas), created or
// emptied. Texts are converted to the channel's encoding and passed on unchanged otherwise.
// Open, write and close failures raise ErroEtiqueta with the system's own text.

#include "MapaPortas.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace korva::labels {

class TrabalhoCups;

enum class Codificacao { CodePage, Utf8 };

class CanalPorta {
  public:
    CanalPorta();
    ~CanalPorta();  // closes, ignoring failures; call fechar() to see them
    CanalPorta(const CanalPorta&) = delete;
    CanalPorta& operator=(const CanalPorta&) = delete;

    static bool ehSpooler(const QString& porta);

    // The workstation's port map applies unless one is given.
    void abrir(const QString& porta, Codificacao codificacao);
    void abrir(const QString& porta, Codificacao codificacao, const MapaPortas& mapa);
    bool aberto() const;

    void escrever(const QString& texto);
    void escreverLinha(const QString& texto);  // the text followed by CR LF
    void escreverBytes(const QByteArray& bytes);
    void descarregar();
    void fechar();

  private:
    QByteArray codificar(const QString& texto) const;

    QString porta_;
    QString dispositivo_;
    Codificacao codificacao_ = Codificacao::CodePage;
    int fd_ = -1;
    std::unique_ptr<TrabalhoCups> trabalho_;
};

}  // namespace korva::labels
