# Packaging -- `cmake --build build --target package` makes a Debian package of the wizard, the
# command-line tool, the desktop entry and icon, the quick guides, the DTD and the manual page.

# The manual page, compressed as Debian installs manual pages.
set(JORNAVO_MAN_SOURCE ${PROJECT_SOURCE_DIR}/docs/man/jornavo-cli.1)
set(JORNAVO_MAN_GZ ${CMAKE_BINARY_DIR}/man/jornavo-cli.1.gz)
add_custom_command(
  OUTPUT ${JORNAVO_MAN_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND sh -c "gzip -9n < '${JORNAVO_MAN_SOURCE}' > '${JORNAVO_MAN_GZ}'"
  DEPENDS ${JORNAVO_MAN_SOURCE}
  COMMENT "Compressing the manual page jornavo-cli.1"
  VERBATIM)
add_custom_target(jornavo-man ALL DEPENDS ${JORNAVO_MAN_GZ})
install(FILES ${JORNAVO_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jornavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Jornavo")
set(CPACK_PACKAGE_CONTACT "Jornavo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "GoBD data export of cash-register SD-card journals")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Reads the electronic journals (EJFILE.SDA) that KORAX cash registers write to their SD\n"
       "cards and writes the data export a German tax audit asks for (GoBD): CSV journals, a\n"
       "GDPdU index.xml, AES-256 encrypted archives, RawData copies and a completeness report.\n"
       "A desktop wizard (jornavo) and a command-line tool (jornavo-cli).")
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
