# The interface translations: translations/beatdesk_{en,ko}.ts compiled by lrelease and built into
# bd_shell_ui as the resources :/i18n/beatdesk_{en,ko}.qm, with Qt's own Korean translation of its
# buttons and dialogs as :/i18n/qtbase_ko.qm. Qt's translation tools and translations are required
# (scripts/install-deps installs them): a build without them would quietly mix the languages.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
if(NOT TARGET Qt6::lrelease)
  message(FATAL_ERROR "Qt's lrelease was not found: install qt6-l10n-tools (scripts/install-deps)")
endif()
set(BD_TS_FILES ${PROJECT_SOURCE_DIR}/translations/beatdesk_en.ts ${PROJECT_SOURCE_DIR}/translations/beatdesk_ko.ts)
qt6_add_lrelease(bd_shell_ui TS_FILES ${BD_TS_FILES} QM_FILES_OUTPUT_VARIABLE BD_QM_FILES)
foreach(qm IN LISTS BD_QM_FILES)
  get_filename_component(qm_name ${qm} NAME)
  set_source_files_properties(${qm} PROPERTIES QT_RESOURCE_ALIAS ${qm_name})
endforeach()

set(BD_QT_KOREAN ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_ko.qm)
if(NOT EXISTS ${BD_QT_KOREAN})
  message(FATAL_ERROR "Qt's Korean translation ${BD_QT_KOREAN} was not found: install qt6-translations-l10n "
                      "(scripts/install-deps)")
endif()
set_source_files_properties(${BD_QT_KOREAN} PROPERTIES QT_RESOURCE_ALIAS qtbase_ko.qm)
qt6_add_resources(bd_shell_ui bd_translations PREFIX /i18n FILES ${BD_QM_FILES} ${BD_QT_KOREAN})
# The tests read the compiled files themselves.
set(BEATDESK_QM_FILES ${BD_QM_FILES} CACHE INTERNAL "the compiled translations")
