# The libraries as a host links them: two targets that bring every library they need,
# with include folders and dependencies,
#   HtmlComponents::Engine     the HTML library: platform, markup, engine, controls, reports
#   HtmlComponents::Framework  the Engine and the framework: services, the Firebird driver,
#                              the framework's windows, model, pipeline, inspector, scenario
#                              runner and GUI frames
# and each library on its own as HtmlComponents::ht_<name>. The same names work in a
# tree that adds this one with add_subdirectory (aliases) and after `cmake --install`
# through find_package(HtmlComponents) (an exported package whose components Engine and
# Framework are the two parts: each is exported and finds its dependencies on its own).

set(HT_ENGINE_LIBRARIES ht_platform ht_markup ht_engine ht_controls ht_reports)
add_library(ht_engine_all INTERFACE)
target_link_libraries(ht_engine_all INTERFACE ${HT_ENGINE_LIBRARIES})
set_target_properties(ht_engine_all PROPERTIES EXPORT_NAME Engine)
add_library(HtmlComponents::Engine ALIAS ht_engine_all)

# The framework's libraries: every other library of the tree.
get_property(ht_framework_libraries GLOBAL PROPERTY HT_LIBRARIES)
list(REMOVE_ITEM ht_framework_libraries ${HT_ENGINE_LIBRARIES})
add_library(ht_framework_all INTERFACE)
target_link_libraries(ht_framework_all INTERFACE ht_engine_all ${ht_framework_libraries})
set_target_properties(ht_framework_all PROPERTIES EXPORT_NAME Framework)
add_library(HtmlComponents::Framework ALIAS ht_framework_all)

include(CMakePackageConfigHelpers)
set(HT_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/HtmlComponents)

install(TARGETS ${HT_ENGINE_LIBRARIES} ht_engine_all
        EXPORT HtmlComponentsEngineTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS ${ht_framework_libraries} ht_framework_all
        EXPORT HtmlComponentsFrameworkTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The headers keep their folders, since the code includes them as "html/engine/...".
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/html ${PROJECT_SOURCE_DIR}/Libs
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.h")
foreach(part Engine Framework)
  install(EXPORT HtmlComponents${part}Targets
          NAMESPACE HtmlComponents::
          DESTINATION ${HT_PACKAGE_DIR})
endforeach()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/HtmlComponentsConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/HtmlComponentsConfig.cmake
                              INSTALL_DESTINATION ${HT_PACKAGE_DIR})
# A release of the same major version serves a host that asks for an older minor one.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/HtmlComponentsConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION}
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/HtmlComponentsConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/HtmlComponentsConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/HtmlComponentsEngineDependencies.cmake
              ${PROJECT_SOURCE_DIR}/cmake/HtmlComponentsFrameworkDependencies.cmake
        DESTINATION ${HT_PACKAGE_DIR})
