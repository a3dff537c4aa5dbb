# Runs the example host and checks what it prints. With PREFIX, first installs the built
# tree (BUILD_DIR) into PREFIX and builds the example (SOURCE/examples/minimal_host) in
# WORK against it through find_package, as a host that uses the installed package would.
# With OUTER, configures the host project OUTER in WORK over the source tree SOURCE
# instead, and checks the build steps it lists (Ninja only).
#
#   cmake [-DBUILD_DIR=... -DPREFIX=... | -DOUTER=...] -DSOURCE=... -DWORK=... -DGENERATOR=...
#         -DCXX=... [-DBUILD_TYPE=... -DFLAGS=...] [-DEXE=...] -P run_minimal_host.cmake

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
  run("Listing the host project's build steps" ${CMAKE_COMMAND} --build ${WORK} -- -t commands minimal_host)
  foreach(step "main.cpp" "libht_frames.a" "libht_firebird.a" "minimal_host")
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

if(PREFIX)
  file(REMOVE_RECURSE ${PREFIX} ${WORK})
  run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
  run("Configuring the example against the install"
      ${CMAKE_COMMAND} -S ${SOURCE}/examples/minimal_host -B ${WORK} -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${PREFIX}
      -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
      "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
  run("Building the example" ${CMAKE_COMMAND} --build ${WORK})
  set(EXE ${WORK}/minimal_host)
endif()

run("The example host" ${EXE})
set(expected "Customer: Acme\nBalance: 990.95\nStored: 1000.5\n")
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "The example host printed\n${output}\ninstead of\n${expected}")
endif()
if(PREFIX)
  # Half a gigabyte of archives with their debug information: kept only when the test fails.
  file(REMOVE_RECURSE ${PREFIX} ${WORK})
endif()
