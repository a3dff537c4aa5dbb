# What the framework's libraries link besides the Engine's: zlib, PCRE2, libffi and the
# Firebird client. Included after HtmlComponentsEngineDependencies.cmake, by the build and
# by the installed package config when a host asks for the Framework (see there for
# ht_find_dependency and ht_dependency_missing).

ht_find_dependency(ZLIB)

# PCRE2's 16-bit library (regular expressions on UTF-16 text) and libffi come from
# pkg-config, as imported targets.
ht_find_dependency(PkgConfig)
foreach(name_module HtPCRE2=libpcre2-16 HtFFI=libffi)
  string(REPLACE "=" ";" name_module ${name_module})
  list(GET name_module 0 name)
  list(GET name_module 1 module)
  if(NOT TARGET PkgConfig::${name})
    pkg_check_modules(${name} QUIET IMPORTED_TARGET ${module})
  endif()
  if(NOT TARGET PkgConfig::${name})
    ht_dependency_missing("${module} (pkg-config)")
    return()
  endif()
endforeach()

# The Firebird client (libfbclient with its C++ interface headers), which the database
# driver links.
if(NOT TARGET Firebird::fbclient)
  find_library(HT_FBCLIENT_LIBRARY fbclient)
  find_path(HT_FIREBIRD_INCLUDE_DIR firebird/Interface.h)
  if(NOT HT_FBCLIENT_LIBRARY OR NOT HT_FIREBIRD_INCLUDE_DIR)
    ht_dependency_missing("the Firebird client library and headers (fbclient, firebird/Interface.h)")
    return()
  endif()
  add_library(Firebird::fbclient UNKNOWN IMPORTED)
  set_target_properties(Firebird::fbclient PROPERTIES
    IMPORTED_LOCATION ${HT_FBCLIENT_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${HT_FIREBIRD_INCLUDE_DIR})
endif()
