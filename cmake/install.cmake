# Installing: the program, its manual page, the shell completions and the
# documents, in the GNU directories (honouring CMAKE_INSTALL_PREFIX and
# DESTDIR); and the Debian package made from the same install (cpack -G DEB).

include(GNUInstallDirs)

# Before anything is installed: the zsh completion's folder (zsh looks in
# vendor-completions for the system's packages, prefix /usr, and in
# site-functions for local installs such as /usr/local; the prefix is known
# only when installing: --prefix, or CPack's /usr), and which folders of the
# install do not exist yet, so that `make uninstall` removes the ones this
# install creates and no other.
install(CODE "set(varnel_folders \"${CMAKE_INSTALL_BINDIR};${CMAKE_INSTALL_MANDIR}/man1;${CMAKE_INSTALL_DOCDIR};${CMAKE_INSTALL_DATADIR}/bash-completion/completions\")
  set(varnel_datadir \"${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(varnel_zsh_dir "${varnel_datadir}/zsh/vendor-completions")
  else()
    set(varnel_zsh_dir "${varnel_datadir}/zsh/site-functions")
  endif()
  set(varnel_new_folders "")
  foreach(folder IN LISTS varnel_folders ITEMS "${varnel_zsh_dir}")
    if(NOT IS_ABSOLUTE "${folder}")
      set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
    endif()
    # The folder and each folder above it that is missing.
    while(NOT folder STREQUAL "/" AND NOT folder STREQUAL "")
      if(NOT EXISTS "$ENV{DESTDIR}${folder}")
        list(APPEND varnel_new_folders "${folder}")
      endif()
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES varnel_new_folders)
]])

# The installed program is stripped: its debug information (most of the
# build's 16 MB) stays in the build. `cmake --install --strip` asks for it
# too; plain `cmake --install` strips as well unless the build was
# configured with VARNEL_INSTALL_STRIP=OFF.
option(VARNEL_INSTALL_STRIP "Strip the program when installing" ON)
if(VARNEL_INSTALL_STRIP)
  install(CODE "set(CMAKE_INSTALL_DO_STRIP 1)")
