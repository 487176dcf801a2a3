# `cmake --build build --target package` makes a Debian package of what `cmake --install`
# installs, under /usr. Library dependencies come from the binaries (dpkg-shlibdeps, from
# dpkg-dev); Depends adds what is loaded at run time without being linked.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lexorama)
set(CPACK_PACKAGE_VENDOR "Lexorama")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop text reader with an animated character")
set(CPACK_PACKAGE_DESCRIPTION
    "An animated character (Microsoft Agent 2.0 files) stands on the desktop and reads\n\
text aloud: typed or pasted text, the clipboard, text files, proverbs and tongue\n\
twisters. The interface speaks German, English, Spanish and Italian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lexorama developers <lexorama@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The voices' data, the translations of Qt's own dialogs, Qt's Wayland platform for sessions
# without XWayland, FFmpeg's decoders, opened at the first compressed frame sound, libsndfile,
# opened at the first sound, and the synthesizers, opened by the speech thread.
pkg_check_modules(PACKAGE_AVCODEC REQUIRED libavcodec)
string(REGEX MATCH "^[0-9]+" avcodec_major "${PACKAGE_AVCODEC_VERSION}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "espeak-ng-data, qt6-translations-l10n, qt6-wayland, libavcodec${avcodec_major}, libsndfile1, libflite1, libespeak-ng1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, pulseaudio | pipewire-pulse")
include(CPack)
