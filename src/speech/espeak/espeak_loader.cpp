// espeak-ng is opened on the first call, on the speech thread, instead of with the program:
// with its sound libraries it adds to what a start spends before main(). The calls the
// espeak-ng back end makes come here and go on to the library; without it initialising
// fails and the back end reports that.
#include <espeak-ng/speak_lib.h>

#include "platform/library_forward.h"

#include <dlfcn.h>

namespace {

void* symbol(const char* name)
{
    static void* const library = dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_LOCAL);
    return library ? dlsym(library, name) : nullptr;
}

} // namespace

LEXORAMA_LIBRARY_FORWARD(int, espeak_Initialize,
                         (espeak_AUDIO_OUTPUT output, int buflength, const char* path, int options),
                         (output, buflength, path, options))
LEXORAMA_LIBRARY_FORWARD(void, espeak_SetSynthCallback, (t_espeak_callback * callback), (callback))
LEXORAMA_LIBRARY_FORWARD(const espeak_VOICE**, espeak_ListVoices, (espeak_VOICE * voiceSpec), (voiceSpec))
LEXORAMA_LIBRARY_FORWARD(espeak_ERROR, espeak_SetVoiceByName, (const char* name), (name))
LEXORAMA_LIBRARY_FORWARD(espeak_ERROR, espeak_SetParameter, (espeak_PARAMETER parameter, int value, int relative),
                         (parameter, value, relative))
LEXORAMA_LIBRARY_FORWARD(espeak_ERROR, espeak_Synth,
                         (const void* text, size_t size, unsigned int position, espeak_POSITION_TYPE positionType,
                          unsigned int endPosition, unsigned int flags, unsigned int* uniqueIdentifier, void* userData),
                         (text, size, position, positionType, endPosition, flags, uniqueIdentifier, userData))
