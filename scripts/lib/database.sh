# What scripts/db-up and scripts/server-setup share: the files of sql/ that
# make an empty database one the client opens, and the file that brings an
# older one up to date.

# The schema and the rows every database needs, in the order they load.
DATABASE_FILES=(schema.sql base.sql)
# Brings a database made from an older schema up to the current one.
UPGRADE_FILE=upgrade.sql

# psql's options for each file of DATABASE_FILES under the folder $1, into
# the array named $2.
database_file_options() {
    local -n into=$2
    local f
    into=()
    for f in "${DATABASE_FILES[@]}"; do
        into+=(-f "$1/$f")
    done
}
