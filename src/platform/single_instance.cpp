// One running copy per user, through the window back end.
#include "platform/single_instance.h"

#include "platform/window_backend.h"

namespace platform {

bool ClaimSingleInstance(const std::string& name, std::function<void()> onSecondStart) {
    return GetWindowBackend().ClaimInstance(name, std::move(onSecondStart));
}

}  // namespace platform
