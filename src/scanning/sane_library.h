#pragma once
// libsane, opened at run time: a machine without it still runs the program, with
// scanning switched off and the reason at hand. Only the scanner worker's thread calls
// through these pointers; SANE is not safe to call from two threads at once.

#include <sane/sane.h>

#include <QString>

#include <memory>

namespace numora::scanning {

// The library this system's scanner support ships as.
inline constexpr const char *kSaneLibraryName = "libsane.so.1";

struct SaneLibrary {
    decltype(&::sane_init) init = nullptr;
    decltype(&::sane_exit) exit = nullptr;
    decltype(&::sane_get_devices) getDevices = nullptr;
    decltype(&::sane_open) open = nullptr;
    decltype(&::sane_close) close = nullptr;
    decltype(&::sane_get_option_descriptor) optionDescriptor = nullptr;
    decltype(&::sane_control_option) controlOption = nullptr;
    decltype(&::sane_get_parameters) parameters = nullptr;
    decltype(&::sane_start) start = nullptr;
    decltype(&::sane_read) read = nullptr;
    decltype(&::sane_cancel) cancel = nullptr;
    decltype(&::sane_strstatus) strstatus = nullptr;
    void *handle = nullptr;

    ~SaneLibrary();
};

struct LoadedSane {
    std::unique_ptr<SaneLibrary> library; // none when it could not be loaded
    QString failure;                      // why not, for the user
};

// Opens `fileName` and finds every entry point; any one missing fails the whole load.
LoadedSane loadSaneLibrary(const char *fileName = kSaneLibraryName);

} // namespace numora::scanning
