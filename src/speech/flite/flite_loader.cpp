// flite and its voices are opened on the first call, on the speech thread, instead of with the
// program: their relocations are a good part of what a start spends before main(). The calls
// the flite back end makes come here and go on to the libraries; without them the voices are
// simply not registered.
extern "C" {
#include <flite/cst_audio.h>
#include <flite/cst_cg.h>
#include <flite/flite.h>
}

#include "platform/library_forward.h"

#include <dlfcn.h>
#include <vector>

namespace {

// Each voice library brings flite, its lexicon and its language along.
constexpr const char* kLibraries[] = {"libflite_cmu_us_slt.so.1", "libflite_cmu_us_rms.so.1",
                                      "libflite_cmu_us_awb.so.1", "libflite_cmu_us_kal16.so.1"};

void* symbol(const char* name)
{
    static const std::vector<void*> handles = [] {
        std::vector<void*> opened;
        for (const char* library : kLibraries)
            if (void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL))
                opened.push_back(handle);
        return opened;
    }();
    for (void* handle : handles)
        if (void* found = dlsym(handle, name))
            return found;
    return nullptr;
}

} // namespace

extern "C" {
cst_voice* register_cmu_us_slt(const char* voxdir);
cst_voice* register_cmu_us_rms(const char* voxdir);
cst_voice* register_cmu_us_awb(const char* voxdir);
cst_voice* register_cmu_us_kal16(const char* voxdir);
}

LEXORAMA_LIBRARY_FORWARD(cst_voice*, register_cmu_us_slt, (const char* voxdir), (voxdir))
LEXORAMA_LIBRARY_FORWARD(cst_voice*, register_cmu_us_rms, (const char* voxdir), (voxdir))
LEXORAMA_LIBRARY_FORWARD(cst_voice*, register_cmu_us_awb, (const char* voxdir), (voxdir))
LEXORAMA_LIBRARY_FORWARD(cst_voice*, register_cmu_us_kal16, (const char* voxdir), (voxdir))
LEXORAMA_LIBRARY_FORWARD(int, flite_init, (), ())
LEXORAMA_LIBRARY_FORWARD(cst_utterance*, flite_synth_text, (const char* text, cst_voice* voice), (text, voice))
LEXORAMA_LIBRARY_FORWARD(void, delete_utterance, (cst_utterance * u), (u))
LEXORAMA_LIBRARY_FORWARD(int, feat_present, (const cst_features* f, const char* name), (f, name))
LEXORAMA_LIBRARY_FORWARD(void, feat_set, (cst_features * f, const char* name, const cst_val* v), (f, name, v))
LEXORAMA_LIBRARY_FORWARD(void, feat_set_float, (cst_features * f, const char* name, float v), (f, name, v))
LEXORAMA_LIBRARY_FORWARD(const cst_val*, feat_val, (const cst_features* f, const char* name), (f, name))
LEXORAMA_LIBRARY_FORWARD(float, get_param_float, (const cst_features* f, const char* name, float def), (f, name, def))
LEXORAMA_LIBRARY_FORWARD(cst_item*, item_daughter, (const cst_item* i), (i))
LEXORAMA_LIBRARY_FORWARD(cst_item*, item_next, (const cst_item* i), (i))
LEXORAMA_LIBRARY_FORWARD(cst_item*, item_prev, (const cst_item* i), (i))
LEXORAMA_LIBRARY_FORWARD(float, item_feat_float, (const cst_item* i, const char* name), (i, name))
LEXORAMA_LIBRARY_FORWARD(const char*, item_feat_string, (const cst_item* i, const char* name), (i, name))
LEXORAMA_LIBRARY_FORWARD(cst_item*, path_to_item, (const cst_item* item, const char* featpath), (item, featpath))
LEXORAMA_LIBRARY_FORWARD(cst_item*, relation_head, (cst_relation * r), (r))
LEXORAMA_LIBRARY_FORWARD(cst_item*, relation_tail, (cst_relation * r), (r))
LEXORAMA_LIBRARY_FORWARD(cst_relation*, utt_relation, (const cst_utterance* u, const char* name), (u, name))
LEXORAMA_LIBRARY_FORWARD(cst_wave*, utt_wave, (cst_utterance * u), (u))
LEXORAMA_LIBRARY_FORWARD(cst_audio_streaming_info*, new_audio_streaming_info, (), ())
LEXORAMA_LIBRARY_FORWARD(cst_val*, audio_streaming_info_val, (const cst_audio_streaming_info* v), (v))
LEXORAMA_LIBRARY_FORWARD(cst_cg_db*, val_cg_db, (const cst_val* v), (v))
