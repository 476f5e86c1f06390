# What `cmake --install` puts in place, and the packages `make package`
# makes of it.
include(GNUInstallDirs)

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

# The package's description is the README's first paragraph.
file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
string(REGEX MATCH "\n\n([^\n]+(\n[^\n]+)*)" first_paragraph "${readme}")
string(STRIP "${CMAKE_MATCH_1}" summary_text)

set(CPACK_PACKAGE_NAME quadrell)
set(CPACK_PACKAGE_VENDOR "The QUADRELL developers")
set(CPACK_PACKAGE_CONTACT "The QUADRELL developers <quadrell@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen power-supply design calculator")
set(CPACK_PACKAGE_DESCRIPTION "${summary_text}")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)
include(CPack)
