#pragma once
// The runtime folder of the project's programs (korva-host, korva-rastreio, korva-line-sim).
//
// Qt keeps what lives only while a program runs in $XDG_RUNTIME_DIR. Where nobody set it (a
// shell of root's, a service, a CI run) Qt takes /tmp/runtime-<user> and says so on stderr at
// every start. The programs give it a private folder of their own first, so a normal run prints
// nothing of it.

#include <QByteArray>

namespace korva::ambiente {

// With XDG_RUNTIME_DIR unset or empty: sets it to $TMPDIR (else /tmp) + "/korva-runtime-<uid>",
// a folder of this user's with mode 0700, created so or taken as it is when it is already one
// (a wider mode is narrowed to 0700). When that path is anything else (a file, a link, a folder
// of another user's) or cannot be made, the variable stays unset and Qt falls back, and warns,
// as it always did. Returns the folder set, empty when none. Call before the QCoreApplication.
QByteArray prepararPastaExecucao();

}  // namespace korva::ambiente
