# Runs an example host of examples/ and checks what it prints and, for a host that prints a
# PDF file, the text of that file.
#
# With PREFIX, first builds the example (SOURCE/examples/EXAMPLE) in WORK against the
# package installed in PREFIX through find_package, as a host that uses the installed
# package would. With INSTALL it also installs the built tree (BUILD_DIR) into PREFIX
# first, and removes both again once the checks pass. With ENGINE_ONLY zlib cannot be
# found: only the framework's libraries link it and Qt does not look for it, so the
# package is found only when it asks for nothing of the framework's.
# With OUTER, configures the host project OUTER in WORK over the source tree SOURCE
# instead, and checks the build steps it lists for the example (Ninja only).
# With PROBE, configures the project PROBE in WORK against PREFIX: it checks the package.
#
#   cmake -DEXAMPLE=name [-DPREFIX=... [-DINSTALL=ON -DBUILD_DIR=...] [-DENGINE_ONLY=ON]
#         | -DOUTER=... | -DPROBE=... -DPREFIX=...] -DSOURCE=... -DWORK=... -DGENERATOR=...
#         -DCXX=... [-DBUILD_TYPE=... -DFLAGS=...] [-DEXE=...] -P run_example_host.cmake

# What each example prints is in expected/EXAMPLE.txt (and, where that differs, what it
# prints built against the Engine alone in expected/EXAMPLE.engine_only.txt), the files
# its guide shows too. Texts its PDF holds, and a word of the name of a font its PDF uses:
# the engine host's linked sheet asks for Arial (Liberation Sans), where the page alone
# would be in Times (Liberation Serif).
set(pdf_texts_engine_host "Engine host" "Read the guide before you start." "Pages print as they show.")
set(pdf_font_engine_host "Sans")
set(pdf_texts_report_host "Sales 2024" "By region" "Subtotal" "346.00" "2024-02" "Share of each region"
                          "North - 58.02%" "Shelf label 4006381333931")
set(pdf_font_report_host "Sans")
# The print host's PDF, page by page: each page's running header, its chapter and the
# footer with its own number.
set(pdf_pages_print_host "1:Field notes" "1:Spring" "1:Page 1" "2:Field notes" "2:Summer" "2:moves to the next one whole"
                         "2:Page 2" "3:Field notes" "3:Autumn" "3:Page 3")
set(pdf_page_count_print_host 3)
set(pdf_texts_print_host "Field notes")
set(pdf_font_print_host "Sans")
if(EXAMPLE)
  set(expected_file ${CMAKE_CURRENT_LIST_DIR}/expected/${EXAMPLE}.txt)
  if(ENGINE_ONLY AND EXISTS ${CMAKE_CURRENT_LIST_DIR}/expected/${EXAMPLE}.engine_only.txt)
    set(expected_file ${CMAKE_CURRENT_LIST_DIR}/expected/${EXAMPLE}.engine_only.txt)
  endif()
endif()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${what} failed (${code}):\n${out}${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

if(OUTER)
  # Building everything again would take long: the host project is configured, and the
  # steps Ninja lists for the example must make it from the libraries' sources, without
  # the tests.
  file(REMOVE_RECURSE ${WORK})
  run("Configuring a host project that adds the tree with add_subdirectory"
      ${CMAKE_COMMAND} -S ${OUTER} -B ${WORK} -G ${GENERATOR} -DHT_TREE=${SOURCE} -DCMAKE_CXX_COMPILER=${CXX})
  run("Listing the host project's build steps" ${CMAKE_COMMAND} --build ${WORK} -- -t commands ${EXAMPLE})
  foreach(step "main.cpp" "libht_frames.a" "libht_firebird.a" "${EXAMPLE}")
    if(NOT output MATCHES "${step}")
      message(FATAL_ERROR "The host project's build makes no ${step}:\n${output}")
    endif()
  endforeach()
  file(STRINGS ${WORK}/CMakeCache.txt tests REGEX "^HT_TESTS:")
  if(NOT tests STREQUAL "HT_TESTS:BOOL=OFF")
    message(FATAL_ERROR "A host project gets the libraries' tests too (${tests})")
  endif()
  file(REMOVE_RECURSE ${WORK})
  return()
endif()

if(PROBE)
  file(REMOVE_RECURSE ${WORK})
  run("Configuring ${PROBE} against the install"
      ${CMAKE_COMMAND} -S ${PROBE} -B ${WORK} -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_CXX_COMPILER=${CXX})
  file(REMOVE_RECURSE ${WORK})
  return()
endif()

if(PREFIX)
  if(INSTALL)
    file(REMOVE_RECURSE ${PREFIX})
    run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
  endif()
  set(hidden "")
  if(ENGINE_ONLY)
    set(hidden -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON)
  endif()
  file(REMOVE_RECURSE ${WORK})
  run("Configuring the example against the install"
      ${CMAKE_COMMAND} -S ${SOURCE}/examples/${EXAMPLE} -B ${WORK} -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${PREFIX}
      -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
      "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}" ${hidden})
  run("Building the example" ${CMAKE_COMMAND} --build ${WORK})
  set(EXE ${WORK}/${EXAMPLE})
endif()

set(pdf "")
if(DEFINED pdf_texts_${EXAMPLE})
  file(MAKE_DIRECTORY ${WORK})
  set(pdf ${WORK}/${EXAMPLE}.pdf)
  file(REMOVE ${pdf})
endif()
file(READ ${expected_file} expected)
run("The example host" ${EXE} ${pdf})
if(NOT output STREQUAL "${expected}")
  message(FATAL_ERROR "The example host printed\n${output}\ninstead of\n${expected}\n(${expected_file})")
endif()
if(pdf)
  run("Reading the text of the PDF file" pdftotext -layout ${pdf} -)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${output}")
  foreach(line IN LISTS pdf_texts_${EXAMPLE})
    string(FIND "${text}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "The printed PDF does not hold \"${line}\"; its text is:\n${output}")
    endif()
  endforeach()
  if(DEFINED pdf_page_count_${EXAMPLE})
    run("Reading the page count of the PDF file" pdfinfo ${pdf})
    if(NOT output MATCHES "Pages: +${pdf_page_count_${EXAMPLE}}\n")
      message(FATAL_ERROR "The printed PDF has not ${pdf_page_count_${EXAMPLE}} pages:\n${output}")
    endif()
  endif()
  foreach(entry IN LISTS pdf_pages_${EXAMPLE})
    string(REGEX MATCH "^([0-9]+):(.*)$" _ "${entry}")
    set(page ${CMAKE_MATCH_1})
    set(line "${CMAKE_MATCH_2}")
    run("Reading page ${page} of the PDF file" pdftotext -f ${page} -l ${page} -layout ${pdf} -)
    string(REGEX REPLACE "[ \t\r\n]+" " " text "${output}")
    string(FIND "${text}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "Page ${page} of the printed PDF does not hold \"${line}\"; its text is:\n${output}")
    endif()
  endforeach()
  run("Listing the fonts of the PDF file" pdffonts ${pdf})
  if(NOT output MATCHES "${pdf_font_${EXAMPLE}}")
    message(FATAL_ERROR "The printed PDF uses no font named ${pdf_font_${EXAMPLE}}:\n${output}")
  endif()
endif()
if(INSTALL)
  # Half a gigabyte of archives with their debug information: kept only when the test fails.
  file(REMOVE_RECURSE ${PREFIX} ${WORK})
endif()
