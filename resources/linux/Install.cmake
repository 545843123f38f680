# Installing Kova like any Linux desktop program (cmake --install, any prefix) and its Debian
# package (cpack -G DEB). The desktop program looks for KOVA.HLP beside itself, then in
# ../share/kova/, so the programs go to bin/ and the help to share/kova/ under the prefix.
include(GNUInstallDirs)

set(KOVA_LINUX_DIR ${CMAKE_CURRENT_LIST_DIR})
set(KOVA_PACKAGE_DIR ${PROJECT_BINARY_DIR}/package)

# Who maintains the package: -DKOVA_MAINTAINER="Name <address>", else Debian's DEBFULLNAME and
# DEBEMAIL, else the git user of the source tree, else the author of its last commit.
function(kova_default_maintainer result)
  if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
    set(${result} "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>" PARENT_SCOPE)
    return()
  endif()
  find_package(Git QUIET)
  if(GIT_FOUND)
    foreach(query "config;user.name" "config;user.email" "log;-1;--format=%an" "log;-1;--format=%ae")
      execute_process(COMMAND ${GIT_EXECUTABLE} ${query} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      list(APPEND values "${value}")
    endforeach()
    list(GET values 0 name)
    list(GET values 1 email)
    if(name STREQUAL "" OR email STREQUAL "")
      list(GET values 2 name)
      list(GET values 3 email)
    endif()
    if(NOT name STREQUAL "" AND NOT email STREQUAL "")
      set(${result} "${name} <${email}>" PARENT_SCOPE)
      return()
    endif()
  endif()
  message(WARNING "No package maintainer known: set -DKOVA_MAINTAINER=\"Name <address>\"")
  set(${result} "Kova developers <kova@localhost>" PARENT_SCOPE)
endfunction()
if(NOT KOVA_MAINTAINER)
  kova_default_maintainer(maintainer)
  set(KOVA_MAINTAINER "${maintainer}" CACHE STRING "The Debian package's Maintainer field")
endif()

# The manual pages carry the project's version and are installed compressed (gzip -9n: no name
# or time stamp in the file, so the same sources give the same package).
find_program(KOVA_GZIP gzip REQUIRED)
function(kova_man_page name)
  configure_file(${KOVA_LINUX_DIR}/${name} ${KOVA_PACKAGE_DIR}/${name} @ONLY)
  execute_process(COMMAND ${KOVA_GZIP} -9n -c ${KOVA_PACKAGE_DIR}/${name}
                  OUTPUT_FILE ${KOVA_PACKAGE_DIR}/${name}.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${KOVA_PACKAGE_DIR}/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# The copyright file in Debian's machine-readable form, with the licence text of LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^MIT License\n\n" "" licence "${licence}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" holder "${licence}")
set(holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^Copyright \\(c\\) [^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence "${licence}")
file(WRITE ${KOVA_PACKAGE_DIR}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: Kova\n\nFiles: *\nCopyright: ${holder}\nLicense: Expat\n ${licence}\n")

# The package's changelog: one entry for this version and revision 1 of its package, dated by SOURCE_DATE_EPOCH when it is
# set (reproducible builds), else by the time of configuring.
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${KOVA_PACKAGE_DIR}/changelog.Debian
     "kova (${PROJECT_VERSION}-1) unstable; urgency=medium\n\n"
     "  * Kova ${PROJECT_VERSION}, packaged from its own source tree with CPack.\n\n"
     " -- ${KOVA_MAINTAINER}  ${changelog_date}\n")
execute_process(COMMAND ${KOVA_GZIP} -9n -c ${KOVA_PACKAGE_DIR}/changelog.Debian
                OUTPUT_FILE ${KOVA_PACKAGE_DIR}/changelog.Debian.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${KOVA_PACKAGE_DIR}/copyright ${KOVA_PACKAGE_DIR}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kova)

install(TARGETS kova-cli RUNTIME DESTINATION bin)
kova_man_page(kova-cli.1)

if(TARGET kova)
  install(TARGETS kova RUNTIME DESTINATION bin)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/KOVA.HLP DESTINATION share/kova)
  kova_man_page(kova.1)
  install(FILES ${KOVA_LINUX_DIR}/kova.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${KOVA_LINUX_DIR}/kova-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME kova.xml)
  # resources/tools/make-pictures.py draws these from the icon's design: the program's icon and
  # the icon of its network files (the program's with a page's corner folded down).
  foreach(size 16 22 24 32 48 64 128 256)
    set(theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size})
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/kova-${size}.png DESTINATION ${theme}/apps
            RENAME kova.png)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/application-x-kova-network-${size}.png
            DESTINATION ${theme}/mimetypes RENAME application-x-kova-network.png)
  endforeach()
endif()

# The Debian package: library dependencies from dpkg-shlibdeps (package dpkg-dev), plus Qt's
# platform plugins, which the program loads at run time and so no library check can see.
# Debian's triggers refresh the menu, the icon cache and the MIME database after installation.
set(CPACK_PACKAGE_NAME kova)
set(CPACK_PACKAGE_VENDOR "Kova")
set(CPACK_PACKAGE_CONTACT "${KOVA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KOVA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design, train and use layered feed-forward neural networks")
# One string (a list of several would be joined with ";"); CPack indents its lines.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Kova designs, trains and analyses layered feed-forward neural networks\n"
       "trained by back-propagation, and runs them over new data. The package\n"
       "holds the desktop program kova (Qt 6 Widgets) and the headless tool\n"
       "kova-cli, which also exports a trained network as self-contained C or\n"
       "Python code.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Kova's own version with the package's revision: 0.1-1. The changelog above is the revision's.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET kova)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
endif()
include(CPack)
