# The English translation of the interface: translations/beatdesk_en.ts compiled by lrelease
# into beatdesk_en.qm and built into bd_shell_ui as the resource :/i18n/beatdesk_en.qm. Qt's
# translation tools are required (scripts/install-deps installs them): a build without them would
# quietly lose the English interface.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
if(NOT TARGET Qt6::lrelease)
  message(FATAL_ERROR "Qt's lrelease was not found: install qt6-l10n-tools (scripts/install-deps)")
endif()
set(BD_TS_FILES ${PROJECT_SOURCE_DIR}/translations/beatdesk_en.ts)
qt6_add_lrelease(bd_shell_ui TS_FILES ${BD_TS_FILES} QM_FILES_OUTPUT_VARIABLE BD_QM_FILES)
set_source_files_properties(${BD_QM_FILES} PROPERTIES QT_RESOURCE_ALIAS beatdesk_en.qm)
qt6_add_resources(bd_shell_ui bd_translations PREFIX /i18n FILES ${BD_QM_FILES})
# The tests compare with the compiled file itself.
set(BEATDESK_QM_FILE ${BD_QM_FILES} CACHE INTERNAL "the compiled English translation")
