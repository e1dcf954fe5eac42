#!/bin/sh
# Makes the demo logins in the database that PGHOST, PGPORT, PGUSER and
# PGDATABASE select (a superuser connection). Safe to run again.
#   sys     the service account the program starts with (its password is
#           fixed in the program); administrator: may empty the working data
#   master  the shop master: full access
#   vorlen, kasmit, ostrel  may not change the catalogues nor add or change
#           journal records
#   econom  the journal's orders overview only
# Full names are those of the demo personnel, whose persons are reused; on a
# database without demo data the persons are made. The passwords go to
# add_login.sh on its standard input (printf is the shell's own, so they never
# appear in the process list).
set -eu
here=$(cd "$(dirname "$0")" && pwd)

login() {
    password=$1
    shift
    printf '%s\n' "$password" | "$here/add_login.sh" "$@"
}

login Zorvsys sys    admin      "Служебная учётная запись"
login master1 master full       "Мастер участка"         Петров     Иван    Сергеевич
login vorlen1 vorlen restricted "Начальник производства" Воронин    Леонид  Петрович
login kasmit1 kasmit restricted "Кладовщик"              Касаткин   Дмитрий Олегович
login ostrel1 ostrel restricted "Инженер-технолог"       Остроумова Елена   Игоревна
login econom1 econom econom     "Экономист"              Зайцева    Ольга   Михайловна
