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

# The manual and the changelog are installed compressed, as Debian has them.
function(quadrell_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
quadrell_gzip(${PROJECT_BINARY_DIR}/quadrell.1 ${PROJECT_BINARY_DIR}/quadrell.1.gz)
quadrell_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_target(compressed_docs ALL
  DEPENDS ${PROJECT_BINARY_DIR}/quadrell.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)

install(TARGETS quadrell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/quadrell.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
  ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quadrell)

# The window program, its desktop entry and icon, and its name for the manual.
if(TARGET quadrell-window)
  file(WRITE ${PROJECT_BINARY_DIR}/quadrell-window.1 ".so man1/quadrell.1\n")
  quadrell_gzip(${PROJECT_BINARY_DIR}/quadrell-window.1 ${PROJECT_BINARY_DIR}/quadrell-window.1.gz)
  add_custom_target(compressed_window_manual ALL DEPENDS ${PROJECT_BINARY_DIR}/quadrell-window.1.gz)
  install(TARGETS quadrell-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_BINARY_DIR}/quadrell-window.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_BINARY_DIR}/quadrell.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_BINARY_DIR}/quadrell.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
