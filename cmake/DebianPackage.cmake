# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by `cpack -G DEB` in a build folder (scripts/build-deb does it all):
# everything `cmake --install` puts in place, below /usr, with the dependencies that
# dpkg-shlibdeps computes from the programs and the package of the sans face the window uses.
include(GNUInstallDirs)

set(FOURMEND_PACKAGE_MAINTAINER
    "Fourmend maintainers <maintainers@users.noreply.c-seed-94029bb5.example>"
    CACHE STRING "Name and e-mail address of the Debian package's maintainer")

# Debian wants a copyright file and, for a package of its own making, a compressed changelog.
set(doc_folder ${CMAKE_INSTALL_DATADIR}/doc/fourmend)
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog.in changelog @ONLY)
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
    COMMAND gzip --best --no-name --force --keep ${CMAKE_CURRENT_BINARY_DIR}/changelog
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${changelog})
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright ${changelog}
    DESTINATION ${doc_folder})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fourmend)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${FOURMEND_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make DivX-Low recordings joinable again")
# Debian shows the description as it is, each line indented by one space: lines of at most 79.
set(CPACK_PACKAGE_DESCRIPTION
    "The DivX-Low (DIV3) codec writes the video handler code DIV3 into files it
captured directly and div3 into files it compressed anew, and video editors
such as VirtualDub take the two for different formats and refuse to append one
to the other. Fourmend rewrites those four bytes, where the header of each
chosen AVI file keeps them (at byte offset 112 in the usual layout), in place,
so that every file of a set carries the same code. It can keep each file's
date, can process read-only files, and reports what it found and did.

The package holds the window, fourmend, and the command fourmend-cli for
folders of recordings and for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's face, "MS Sans Serif", is Liberation Sans where Windows' own is missing.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# Qt's own texts (the buttons of the file dialog and the message boxes) in the user's language; the
# window works without them, in English there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

include(CPack)