endif()
install(TARGETS varnel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual page's OPTIONS entries and the completions' lists of options
# and values are made from the option table: man/varnel.1.scd and the files
# of completions/ are templates whose marker lines tools/option_docs fills
# into the build's generated/ folder.
set(varnel_generated_dir ${PROJECT_BINARY_DIR}/generated)
function(varnel_fill_options template output)
  add_custom_command(
    OUTPUT ${varnel_generated_dir}/${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${varnel_generated_dir}
    COMMAND option_docs ${PROJECT_SOURCE_DIR}/${template} ${varnel_generated_dir}/${output}
    DEPENDS option_docs ${PROJECT_SOURCE_DIR}/${template}
    COMMENT "Option lists of ${output}"
    VERBATIM)
endfunction()
varnel_fill_options(man/varnel.1.scd varnel.1.scd)
varnel_fill_options(completions/varnel.bash varnel.bash)
varnel_fill_options(completions/_varnel _varnel)
add_custom_target(varnel_completions ALL
  DEPENDS ${varnel_generated_dir}/varnel.bash ${varnel_generated_dir}/_varnel)

# The manual page is written in scdoc (man/varnel.1.scd, filled as above)
# and converted here; man/paragraphs.awk then drops the paragraph breaks scdoc writes where none
# can be (mandoc -T lint warns of each), and the page is installed
# compressed, as man-db and Debian expect. The date in its footer is fixed
# (the date of the changelog's entry), so a rebuild gives the same bytes.
find_program(VARNEL_SCDOC scdoc)
find_program(VARNEL_GZIP gzip REQUIRED)
set(varnel_man_dir ${PROJECT_BINARY_DIR}/man)
if(VARNEL_SCDOC)
  find_program(VARNEL_AWK NAMES awk mawk gawk REQUIRED)
  add_custom_command(
    OUTPUT ${varnel_man_dir}/varnel.1 ${varnel_man_dir}/varnel.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${varnel_man_dir}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1798077600
            sh -c "'${VARNEL_SCDOC}' < '${varnel_generated_dir}/varnel.1.scd' > '${varnel_man_dir}/varnel.1.scdoc'"
    COMMAND sh -c "'${VARNEL_AWK}' -f '${PROJECT_SOURCE_DIR}/man/paragraphs.awk' '${varnel_man_dir}/varnel.1.scdoc' > '${varnel_man_dir}/varnel.1'"
    COMMAND ${VARNEL_GZIP} -9nkf ${varnel_man_dir}/varnel.1
    DEPENDS ${varnel_generated_dir}/varnel.1.scd ${PROJECT_SOURCE_DIR}/man/paragraphs.awk
    COMMENT "Manual page varnel.1"
    VERBATIM)
  add_custom_target(varnel_man ALL DEPENDS ${varnel_man_dir}/varnel.1.gz)
  install(FILES ${varnel_man_dir}/varnel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "scdoc not found: the manual page is not built (apt-get install scdoc)")
endif()

# The changelog, compressed as Debian's policy wants it in the doc directory.
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND sh -c "'${VARNEL_GZIP}' -9nc '${PROJECT_SOURCE_DIR}/packaging/changelog' > '${PROJECT_BINARY_DIR}/packaging/changelog.gz'"
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(varnel_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
              ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${varnel_generated_dir}/varnel.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME varnel)
install(CODE "set(varnel_zsh_source \"${varnel_generated_dir}/_varnel\")")
install(CODE [[
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${varnel_zsh_dir}" TYPE FILE
       FILES "${varnel_zsh_source}")
]])

# `make uninstall` (the uninstall target) removes what the last
# `cmake --install` of this build put in place: the files its
# install_manifest.txt lists and the folders it created, under $DESTDIR when
# that is set. The manifest names the files without DESTDIR, so the install
# records the DESTDIR it was given (and the folders it created) in
# install_record.cmake beside it, and uninstalling under another DESTDIR is
# refused: a staged install (or CPack's, which installs from this folder
# too) never leads to removing the files of a real one.
install(CODE "set(varnel_record \"${PROJECT_BINARY_DIR}/install_record.cmake\")")
install(CODE [[
  file(WRITE "${varnel_record}"
       "set(VARNEL_INSTALLED_DESTDIR [==[$ENV{DESTDIR}]==])\n"
       "set(VARNEL_CREATED_FOLDERS [==[${varnel_new_folders}]==])\n")
]])
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DVARNEL_MANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -DVARNEL_RECORD=${PROJECT_BINARY_DIR}/install_record.cmake
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Uninstalling what install_manifest.txt lists"
  VERBATIM)

# ------------------------------------------------------------ Debian package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "VARNEL maintainers <maintainers@varnel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "astronomical almanac for one observer")
# The extended description; CPack puts the summary above it.
set(CPACK_PACKAGE_DESCRIPTION "VARNEL computes, for any date from 1800 to 2200 at one site, sunrise and
sunset with their azimuths, twilight, the hours of darkness, the equation of
time, the positions of the Sun and the Moon, moonrise and moonset, and the
Moon's age, phase and colongitude. It runs full screen in a terminal, writes
text, JSON, CSV or iCalendar for scripts, and can wait for an event such as
dusk from cron or a systemd timer.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# --tz reads the system's zone database. The screens open ncurses when they
# start (the program does not link it, so dpkg-shlibdeps cannot see it): its
# packages are named here after the library's ABI, libncursesw.so.6 and the
# libtinfo.so.6 it needs giving libncursesw6 (>= 6) and libtinfo6 (>= 6).
string(REGEX REPLACE "^lib(.+)\\.so\\.([0-9]+)$" "\\2" curses_abi ${VARNEL_CURSES_LIBRARY})
string(REGEX REPLACE "^(lib.+)\\.so\\.([0-9]+)$" "\\1\\2" curses_package ${VARNEL_CURSES_LIBRARY})
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "tzdata, ${curses_package} (>= ${curses_abi}), libtinfo${curses_abi} (>= ${curses_abi})")
# Packed relative relocations need the dynamic loader of glibc 2.36, which
# the C library's symbols file does not name.
if(VARNEL_LINKER_PACKS_RELOCATIONS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libc6 (>= 2.36)")
endif()
# `man varnel` and the bash completion work once these are there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "man-db, bash-completion")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
