# The manual page and the bash completion of beatdesk-cli, both written at build time from the
# tool's own --help (and --version), so they list exactly the commands and options it has.
include(GNUInstallDirs)
set(_out ${CMAKE_CURRENT_BINARY_DIR})
set(_man ${_out}/beatdesk-cli.1)
set(_completion ${_out}/beatdesk-cli.bash)

add_custom_command(OUTPUT ${_completion}
                   COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/cli-completion.sh $<TARGET_FILE:beatdesk-cli> ${_completion}
                   DEPENDS beatdesk-cli ${PROJECT_SOURCE_DIR}/cmake/cli-completion.sh VERBATIM)
set(_generated ${_completion})

find_program(BEATDESK_HELP2MAN help2man)
if(BEATDESK_HELP2MAN)
  add_custom_command(OUTPUT ${_man}.gz
                     COMMAND ${BEATDESK_HELP2MAN} --no-info --section=1 --source=BeatDesk
                             --include=${PROJECT_SOURCE_DIR}/data/man/beatdesk-cli.h2m
                             --output=${_man} $<TARGET_FILE:beatdesk-cli>
                     COMMAND gzip -9nf ${_man}
                     DEPENDS beatdesk-cli ${PROJECT_SOURCE_DIR}/data/man/beatdesk-cli.h2m VERBATIM)
  list(APPEND _generated ${_man}.gz)
  install(FILES ${_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man not found (Debian package help2man): beatdesk-cli gets no manual page")
endif()
add_custom_target(beatdesk_cli_docs ALL DEPENDS ${_generated})

install(FILES ${_completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME beatdesk-cli)
