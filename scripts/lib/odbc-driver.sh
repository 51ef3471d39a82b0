# The ODBC driver "PostgreSQL Unicode", which the client names in its
# connection string: whether it is registered, registering it, and taking
# the registration back. Sourced by scripts/install-deps and built into the
# package's maintainer scripts, so both register it alike. odbcinst honours
# ODBCSYSINI, so a test may point all of it at a folder of its own.

ODBC_DRIVER_NAME="PostgreSQL Unicode"

odbc_driver_registered() {
    odbcinst -q -d -n "$ODBC_DRIVER_NAME" >/dev/null 2>&1
}

# Registers the driver of the package odbc-postgresql under that name; fails
# when the driver is not installed.
odbc_driver_register() {
    local files so setup entry rc
    files=$(dpkg -L odbc-postgresql 2>/dev/null) || return 1
    so=$(awk '/\/psqlodbcw\.so$/ { print; exit }' <<<"$files")
    setup=$(awk '/\/libodbcpsqlS\.so$/ { print; exit }' <<<"$files")
    [[ -n $so ]] || return 1
    entry=$(mktemp) || return 1
    {
        echo "[$ODBC_DRIVER_NAME]"
        echo "Description=PostgreSQL ODBC driver (Unicode version)"
        echo "Driver=$so"
        if [[ -n $setup ]]; then echo "Setup=$setup"; fi
    } >"$entry"
    odbcinst -i -d -f "$entry" >/dev/null
    rc=$?
    rm -f "$entry"
    return $rc
}

# Lowers the registration's usage count; odbcinst removes the entry when no
# other installer counted it.
odbc_driver_unregister() {
    odbcinst -u -d -n "$ODBC_DRIVER_NAME" >/dev/null
}
