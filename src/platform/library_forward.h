#pragma once

// Defines a C function of a library opened on the first call: the call goes to the function
// that `void* symbol(const char* name)`, in scope where this is used, finds; without it the
// result is value-initialised. Defined with the library's own declarations, so a changed
// signature does not compile.
#define LEXORAMA_LIBRARY_FORWARD(Ret, name, params, args)                       \
    extern "C" __attribute__((visibility("hidden"))) Ret name params            \
    {                                                                           \
        using Result = Ret;                                                     \
        using Function = Result(*) params;                                      \
        static const auto function = reinterpret_cast<Function>(symbol(#name)); \
        return function ? function args : Result();                             \
    }
