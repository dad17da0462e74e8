# Removes what `cmake --install` put in place (cmake -P, from the uninstall
# target): every file that VARNEL_MANIFEST (the build's install_manifest.txt)
# lists, then every folder that the install created (VARNEL_RECORD, the
# install_record.cmake the install wrote) once it is empty, all under
# $ENV{DESTDIR} when that is set. Folders that were there before the install
# stay, and so does a created folder that holds other files by now. A
# listed file that is no longer there is named and skipped. The record also
# holds the DESTDIR of that install; another DESTDIR now is refused before
# anything is removed.

if(NOT VARNEL_MANIFEST OR NOT VARNEL_RECORD)
  message(FATAL_ERROR "uninstall.cmake needs -DVARNEL_MANIFEST=... and -DVARNEL_RECORD=...")
endif()
if(NOT EXISTS "${VARNEL_MANIFEST}" OR NOT EXISTS "${VARNEL_RECORD}")
  message(FATAL_ERROR "Nothing to uninstall: ${VARNEL_MANIFEST} or ${VARNEL_RECORD} is "
                      "missing (both are written by `make install` or `cmake --install`)")
endif()
include("${VARNEL_RECORD}")
if(NOT "$ENV{DESTDIR}" STREQUAL "${VARNEL_INSTALLED_DESTDIR}")
  set(then "${VARNEL_INSTALLED_DESTDIR}")
  set(now "$ENV{DESTDIR}")
  if(then STREQUAL "")
    set(then "(none)")
  endif()
  if(now STREQUAL "")
    set(now "(none)")
  endif()
  message(FATAL_ERROR "The last install from this build went to DESTDIR=${then}, not "
                      "DESTDIR=${now}: nothing removed. Uninstall with the DESTDIR of that "
                      "install, or install again first.")
endif()

file(STRINGS "${VARNEL_MANIFEST}" installed_files)
# Check every path before removing anything: only absolute paths without
# "." or ".." parts, so a damaged list cannot reach outside the install.
foreach(path IN LISTS installed_files VARNEL_CREATED_FOLDERS)
  if(NOT IS_ABSOLUTE "${path}" OR path MATCHES "(^|/)\\.\\.?(/|$)")
    message(FATAL_ERROR "Not an installed path: ${path} (in ${VARNEL_MANIFEST} or ${VARNEL_RECORD})")
  endif()
endforeach()

foreach(file IN LISTS installed_files)
  set(path "$ENV{DESTDIR}${file}")
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    message(FATAL_ERROR "${path} is a folder now, not the file that was installed")
  elseif(IS_SYMLINK "${path}" OR EXISTS "${path}")
    message(STATUS "Removing: ${path}")
    file(REMOVE "${path}")
  else()
    message(STATUS "Not there (skipped): ${path}")
  endif()
endforeach()

# The deepest folders first: a folder's path sorts before its subfolders'.
set(folders ${VARNEL_CREATED_FOLDERS})
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
  set(path "$ENV{DESTDIR}${folder}")
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    file(GLOB left LIST_DIRECTORIES true "${path}/*" "${path}/.*")
    if(left)
      message(STATUS "Kept (it holds other files): ${path}/")
    else()
      message(STATUS "Removing: ${path}/")
      file(REMOVE_RECURSE "${path}")
    endif()
  endif()
endforeach()
