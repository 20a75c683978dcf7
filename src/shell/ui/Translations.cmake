# The English translation of the interface: translations/beatdesk_en.ts compiled by lrelease
# into beatdesk_en.qm and built into bd_shell_ui as the resource :/i18n/beatdesk_en.qm. Without
# Qt's translation tools the editor builds and runs with its source texts only.
find_package(Qt6 QUIET COMPONENTS LinguistTools)
if(TARGET Qt6::lrelease)
  set(BD_TS_FILES ${PROJECT_SOURCE_DIR}/translations/beatdesk_en.ts)
  qt6_add_lrelease(bd_shell_ui TS_FILES ${BD_TS_FILES} QM_FILES_OUTPUT_VARIABLE BD_QM_FILES)
  set_source_files_properties(${BD_QM_FILES} PROPERTIES QT_RESOURCE_ALIAS beatdesk_en.qm)
  qt6_add_resources(bd_shell_ui bd_translations PREFIX /i18n FILES ${BD_QM_FILES})
  # The tests compare with the compiled file itself.
  set(BEATDESK_QM_FILE ${BD_QM_FILES} CACHE INTERNAL "the compiled English translation")
else()
  message(STATUS "Qt translation tools not found: the editor is built without its English translation")
  set(BEATDESK_QM_FILE "" CACHE INTERNAL "the compiled English translation")
endif()
