// The libsndfile calls of the program come here and go on to the library, opened once at the
// first call. Without it every file fails to open, as an unreadable one would.
#include <sndfile.h>

#include "platform/library_forward.h"

#include <dlfcn.h>

namespace {

constexpr const char* kMissing = "libsndfile.so.1 is not installed";

void* symbol(const char* name)
{
    // A function-local static: opened once, safely from any thread.
    static void* const library = dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
    return library ? dlsym(library, name) : nullptr;
}

} // namespace

LEXORAMA_LIBRARY_FORWARD(SNDFILE*, sf_open, (const char* path, int mode, SF_INFO* info), (path, mode, info))
LEXORAMA_LIBRARY_FORWARD(SNDFILE*, sf_open_virtual, (SF_VIRTUAL_IO * io, int mode, SF_INFO* info, void* user),
                         (io, mode, info, user))
LEXORAMA_LIBRARY_FORWARD(int, sf_close, (SNDFILE * file), (file))
LEXORAMA_LIBRARY_FORWARD(sf_count_t, sf_readf_short, (SNDFILE * file, short* ptr, sf_count_t frames), (file, ptr, frames))
LEXORAMA_LIBRARY_FORWARD(sf_count_t, sf_readf_float, (SNDFILE * file, float* ptr, sf_count_t frames), (file, ptr, frames))
LEXORAMA_LIBRARY_FORWARD(sf_count_t, sf_write_short, (SNDFILE * file, const short* ptr, sf_count_t items),
                         (file, ptr, items))

// The messages never come back empty: callers print them.
extern "C" __attribute__((visibility("hidden"))) const char* sf_strerror(SNDFILE* file)
{
    using Function = const char* (*)(SNDFILE*);
    static const auto function = reinterpret_cast<Function>(symbol("sf_strerror"));
    return function ? function(file) : kMissing;
}

extern "C" __attribute__((visibility("hidden"))) const char* sf_error_number(int error)
{
    using Function = const char* (*)(int);
    static const auto function = reinterpret_cast<Function>(symbol("sf_error_number"));
    return function ? function(error) : kMissing;
}
