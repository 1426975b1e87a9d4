#pragma once
// The server clock check made before the modal station opens: the workstation's clock may be at
// most 3 hours (0.125 day) away from the server's, either way; exactly 3 hours passes.

#include <QDateTime>

namespace korva::module {

bool relogioCompativel(const QDateTime& servidor, const QDateTime& local);

}  // namespace korva::module
