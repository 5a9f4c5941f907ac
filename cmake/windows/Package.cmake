# Package -- `cmake --build build-windows --target windows-package` stages the shipped files and
# makes the installer jornavo-setup-VERSION-x64.exe (NSIS) and the portable
# jornavo-VERSION-win64.zip from them, both in the build folder.
if(NOT TARGET jornavo OR NOT TARGET jornavo-cli)
  return()
endif()
find_program(JORNAVO_MAKENSIS makensis)

# What a user gets, as "source|place in the program folder"; the program folder is flat, as the
# programs look for the DTD and the guides beside themselves.
set(stage_items
    "$<TARGET_FILE:jornavo>|jornavo.exe"
    "$<TARGET_FILE:jornavo-cli>|jornavo-cli.exe"
    "${PROJECT_SOURCE_DIR}/data/gdpdu-01-09-2004.dtd|gdpdu-01-09-2004.dtd"
    "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/hilfe.pdf|hilfe.pdf"
    "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/help.pdf|help.pdf"
    "${PROJECT_SOURCE_DIR}/cmake/windows/qt.conf|qt.conf"
    "${JORNAVO_QTBASE_DE}|translations/qtbase_de.qm")
foreach(file ${JORNAVO_WINDOWS_QT_DLLS} ${JORNAVO_WINDOWS_RUNTIME_DLLS})
  get_filename_component(name ${file} NAME)
  list(APPEND stage_items "${file}|${name}")
endforeach()
foreach(plugin ${JORNAVO_WINDOWS_QT_PLUGINS})
  list(APPEND stage_items "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/${plugin}|${plugin}")
endforeach()
string(REPLACE ";" "\n" stage_lines "${stage_items}")
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/windows/stage-files.txt CONTENT "${stage_lines}\n")

add_custom_target(windows-package
  COMMAND ${CMAKE_COMMAND} -DLIST=${CMAKE_BINARY_DIR}/windows/stage-files.txt
          -DOUT=${CMAKE_BINARY_DIR} -DVERSION=${PROJECT_VERSION} -DSTRIP=${CMAKE_STRIP}
          -DMAKENSIS=${JORNAVO_MAKENSIS} -DNSI=${PROJECT_SOURCE_DIR}/cmake/windows/installer.nsi
          -DICON=${JORNAVO_RC_ICON}
          -P ${PROJECT_SOURCE_DIR}/cmake/windows/MakePackages.cmake
  DEPENDS jornavo jornavo-cli jornavo-help jornavo-windows-runtime ${JORNAVO_RC_ICON}
  COMMENT "Making the Windows installer and the portable zip"
  VERBATIM)
