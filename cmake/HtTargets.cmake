# Helpers that keep every folder's CMakeLists.txt to a line or two.
# Sources are collected by glob, so adding a file to a folder needs no CMake edit.

include(GNUInstallDirs)

set(HT_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# Standard and Qt headers that most of the libraries' files include. Reading Qt's headers
# is most of what compiling a short file costs (one that includes only <QString> still
# preprocesses to about 100k lines), so the libraries, the demonstration's windows and the
# benchmarks compile them once, in the first library, and every other target reuses that
# precompiled header. Only headers of the standard library and Qt belong here: a header of
# this tree would make every file compile again whenever it changes.
option(HT_PRECOMPILE_HEADERS "Precompile the Qt and standard headers the libraries share" ON)
set(HT_PRECOMPILED_HEADERS
    <algorithm> <array> <atomic> <cmath> <cstdint> <functional> <memory> <mutex> <utility>
    <vector>
    <QByteArray> <QHash> <QList> <QObject> <QPainter> <QString> <QStringList> <QStringView>
    <QVariant> <QWidget>)

# ht_precompile_headers(TARGET): gives TARGET the shared precompiled header. The first
# target makes it; the others reuse it, which needs their compile flags to match its own
# (they do: the same build type and warnings, only definitions and include folders differ).
function(ht_precompile_headers target)
  if(NOT HT_PRECOMPILE_HEADERS)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY HT_PCH_OWNER)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${HT_PRECOMPILED_HEADERS})
    set_property(GLOBAL PROPERTY HT_PCH_OWNER ${target})
  endif()
endfunction()

# ht_library(NAME DIR [DEPS lib...]): one static library per source folder.
function(ht_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_compile_options(${name} PRIVATE ${HT_WARNINGS})
    ht_precompile_headers(${name})
    set(scope PUBLIC)
  else()
    # A folder whose code has not been written yet still takes part in the dependency chain.
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  # Headers are included by their path from the tree's root ("html/engine/..."), which is
  # the include folder once installed.
  target_include_directories(${name} ${scope} $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                              $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${name} ${scope} cxx_std_20)
  target_link_libraries(${name} ${scope} ${ARG_DEPS})
  # For the export (cmake/HtExport.cmake), and by the name a host uses in this tree too.
  set_property(GLOBAL APPEND PROPERTY HT_LIBRARIES ${name})
  add_library(HtmlComponents::${name} ALIAS ${name})
endfunction()

# ht_test_suite(NAME [LIBS lib...]): one GoogleTest executable for a test folder,
# with the shared main that starts a headless Qt application.
function(ht_test_suite name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources}
                 ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp
                 ${PROJECT_SOURCE_DIR}/tests/support/test_init.cpp)
  # test_init.cpp calls the initializers of exactly the libraries this suite links.
  foreach(lib ${ARG_LIBS})
    string(TOUPPER ${lib} upper)
    target_compile_definitions(${name} PRIVATE HT_LINKS_${upper})
  endforeach()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  # The test programs' own code unoptimised: it is mostly expectations, whose macros make
  # a lot of code for the optimiser and little work at run time, so -O0 takes about a
  # third off each test file's compile time (the libraries under test keep their flags).
  target_compile_options(${name} PRIVATE ${HT_WARNINGS} $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O0>)
  # Test files are short and each parses GoogleTest, Qt and engine headers again: compiled
  # together (HT_UNITY_TESTS), those headers are read once. Helpers of one file therefore
  # share a scope with the other files of its program and need names of their own (or a
  # namespace named for their file).
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${HT_UNITY_TESTS}
                                           UNITY_BUILD_BATCH_SIZE ${HT_UNITY_TESTS_BATCH})
  if(HT_UNITY_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A fixture in a file's anonymous namespace is fine in that file; once the file is
    # included into a batch, g++ takes it for a header's and warns about every test on it.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  # The shared main and start-up stay files of their own: they define macros and helpers.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp
                              ${PROJECT_SOURCE_DIR}/tests/support/test_init.cpp
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_compile_definitions(${name} PRIVATE HT_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
                                             HT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()

# ht_benchmark(NAME SOURCE [LIBS lib...])
function(ht_benchmark name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE ${HT_WARNINGS})
  ht_precompile_headers(${name})
  target_compile_definitions(${name} PRIVATE HT_CORPUS_DIR="${PROJECT_SOURCE_DIR}/../shared/bench/corpus")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# ht_fuzzer(NAME SOURCE [LIBS lib...]): a libFuzzer target, built only with HT_FUZZ.
function(ht_fuzzer name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT HT_FUZZ)
    return()
  endif()
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()
