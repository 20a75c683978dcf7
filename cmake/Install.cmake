# What `cmake --install` puts beside the programs (each program installs itself in its own
# folder's CMakeLists.txt): the demo chart, the desktop entry, the file types, the application
# icon, the editor's manual page and the package documents. Paths are relative to the prefix, so
# `cmake --install BUILD --prefix DIR` puts a working copy anywhere.
include(GNUInstallDirs)
set(_data ${PROJECT_SOURCE_DIR}/data)

install(DIRECTORY ${_data}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/beatdesk/demo)
install(FILES ${_data}/desktop/beatdesk.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_data}/desktop/beatdesk-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME beatdesk.xml)
install(FILES ${_data}/icons/beatdesk.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The user manual the editor's Help menu opens (found beside the skin and the demo).
install(DIRECTORY ${_data}/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/beatdesk/help)

# Gzipped copies, as manual pages and package documents are installed (-n: no name or time in
# the archive, so the same input gives the same bytes).
function(beatdesk_gzip_file input output)
  add_custom_command(OUTPUT ${output}
                     COMMAND gzip -9nc ${input} > ${output}
                     DEPENDS ${input} VERBATIM)
endfunction()

set(_out ${CMAKE_CURRENT_BINARY_DIR}/desktop)
file(MAKE_DIRECTORY ${_out})

# The icon in the usual fixed sizes, drawn from the scalable one.
set(BEATDESK_ICON_SIZES 16 24 32 48 64 128 256)
find_program(BEATDESK_RSVG_CONVERT rsvg-convert)
set(_generated)
if(BEATDESK_RSVG_CONVERT)
  foreach(size IN LISTS BEATDESK_ICON_SIZES)
    set(png ${_out}/beatdesk-${size}.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${BEATDESK_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${_data}/icons/beatdesk.svg
                       DEPENDS ${_data}/icons/beatdesk.svg VERBATIM)
    list(APPEND _generated ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME beatdesk.png)
  endforeach()
else()
  message(WARNING "rsvg-convert not found (Debian package librsvg2-bin): only the scalable icon is installed")
endif()

beatdesk_gzip_file(${_data}/man/beatdesk.1 ${_out}/beatdesk.1.gz)
configure_file(${_data}/package/changelog.in ${_out}/changelog @ONLY)
configure_file(${_data}/package/copyright.in ${_out}/copyright @ONLY)
configure_file(${_data}/desktop/beatdesk.metainfo.xml.in ${_out}/beatdesk.metainfo.xml @ONLY)
install(FILES ${_out}/beatdesk.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME example.beatdesk.BeatDesk.metainfo.xml)
beatdesk_gzip_file(${_out}/changelog ${_out}/changelog.gz)
list(APPEND _generated ${_out}/beatdesk.1.gz ${_out}/changelog.gz)
add_custom_target(beatdesk_desktop_files ALL DEPENDS ${_generated})

install(FILES ${_out}/beatdesk.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_out}/copyright ${_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/beatdesk)
