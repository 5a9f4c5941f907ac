# MakePackages -- run by the windows-package target: copies the shipped files into a staging
# folder, strips the programs and DLLs, zips the folder and builds the NSIS installer from it.
# The installer's file lists are written from the staging folder, so the uninstaller removes
# exactly the files the installer put there, and nothing a user added.
foreach(var LIST OUT VERSION STRIP NSI ICON)
  if(NOT ${var})
    message(FATAL_ERROR "MakePackages needs -D${var}=...")
  endif()
endforeach()

set(name jornavo-${VERSION})
set(stage_root ${OUT}/windows/stage)
set(stage ${stage_root}/${name})
file(REMOVE_RECURSE ${stage_root})
file(MAKE_DIRECTORY ${stage})

file(STRINGS ${LIST} items)
foreach(item ${items})
  string(REPLACE "|" ";" parts "${item}")
  list(GET parts 0 from)
  list(GET parts 1 to)
  get_filename_component(dir ${stage}/${to} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${from} ${stage}/${to})
  if(to MATCHES "\\.(exe|dll)$")
    execute_process(COMMAND ${STRIP} --strip-unneeded ${stage}/${to} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "Stripping ${to} failed")
    endif()
  endif()
endforeach()

# The portable archive: one folder that runs wherever it is unpacked.
set(zip ${OUT}/${name}-win64.zip)
file(REMOVE ${zip})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${name}
                WORKING_DIRECTORY ${stage_root} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Writing ${zip} failed")
endif()
message(STATUS "Portable archive: ${zip}")

if(NOT MAKENSIS)
  message(FATAL_ERROR "makensis (package nsis) is missing: no installer")
endif()

# Install: every folder once with SetOutPath, then its files. Uninstall: every file by name,
# then the folders deepest first, each only if it is empty.
file(GLOB_RECURSE files RELATIVE ${stage} ${stage}/*)
list(SORT files)
set(install_nsh "")
set(uninstall_nsh "")
set(dirs "")
set(current_dir "-")
foreach(file ${files})
  get_filename_component(dir ${file} DIRECTORY)
  string(REPLACE "/" "\\" win_file "${file}")
  string(REPLACE "/" "\\" win_dir "${dir}")
  if(NOT dir STREQUAL current_dir)
    if(dir STREQUAL "")
      string(APPEND install_nsh "SetOutPath \"$INSTDIR\"\n")
    else()
      string(APPEND install_nsh "SetOutPath \"$INSTDIR\\${win_dir}\"\n")
      list(APPEND dirs ${win_dir})
    endif()
    set(current_dir "${dir}")
  endif()
  string(APPEND install_nsh "File \"${stage}/${file}\"\n")
  string(APPEND uninstall_nsh "Delete \"$INSTDIR\\${win_file}\"\n")
endforeach()
list(REMOVE_DUPLICATES dirs)
list(SORT dirs ORDER DESCENDING)
foreach(dir ${dirs})
  string(APPEND uninstall_nsh "RMDir \"$INSTDIR\\${dir}\"\n")
endforeach()
file(WRITE ${OUT}/windows/installer-files.nsh "${install_nsh}")
file(WRITE ${OUT}/windows/uninstaller-files.nsh "${uninstall_nsh}")

set(setup ${OUT}/jornavo-setup-${VERSION}-x64.exe)
file(REMOVE ${setup})
execute_process(
  COMMAND ${MAKENSIS} -V2 -DVERSION=${VERSION} -DOUTFILE=${setup} -DICON=${ICON}
          -DINSTALL_FILES=${OUT}/windows/installer-files.nsh
          -DUNINSTALL_FILES=${OUT}/windows/uninstaller-files.nsh ${NSI}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS ${setup})
  message(FATAL_ERROR "makensis failed")
endif()
message(STATUS "Installer: ${setup}")
