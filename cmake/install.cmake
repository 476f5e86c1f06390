# What `cmake --install` puts in place, and the packages `make package`
# makes of it.
include(GNUInstallDirs)

# The package's description is the README's first paragraph.
file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
string(REGEX MATCH "\n\n([^\n]+(\n[^\n]+)*)" first_paragraph "${readme}")
string(STRIP "${CMAKE_MATCH_1}" summary_text)

set(CPACK_PACKAGE_NAME quadrell)
set(CPACK_PACKAGE_VENDOR "The QUADRELL developers")
set(CPACK_PACKAGE_CONTACT "The QUADRELL developers <quadrell@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen power-supply design calculator")
set(CPACK_PACKAGE_DESCRIPTION "${summary_text}")
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)

if(WIN32)
  # A zip to unpack anywhere: the program, the README and the manual of the
  # Windows console as text with Windows line ends.
  set(manual_text ${PROJECT_BINARY_DIR}/quadrell.txt)
  configure_file(${PROJECT_SOURCE_DIR}/doc/quadrell-windows.txt.in ${manual_text} @ONLY
    NEWLINE_STYLE CRLF)
  install(TARGETS quadrell RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${manual_text} DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME quadrell-${PROJECT_VERSION}-windows-x86_64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  include(CPack)
  return()
endif()

# The manual carries the project's version.
configure_file(${PROJECT_SOURCE_DIR}/doc/quadrell.1.in ${PROJECT_BINARY_DIR}/quadrell.1 @ONLY)

# Two packages: quadrell (the terminal program, its manual and README) and
# quadrell-window (the window program, its desktop entry and icon), so that
# a terminal user takes nothing of the window's graphics stack. Each has
# its own copyright and changelog, as Debian asks. The changelog's version
# is the project's.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)

# The manuals and the changelog are installed compressed, as Debian has them.
function(quadrell_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
quadrell_gzip(${PROJECT_BINARY_DIR}/quadrell.1 ${PROJECT_BINARY_DIR}/quadrell.1.gz)
quadrell_gzip(${PROJECT_BINARY_DIR}/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_target(compressed_docs ALL
  DEPENDS ${PROJECT_BINARY_DIR}/quadrell.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)

set(doc_folder ${CMAKE_INSTALL_DATADIR}/doc)
install(TARGETS quadrell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT terminal)
install(FILES ${PROJECT_BINARY_DIR}/quadrell.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
  COMPONENT terminal)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
  ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${doc_folder}/quadrell COMPONENT terminal)
set(CPACK_COMPONENTS_ALL terminal)

# The window program and its name for the manual, which the terminal
# package holds.
if(TARGET quadrell-window)
  file(WRITE ${PROJECT_BINARY_DIR}/quadrell-window.1 ".so man1/quadrell.1\n")
  quadrell_gzip(${PROJECT_BINARY_DIR}/quadrell-window.1 ${PROJECT_BINARY_DIR}/quadrell-window.1.gz)
  add_custom_target(compressed_window_manual ALL DEPENDS ${PROJECT_BINARY_DIR}/quadrell-window.1.gz)
  install(TARGETS quadrell-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT window)
  install(FILES ${PROJECT_BINARY_DIR}/quadrell-window.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT window)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${doc_folder}/quadrell-window COMPONENT window)
  install(FILES ${PROJECT_BINARY_DIR}/quadrell.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT window)
  install(FILES ${PROJECT_BINARY_DIR}/quadrell.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps COMPONENT window)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${PROJECT_BINARY_DIR}/icons/quadrell-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME quadrell.png COMPONENT window)
  endforeach()
  list(APPEND CPACK_COMPONENTS_ALL window)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_TERMINAL_PACKAGE_NAME quadrell)
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME quadrell-window)
set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION electronics)
# The window's manual page is the terminal package's.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "quadrell (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_TERMINAL_DESCRIPTION "${summary_text}")
set(CPACK_COMPONENT_WINDOW_DESCRIPTION "${summary_text}\n\nThis package shows it in a window of its own, drawn in the VGA font.")
include(CPack)
