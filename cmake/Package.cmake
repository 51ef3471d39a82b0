# The Debian package of the client (scripts/package, cpack -G DEB): the
# executable as /usr/bin/tabel, its desktop entry and icons, the packages a
# fresh Debian 12 needs to run it, and the registration of the ODBC driver.
include(GNUInstallDirs)

install(TARGETS tabel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/tabel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES app/icon/tabel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS TABEL_ICON_SIZES)
    install(FILES app/icon/tabel-${size}.png RENAME tabel.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The maintainer scripts carry the driver's registration as scripts/install-deps
# runs it, read from the one file both use.
file(READ ${CMAKE_SOURCE_DIR}/scripts/lib/odbc-driver.sh TABEL_ODBC_DRIVER_FUNCTIONS)
foreach(script postinst postrm)
    configure_file(packaging/${script}.in ${CMAKE_BINARY_DIR}/packaging/${script} @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()

set(TABEL_PACKAGE_MAINTAINER "Tabel maintainers <tabel@localhost>" CACHE STRING
    "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tabel)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Табель: piece-rate production accounting")
set(CPACK_PACKAGE_DESCRIPTION "The client of a piece-rate plant's accounting: the shift journal,
the catalogues that price the work, monthly timesheets and pay, on the plant's
PostgreSQL server reached through the ODBC driver PostgreSQL Unicode.")
set(CPACK_PACKAGE_CONTACT "${TABEL_PACKAGE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the executable links (Qt, unixODBC, libxlsxwriter), computed
# by dpkg-shlibdeps; then what it loads or runs without linking it: Qt's ODBC
# plugin, Qt's Russian texts, the PostgreSQL ODBC driver and odbcinst, which
# registers it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-odbc, qt6-translations-l10n, unixodbc, odbcinst, odbc-postgresql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/postinst ${CMAKE_BINARY_DIR}/packaging/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The version is the time the package is made, so that each package a plant
# makes replaces the one before.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/PackageVersion.cmake)
include(CPack)
