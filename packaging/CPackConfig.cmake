# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of the trainer: `cpack -G DEB` in a build folder.
set(CPACK_PACKAGE_NAME "accords")
set(CPACK_PACKAGE_VENDOR "Accords")
set(CPACK_PACKAGE_CONTACT "Accords <accords@vellarinde.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chord ear-trainer with a figured-bass answer grid")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_CURRENT_LIST_DIR}/description)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vellarinde.org/accords/")
# Libraries come from the binary (dpkg-shlibdeps); these are what it loads or opens by name:
# the Qt platform plugins, Qt's own translations, the General MIDI soundfont and every font
# it draws with: the two interface fonts, DejaVu Sans (the answer grid's titles, the other
# windows' text), DejaVu Sans Condensed (the grid's figures) and FreeSerif (the written answer's clefs and accidentals). The package test
# checks these against the faces the program resolves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, timgm6mb-soundfont | sf2-soundfont-gm, fonts-comic-neue, fonts-liberation2, fonts-dejavu-core, fonts-dejavu-extra, fonts-freefont-otf")
set(CPACK_STRIP_FILES ON)
include(CPack)
