# Installing: the program, its manual page, the shell completions and the
# documents, in the GNU directories (honouring CMAKE_INSTALL_PREFIX and
# DESTDIR); and the Debian package made from the same install (cpack -G DEB).

include(GNUInstallDirs)

install(TARGETS varnel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual page is written in scdoc (man/varnel.1.scd) and converted here;
# installed compressed, as man-db and Debian expect. The date in its footer
# is fixed (the date of the changelog's entry), so a rebuild gives the same bytes.
find_program(VARNEL_SCDOC scdoc)
find_program(VARNEL_GZIP gzip REQUIRED)
set(varnel_man_dir ${PROJECT_BINARY_DIR}/man)
if(VARNEL_SCDOC)
  add_custom_command(
    OUTPUT ${varnel_man_dir}/varnel.1 ${varnel_man_dir}/varnel.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${varnel_man_dir}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1798077600
            sh -c "'${VARNEL_SCDOC}' < '${PROJECT_SOURCE_DIR}/man/varnel.1.scd' > '${varnel_man_dir}/varnel.1'"
    COMMAND ${VARNEL_GZIP} -9nkf ${varnel_man_dir}/varnel.1
    DEPENDS ${PROJECT_SOURCE_DIR}/man/varnel.1.scd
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
install(FILES ${PROJECT_SOURCE_DIR}/completions/varnel.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME varnel)
# zsh looks in vendor-completions for the system's packages (prefix /usr)
# and in site-functions for local installs (/usr/local and the like); the
# prefix is known only when installing (--prefix, or CPack's /usr).
install(CODE "set(varnel_zsh_source \"${PROJECT_SOURCE_DIR}/completions/_varnel\")
  set(varnel_datadir \"${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(varnel_zsh_dir "${varnel_datadir}/zsh/vendor-completions")
  else()
    set(varnel_zsh_dir "${varnel_datadir}/zsh/site-functions")
  endif()
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${varnel_zsh_dir}" TYPE FILE
       FILES "${varnel_zsh_source}")
]])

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
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
