# Installs the build into a scratch root (DESTDIR, prefix /usr) and checks that the program, the
# simulator, the desktop entry, its icon and the udev rule are where the system looks for them.
# Run by CTest: cmake -DBUILD_DIR=... -DSCRATCH=... -DBINDIR=... -DDATADIR=... -DUDEV_RULES_DIR=...
#   -DVERSION=... -P CheckInstall.cmake
file(REMOVE_RECURSE "${SCRATCH}")
set(prefix /usr)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${SCRATCH} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

set(root "${SCRATCH}${prefix}")
if(IS_ABSOLUTE "${UDEV_RULES_DIR}")
  set(rules "${SCRATCH}${UDEV_RULES_DIR}")
else()
  set(rules "${root}/${UDEV_RULES_DIR}")
endif()
set(failures "")
foreach(file
    "${root}/${BINDIR}/qad-320-pro"
    "${root}/${BINDIR}/qad-ampsim"
    "${root}/${DATADIR}/applications/qad-320-pro.desktop"
    "${root}/${DATADIR}/icons/hicolor/256x256/apps/qad-320-pro.png"
    "${rules}/70-qad-320-pro.rules")
  if(NOT EXISTS "${file}")
    string(APPEND failures "  missing: ${file}\n")
  endif()
endforeach()
foreach(program qad-320-pro qad-ampsim)
  if(EXISTS "${root}/${BINDIR}/${program}")
    execute_process(COMMAND test -x "${root}/${BINDIR}/${program}" RESULT_VARIABLE not_executable)
    if(NOT not_executable EQUAL 0)
      string(APPEND failures "  not executable: ${program}\n")
    endif()
  endif()
endforeach()

# The desktop entry starts the installed program and names the installed icon.
set(entry "${root}/${DATADIR}/applications/qad-320-pro.desktop")
if(EXISTS "${entry}")
  file(STRINGS "${entry}" lines)
  foreach(wanted "Exec=qad-320-pro" "Icon=qad-320-pro" "Type=Application")
    list(FIND lines "${wanted}" at)
    if(at EQUAL -1)
      string(APPEND failures "  the desktop entry lacks ${wanted}\n")
    endif()
  endforeach()
endif()

# The icon is a 256 x 256 PNG: its signature, then the IHDR chunk's width and height.
set(icon "${root}/${DATADIR}/icons/hicolor/256x256/apps/qad-320-pro.png")
if(EXISTS "${icon}")
  file(READ "${icon}" head LIMIT 24 HEX)
  if(NOT head STREQUAL "89504e470d0a1a0a0000000d494844520000010000000100")
    string(APPEND failures "  the icon is not a 256 x 256 PNG (${head})\n")
  endif()
endif()

# The installed program reports the project's version.
if(EXISTS "${root}/${BINDIR}/qad-320-pro")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=no-such-platform
                          "${root}/${BINDIR}/qad-320-pro" --version
                  RESULT_VARIABLE result OUTPUT_VARIABLE output)
  if(NOT result EQUAL 0 OR NOT output STREQUAL "QAD-320-PRO ${VERSION}\n")
    string(APPEND failures "  the installed program's --version said '${output}' (exit ${result})\n")
  endif()
endif()

file(REMOVE_RECURSE "${SCRATCH}")
if(failures)
  message(FATAL_ERROR "the install is incomplete:\n${failures}")
endif()
message(STATUS "installed and checked under ${root}")
