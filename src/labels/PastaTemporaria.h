#pragma once
// The station's temporary folder: the system's temporary folder plus "QUINTARA/", where the
// reader's settings file PORT.INI lives.

#include <QString>

namespace korva::labels {

// Ends with "/"; created, with any missing parents, on every call.
QString pastaTemporaria();

}  // namespace korva::labels
