# What `cpack` puts into the Debian package zorvek-erp_<version>_amd64.deb, and where:
#
#   /usr/bin/zorvek-erp              the launcher: the server and database of /etc/default/zorvek-erp
#                                    become the program's two command-line parameters
#   /usr/lib/zorvek-erp/zorvek-erp   the program
#   /etc/default/zorvek-erp          this workstation's server and database (a conffile: upgrades keep it)
#   /usr/share/applications/zorvek-erp.desktop and the icons in /usr/share/icons/hicolor
#   /usr/share/zorvek-erp/           the database scripts of db/ and the admin command zorvek-erp-db,
#                                    which /usr/bin/zorvek-erp-db links to
#
# The version is 1.0.<number of commits>, counted when cpack runs (packaging/cpack-project.cmake),
# so every commit on the main branch gives a newer package that dpkg upgrades to.

set(ZORVEK_PKG_SHARE share/zorvek-erp)

# cpack installs what is built and does not build everything first (the tests are no part of the
# package): `cmake --build build --target deb` builds the program and its icons, then runs cpack.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS zorvek-erp RUNTIME DESTINATION lib/zorvek-erp)
install(PROGRAMS packaging/zorvek-erp-launcher.sh DESTINATION bin RENAME zorvek-erp)
install(FILES packaging/default.conf DESTINATION /etc/default RENAME zorvek-erp)
install(FILES packaging/zorvek-erp.desktop DESTINATION share/applications)

# The database scripts and the admin command, side by side as in db/, where the command finds them.
install(FILES db/schema.sql db/reference.sql db/demo.sql db/README.md DESTINATION ${ZORVEK_PKG_SHARE})
install(PROGRAMS db/create_database.sh db/add_login.sh db/demo_logins.sh db/zorvek-erp-db
        DESTINATION ${ZORVEK_PKG_SHARE})
# A relative link, so that the command also works in a tree unpacked elsewhere (dpkg --root).
file(CREATE_LINK ../share/zorvek-erp/zorvek-erp-db ${CMAKE_CURRENT_BINARY_DIR}/zorvek-erp-db.link SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zorvek-erp-db.link DESTINATION bin RENAME zorvek-erp-db)

# The desktop entry's icon: the window icon the program paints, written out as PNG files by a
# small tool at build time, so the desktop and the windows show the same mark.
set(ZORVEK_ICON_SIZES 32 48 64 128 256)
set(ZORVEK_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)
add_executable(zorvek-icon packaging/icon_export.cpp)
target_link_libraries(zorvek-icon PRIVATE zorvek_core)
set(icon_files "")
foreach(size IN LISTS ZORVEK_ICON_SIZES)
  list(APPEND icon_files ${ZORVEK_ICON_DIR}/${size}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
                   COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                           $<TARGET_FILE:zorvek-icon> ${ZORVEK_ICON_DIR} ${ZORVEK_ICON_SIZES}
                   DEPENDS zorvek-icon
                   COMMENT "Window icon as PNG files for the desktop entry")
add_custom_target(zorvek-icons ALL DEPENDS ${icon_files})
foreach(size IN LISTS ZORVEK_ICON_SIZES)
  install(FILES ${ZORVEK_ICON_DIR}/${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME zorvek-erp.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvek-erp)
set(CPACK_PACKAGE_VERSION 1.0.0) # replaced when cpack runs, see above
set(CPACK_PACKAGE_VENDOR "ZORVEK.ERP")
set(CPACK_PACKAGE_CONTACT "ZORVEK.ERP <erp@zorvek.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ZORVEK.ERP: production, warehouses and purchasing of a small factory")
set(CPACK_PACKAGE_DESCRIPTION "A desktop program in Russian that runs a small factory on one shared
PostgreSQL database: catalogues, items and their technological processes, production orders, the
production journal, warehouses and purchase requests. Also holds zorvek-erp-db, the command that
creates, checks, backs up and restores the database on the server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/packaging/cpack-project.cmake)
set(ZORVEK_SOURCE_DIR_FOR_CPACK ${CMAKE_CURRENT_SOURCE_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # zorvek-erp_<version>_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The Qt 6 of Debian 12: widgets (libqt6gui6 holds the X11 platform plugin), SQL with its
# PostgreSQL driver, and Qt's own Russian texts for its dialog buttons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6sql6 (>= 6.4), libqt6sql6-psql (>= 6.4), qt6-translations-l10n")
# zorvek-erp-db needs psql, pg_dump and pg_restore; a workstation can do without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "postgresql-client (>= 15), fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/conffiles)
include(CPack)

add_custom_target(deb
                  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_CURRENT_BINARY_DIR}/CPackConfig.cmake
                  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                  COMMENT "Debian package zorvek-erp_<version>_amd64.deb"
                  VERBATIM)
add_dependencies(deb zorvek-erp zorvek-icons)

if(BUILD_TESTING)
  add_subdirectory(tests/packaging)
endif()
