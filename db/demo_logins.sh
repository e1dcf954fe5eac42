#!/bin/sh
# Makes the demo logins in the database that PGHOST, PGPORT, PGUSER and
# PGDATABASE select (a superuser connection). Safe to run again.
#   sys     the service account the program starts with (its password is
#           fixed in the program)
#   master  the shop master: full access
#   vorlen, kasmit, ostrel  may not add or change journal records nor open
#           the catalogues
#   econom  sees the journal only
# Full names are those of the demo personnel, whose persons are reused; on a
# database without demo data the persons are made.
set -eu
here=$(cd "$(dirname "$0")" && pwd)

"$here/add_login.sh" sys    Zorvsys "Служебная учётная запись"
"$here/add_login.sh" master master1 "Мастер участка"         Петров     Иван    Сергеевич
"$here/add_login.sh" vorlen vorlen1 "Начальник производства" Воронин    Леонид  Петрович
"$here/add_login.sh" kasmit kasmit1 "Кладовщик"              Касаткин   Дмитрий Олегович
"$here/add_login.sh" ostrel ostrel1 "Инженер-технолог"       Остроумова Елена   Игоревна
"$here/add_login.sh" econom econom1 "Экономист"              Зайцева    Ольга   Михайловна
