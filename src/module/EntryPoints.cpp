// The four entry points the host calls. No C++ exception may cross into a C host: each entry
// catches everything and reports the failure's text through the host's error hook (see
// docs/host-contract.md), then returns.

#include "Modulo.h"

#include <dlfcn.h>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

using HostErrorHook = void (*)(const char* entryPoint, const char* message);

// The module's one piece of process state: created at load, emptied by LibExit and at unload.
std::unique_ptr<korva::module::Modulo>& modulo() {
    static std::unique_ptr<korva::module::Modulo> instance;
    return instance;
}

void reportToHost(const char* entryPoint, const char* message) noexcept {
    // The host provides "korva_host_error" when it wants the text; otherwise it goes to stderr.
    auto hook = reinterpret_cast<HostErrorHook>(dlsym(RTLD_DEFAULT, "korva_host_error"));
    if (hook)
        hook(entryPoint, message);
    else
        std::fprintf(stderr, "%s: %s\n", entryPoint, message);
}

template <typename F>
void guarded(const char* entryPoint, F&& body) noexcept {
    try {
        if (!modulo())
            modulo() = std::make_unique<korva::module::Modulo>();
        body(*modulo());
    } catch (const std::exception& e) {
        reportToHost(entryPoint, e.what());
    } catch (...) {
        reportToHost(entryPoint, "Erro desconhecido");
    }
}

__attribute__((constructor)) void carregarModulo() {
    try {
        modulo() = std::make_unique<korva::module::Modulo>();
    } catch (const std::exception& e) {
        reportToHost("load", e.what());
    } catch (...) {
        reportToHost("load", "Erro desconhecido");
    }
}

__attribute__((destructor)) void descarregarModulo() {
    try {
        modulo().reset();
    } catch (...) {
    }
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void DBSyncXE(void*, void*, const char* settings) {
    guarded("DBSyncXE", [&](korva::module::Modulo& m) { m.DBSyncXE(settings); });
}

__attribute__((visibility("default"))) void SetEmpresa(double empresa) {
    guarded("SetEmpresa", [&](korva::module::Modulo& m) { m.SetEmpresa(empresa); });
}

__attribute__((visibility("default"))) void Ex_F_ClassificacaoFinal(void*, unsigned int modal) {
    // Only the lowest byte of the flag counts, non-zero meaning modal.
    guarded("Ex_F_ClassificacaoFinal",
            [&](korva::module::Modulo& m) { m.Ex_F_ClassificacaoFinal((modal & 0xFFu) != 0); });
}

__attribute__((visibility("default"))) void LibExit(void) {
    guarded("LibExit", [](korva::module::Modulo& m) { m.LibExit(); });
    try {
        modulo().reset();  // a later call starts afresh, as after loading the module again
    } catch (...) {
    }
}

}  // extern "C"
