#pragma once
// The port text channel every label writer sends its bytes through.
//
// "TSPRN" starts a raw job on the CUPS default destination; any other name is opened for
// writing as the device or file the station's port map gives it (MapaPortas), created or
// emptied. Texts are converted to the channel's encoding and passed on unchanged otherwise.
// Open, write and close failures raise ErroEtiqueta with the system's own text.
//
// A device never holds the station without a bound: a job (open, every write, close) waits on its
// device for at most the station's time limit in all (session::tempoLimiteImpressoraMs, read when
// the channel opens). The device is opened and written without blocking; a FIFO with no reader
// yet is opened again until one comes; a serial line's queued bytes are waited out before the
// close. When the limit is spent the port is closed at once (a serial line's unsent bytes are
// dropped) and ImpressoraSemResposta is raised. Time the station spends elsewhere between writes
// (queries, the pause between copies) does not count. CUPS jobs go through the spooler and are
// not bounded here.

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
    void abrirDispositivo();
    // Waits until the device may take bytes, within what is left of the job's time; false when
    // that ran out.
    bool esperarDispositivo();
    // Sleeps a little of the job's time; false when none is left.
    bool pausar();
    void esperarEsvaziar();
    // Closes the port, dropping what it still holds, and raises ImpressoraSemResposta.
    [[noreturn]] void semResposta();

    QString porta_;
    QString dispositivo_;
    Codificacao codificacao_ = Codificacao::CodePage;
    int fd_ = -1;
    int tempoLimiteMs_ = 0;
    long long restanteNs_ = 0;  // of the job's waiting on its device
    std::unique_ptr<TrabalhoCups> trabalho_;
};

}  // namespace korva::labels
