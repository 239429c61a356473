#include "scanning/sane_library.h"

#include <dlfcn.h>

namespace numora::scanning {

SaneLibrary::~SaneLibrary()
{
    if (handle)
        dlclose(handle);
}

namespace {

template <typename Function>
bool resolve(void *handle, const char *symbol, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(handle, symbol));
    return function != nullptr;
}

} // namespace

LoadedSane loadSaneLibrary(const char *fileName)
{
    LoadedSane loaded;
    // Kept mapped after dlclose: libsane keeps a few bytes past sane_exit (its list of
    // configuration folders), and a leak report must still be able to name it.
    void *handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        loaded.failure = QStringLiteral("Scanning needs SANE (the package libsane1), which could not be loaded: %1")
                             .arg(QString::fromLocal8Bit(dlerror()));
        return loaded;
    }
    auto library = std::make_unique<SaneLibrary>();
    library->handle = handle;
    const bool complete = resolve(handle, "sane_init", library->init) && resolve(handle, "sane_exit", library->exit)
        && resolve(handle, "sane_get_devices", library->getDevices) && resolve(handle, "sane_open", library->open)
        && resolve(handle, "sane_close", library->close)
        && resolve(handle, "sane_get_option_descriptor", library->optionDescriptor)
        && resolve(handle, "sane_control_option", library->controlOption)
        && resolve(handle, "sane_get_parameters", library->parameters) && resolve(handle, "sane_start", library->start)
        && resolve(handle, "sane_read", library->read) && resolve(handle, "sane_cancel", library->cancel)
        && resolve(handle, "sane_strstatus", library->strstatus);
    if (!complete) {
        loaded.failure = QStringLiteral("Scanning needs SANE, but %1 lacks part of it: %2")
                             .arg(QString::fromLocal8Bit(fileName), QString::fromLocal8Bit(dlerror()));
        return loaded;
    }
    loaded.library = std::move(library);
    return loaded;
}

} // namespace numora::scanning
