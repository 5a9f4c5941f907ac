# Windows -- what a Windows build adds to the programs: the manifest, icon and version
# information in each .exe, a console program without DLLs, the Qt and runtime DLLs beside the
# wizard, and the targets `windows-package` (installer and portable zip, see
# cmake/windows/Package.cmake).
enable_language(RC)

string(REPLACE "." "," JORNAVO_RC_VERSION_COMMAS "${PROJECT_VERSION}.0")
set(JORNAVO_RC_VERSION4 "${PROJECT_VERSION}.0")

# The program's icon, rendered from its SVG by the host build (src/ui/tools/IconFile.cpp).
set(JORNAVO_RC_ICON ${JORNAVO_HOST_BIN_DIR}/jornavo.ico)
if(NOT EXISTS ${JORNAVO_RC_ICON})
  message(FATAL_ERROR "The icon file ${JORNAVO_RC_ICON} is missing: the host build "
                      "(JORNAVO_HOST_BIN_DIR) makes it when it builds the wizard")
endif()

# jornavo_windows_resources(TARGET DESCRIPTION): embeds the manifest, the icon and the version
# information.
function(jornavo_windows_resources target description)
  set(JORNAVO_RC_NAME ${target})
  set(JORNAVO_RC_DESCRIPTION "${description}")
  set(JORNAVO_RC_MANIFEST ${CMAKE_BINARY_DIR}/windows/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest.in ${JORNAVO_RC_MANIFEST}
                 @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in
                 ${CMAKE_BINARY_DIR}/windows/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/windows/${target}.rc)
  # The resource compiler does not see a changed manifest by itself.
  set_property(SOURCE ${CMAKE_BINARY_DIR}/windows/${target}.rc APPEND PROPERTY OBJECT_DEPENDS
               ${JORNAVO_RC_MANIFEST} ${JORNAVO_RC_ICON})
endfunction()

# Programs without Qt link the C++ runtime and winpthread statically: one file that needs only
# the system's DLLs, to copy anywhere (and test programs that run under wine as they are).
function(jornavo_windows_static)
  foreach(target ${ARGN})
    if(TARGET ${target})
      target_link_options(${target} PRIVATE -static)
    endif()
  endforeach()
endfunction()

jornavo_windows_resources(jornavo-cli "Jornavo command line: GoBD export of cash-register journals")
# The test programs carry the programs' manifest, so they meet paths as the programs do: a file
# name a test makes from UTF-8 bytes is the name the engine looks up.
foreach(target test_util test_app test_log test_codes test_receipt test_analyzer test_run test_cli
               test_verify test_ui)
  if(TARGET ${target})
    jornavo_windows_resources(${target} "Jornavo test program")
  endif()
endforeach()
jornavo_windows_static(jornavo-cli jornavo-samplecard fuzz_replay test_util test_app test_log
                       test_codes test_receipt test_analyzer test_run test_cli test_verify
                       test_faults)

# The C++ runtime DLLs the Qt programs (and Qt itself) load.
set(JORNAVO_WINDOWS_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The compiler knows no ${dll}")
  endif()
  list(APPEND JORNAVO_WINDOWS_RUNTIME_DLLS ${path})
endforeach()

if(TARGET jornavo)
  jornavo_windows_resources(jornavo "Jornavo: GoBD export of cash-register journals")

  # Qt beside the program, as it is shipped: its DLLs, the windows platform plugin (offscreen too,
  # for the tests), the windowsvista style, qt.conf and Qt's German texts for the standard
  # dialogs. The build folder's bin then runs as it is.
  find_package(Qt6 REQUIRED COMPONENTS Core)  # its install folders, at this level too
  set(qt_prefix ${QT6_INSTALL_PREFIX})
  set(qt_plugins ${qt_prefix}/${QT6_INSTALL_PLUGINS})
  set(JORNAVO_WINDOWS_QT_DLLS ${qt_prefix}/bin/Qt6Core.dll ${qt_prefix}/bin/Qt6Gui.dll
                              ${qt_prefix}/bin/Qt6Widgets.dll)
  set(JORNAVO_WINDOWS_QT_PLUGINS platforms/qwindows.dll styles/qwindowsvistastyle.dll)
  find_file(JORNAVO_QTBASE_DE qtbase_de.qm PATHS /usr/share/qt6/translations
            NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
  if(NOT JORNAVO_QTBASE_DE)
    message(FATAL_ERROR "Qt's German texts (qtbase_de.qm, package qt6-translations-l10n) are missing")
  endif()

  set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  set(copies)
  foreach(file ${JORNAVO_WINDOWS_QT_DLLS} ${qt_prefix}/bin/Qt6Test.dll
          ${JORNAVO_WINDOWS_RUNTIME_DLLS})
    get_filename_component(name ${file} NAME)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${bin}/${name})
  endforeach()
  foreach(plugin ${JORNAVO_WINDOWS_QT_PLUGINS} platforms/qoffscreen.dll)
    get_filename_component(dir ${plugin} DIRECTORY)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E make_directory ${bin}/${dir}
         COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_plugins}/${plugin} ${bin}/${plugin})
  endforeach()
  add_custom_target(jornavo-windows-runtime ALL
    ${copies}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/cmake/windows/qt.conf
            ${bin}/qt.conf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${bin}/translations
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${JORNAVO_QTBASE_DE}
            ${bin}/translations/qtbase_de.qm
    COMMENT "Copying Qt and the C++ runtime beside the programs"
    VERBATIM)
  add_dependencies(jornavo jornavo-windows-runtime)
endif()

include(${PROJECT_SOURCE_DIR}/cmake/windows/Package.cmake)
