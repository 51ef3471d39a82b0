# Read by cpack as it makes the package: the version is the moment it is made
# (UTC), YYYYMMDD.HHMMSS, so each package is newer than the one before.
string(TIMESTAMP CPACK_DEBIAN_PACKAGE_VERSION "%Y%m%d.%H%M%S" UTC)
set(CPACK_PACKAGE_VERSION ${CPACK_DEBIAN_PACKAGE_VERSION})
