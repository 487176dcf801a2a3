# flite ships no pkg-config file: find the library and the voices we offer.
find_path(FLITE_INCLUDE_DIR flite/flite.h REQUIRED)
set(FLITE_LIBS)
foreach(lib flite_cmu_us_slt flite_cmu_us_rms flite_cmu_us_awb flite_cmu_us_kal16 flite_usenglish flite_cmulex flite)
  find_library(FLITE_${lib} NAMES ${lib} REQUIRED)
  list(APPEND FLITE_LIBS ${FLITE_${lib}})
endforeach()
add_library(flite_voices INTERFACE)
target_include_directories(flite_voices INTERFACE ${FLITE_INCLUDE_DIR})
# Not linked: src/speech/flite/flite_loader.cpp opens them on the speech thread (the package
# depends on them by name).
target_link_libraries(flite_voices INTERFACE ${CMAKE_DL_LIBS} m)
