# Installing Kova like any Linux desktop program (cmake --install, any prefix) and its Debian
# package (cpack -G DEB). The desktop program looks for KOVA.HLP beside itself, then in
# ../share/kova/, so the programs go to bin/ and the help to share/kova/ under the prefix.
include(GNUInstallDirs)

set(KOVA_LINUX_DIR ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS kova-cli RUNTIME DESTINATION bin)
install(FILES ${KOVA_LINUX_DIR}/kova-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(TARGET kova)
  install(TARGETS kova RUNTIME DESTINATION bin)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/KOVA.HLP DESTINATION share/kova)
  install(FILES ${KOVA_LINUX_DIR}/kova.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${KOVA_LINUX_DIR}/kova.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${KOVA_LINUX_DIR}/kova-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME kova.xml)
  # resources/tools/make-pictures.py draws these from the icon's design.
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/kova-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME kova.png)
  endforeach()
endif()

# The Debian package: library dependencies from dpkg-shlibdeps (package dpkg-dev), plus Qt's
# platform plugins, which the program loads at run time and so no library check can see.
# Debian's triggers refresh the menu, the icon cache and the MIME database after installation.
set(CPACK_PACKAGE_NAME kova)
set(CPACK_PACKAGE_VENDOR "Kova")
set(CPACK_PACKAGE_CONTACT "Kova developers <kova@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design, train and use layered feed-forward neural networks")
set(CPACK_PACKAGE_DESCRIPTION
    "Kova designs, trains and analyses layered feed-forward neural networks trained by "
    "back-propagation, and runs them over new data. The package holds the desktop program kova "
    "(Qt 6 Widgets) and the headless tool kova-cli, which also exports a trained network as "
    "self-contained C or Python code.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET kova)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
endif()
include(CPack)
