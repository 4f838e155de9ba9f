# A Debian package of the trainer: `cpack -G DEB` in a build folder.
set(CPACK_PACKAGE_NAME "accords")
set(CPACK_PACKAGE_VENDOR "Accords")
set(CPACK_PACKAGE_CONTACT "Accords developers <accords@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Chord ear-trainer (reconnaissance auditive d'accords)")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6, qt6-qpa-plugins, libfluidsynth3, librtmidi6, timgm6mb-soundfont | musescore-general-soundfont-small | fluid-soundfont-gm, fonts-comic-neue, fonts-liberation2")
set(CPACK_STRIP_FILES ON)
include(CPack)
