#!/bin/sh
# Starts ZORVEK.ERP (installed as /usr/bin/zorvek-erp; the desktop entry runs it).
#
#   zorvek-erp                    the server and database of /etc/default/zorvek-erp
#   zorvek-erp SERVER [DATABASE]  the ones given, the file is not read
#
# The program itself reads only its command line: this script turns the file's SERVER and
# DATABASE into its two parameters. The file is read line by line (NAME=value, optionally
# quoted), never run as a script. ZORVEK_ERP_CONFIG names another file.
set -eu

here=$(dirname "$(readlink -f "$0")")
program=${here%/*}/lib/zorvek-erp/zorvek-erp # here is .../bin
config=${ZORVEK_ERP_CONFIG:-/etc/default/zorvek-erp}

if [ $# -gt 0 ]; then
    exec "$program" "$@"
fi

server=
database=
if [ -r "$config" ]; then
    while IFS= read -r line || [ -n "$line" ]; do
        line=${line#"${line%%[![:space:]]*}"} # leading blanks
        case "$line" in
        SERVER=* | DATABASE=*) ;;
        *) continue ;; # comments, blank lines, anything else
        esac
        name=${line%%=*}
        value=${line#*=}
        # Surrounding blanks, the carriage return of a file saved on Windows and one pair of
        # quotes go; the rest is the value as written.
        value=$(printf '%s' "$value" | tr -d '\r' | sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' \
            -e 's/^"\(.*\)"$/\1/' -e "s/^'\\(.*\\)'\$/\\1/")
        case "$name" in
        SERVER) server=$value ;;
        DATABASE) database=$value ;;
        esac
    done <"$config"
elif [ -e "$config" ]; then
    echo "zorvek-erp: cannot read $config; starting with the program's defaults" >&2
fi

# Parameters are positional: a database needs its server before it.
if [ -n "$server" ] && [ -n "$database" ]; then
    exec "$program" "$server" "$database"
elif [ -n "$server" ]; then
    exec "$program" "$server"
fi
if [ -n "$database" ]; then
    echo "zorvek-erp: $config names a DATABASE but no SERVER; starting with the program's defaults" >&2
fi
exec "$program"
