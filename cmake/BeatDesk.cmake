# Small helpers shared by every folder's CMakeLists.txt.

# Adds a folder when it has a CMakeLists.txt (areas appear as they are built).
function(beatdesk_add_area_dir dir)
  if(NOT IS_ABSOLUTE "${dir}")
    set(dir "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
  endif()
  if(EXISTS "${dir}/CMakeLists.txt")
    add_subdirectory("${dir}")
  endif()
endfunction()

# beatdesk_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [CUSTOM_MAIN])
# One GoogleTest executable; its tests are discovered into CTest. The working directory is the
# test's build folder; BEATDESK_SOURCE_DIR points at the checkout for fixtures under data/.
function(beatdesk_test)
  cmake_parse_arguments(T "CUSTOM_MAIN" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} bd_test_support GTest::gtest GTest::gmock)
  if(NOT T_CUSTOM_MAIN)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${T_NAME} PRIVATE BEATDESK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;QT_QPA_PLATFORM=offscreen")
endfunction()

# beatdesk_bench(NAME name SOURCES a.cpp LIBS lib1)
function(beatdesk_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY BEATDESK_BENCHES ${B_NAME})
endfunction()

# beatdesk_fuzzer(NAME name SOURCES a.cpp LIBS lib1)
function(beatdesk_fuzzer)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
endfunction()

# The project's facts, said once: the About box, the AppStream file, the package and its
# changelog read them from here.
set(BEATDESK_HOMEPAGE "https://beatdesk.example/" CACHE STRING "The project's web address")
set(BEATDESK_PACKAGE_MAINTAINER "BeatDesk maintainers <maintainers@beatdesk.example>"
    CACHE STRING "The maintainer named in the Debian package and its changelog")

# Hardening, as Debian builds its programs: fortified string and memory calls, position-
# independent executables, and relocations bound and made read-only at start. (Not for the
# sanitizer and fuzzing builds, whose run-time libraries bring their own.)
if(NOT BEATDESK_SANITIZE AND NOT BEATDESK_FUZZ)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  add_compile_options(-fstack-protector-strong $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
