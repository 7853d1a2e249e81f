// The installed window back end.
#include "platform/window_backend.h"

#include "platform/exception.h"

namespace platform {

namespace {
std::unique_ptr<WindowBackend>& Installed() {
    // A function-local static is made on first use, so calls from other static initialisers find
    // it ready.
    static std::unique_ptr<WindowBackend> backend;
    return backend;
}
}  // namespace

void InstallWindowBackend(std::unique_ptr<WindowBackend> backend) {
    // Installing destroys any back end installed before; passing null removes it, after which
    // HasWindowBackend is false.
    Installed() = std::move(backend);
}

bool HasWindowBackend() {
    return Installed() != nullptr;
}

WindowBackend& GetWindowBackend() {
    if (!Installed()) throw Exception("No window back end is installed");
    return *Installed();
}

}  // namespace platform
