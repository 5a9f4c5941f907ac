# Packaging -- `cmake --build build --target package` makes a Debian package of the wizard, the
# command-line tool, the desktop entry and icon, the quick guides, the DTD, the manual pages, the
# copyright and the changelog.

# The manual pages and the package changelog, compressed as Debian installs them.
set(JORNAVO_GZ_DIR ${CMAKE_BINARY_DIR}/packaging)
set(JORNAVO_GZ_FILES)
foreach(pair "docs/man/jornavo.1;jornavo.1.gz" "docs/man/jornavo-cli.1;jornavo-cli.1.gz"
        "debian/changelog;changelog.Debian.gz")
  list(GET pair 0 src)
  list(GET pair 1 out)
  add_custom_command(
    OUTPUT ${JORNAVO_GZ_DIR}/${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${JORNAVO_GZ_DIR}
    COMMAND sh -c "gzip -9n < '${PROJECT_SOURCE_DIR}/${src}' > '${JORNAVO_GZ_DIR}/${out}'"
    DEPENDS ${PROJECT_SOURCE_DIR}/${src}
    COMMENT "Compressing ${src}"
    VERBATIM)
  list(APPEND JORNAVO_GZ_FILES ${JORNAVO_GZ_DIR}/${out})
endforeach()
add_custom_target(jornavo-man ALL DEPENDS ${JORNAVO_GZ_FILES})
install(FILES ${JORNAVO_GZ_DIR}/jornavo.1.gz ${JORNAVO_GZ_DIR}/jornavo-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# What Debian keeps of every package in /usr/share/doc: the copyright in machine-readable form,
# the changelog and the README.
set(JORNAVO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/jornavo)
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${PROJECT_SOURCE_DIR}/README.md
              ${JORNAVO_GZ_DIR}/changelog.Debian.gz
        DESTINATION ${JORNAVO_DOC_DIR})

# The maintainer named in the package; a build for distribution sets its own.
set(JORNAVO_PACKAGE_MAINTAINER "Jornavo developers <maintainers@jornavo.example>"
    CACHE STRING "Maintainer field of the Debian package: name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jornavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Jornavo")
set(CPACK_PACKAGE_CONTACT "${JORNAVO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${JORNAVO_PACKAGE_MAINTAINER}")
# The first package of this version; debian/changelog names the same version.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "GoBD data export of cash-register SD-card journals")
# Lines of at most 80 columns, as Debian's tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Reads the electronic journals (EJFILE.SDA) that KORAX cash registers write\n"
       "to their SD cards and writes the data export a German tax audit asks for\n"
       "(GoBD): CSV journals, a GDPdU index.xml, AES-256 encrypted archives, RawData\n"
       "copies and a completeness report. A desktop wizard (jornavo) and a\n"
       "command-line tool (jornavo-cli).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # jornavo_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (libzip, Qt, the C++ runtime) come from dpkg-shlibdeps; the
# rest is loaded at run time: the window system plugin of Qt, the desktop's opener for folders
# and the help PDFs, and Qt's own German texts for the standard dialogs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")
include(CPack)
