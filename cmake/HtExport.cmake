# The libraries as a host links them: two targets that bring every library they need,
# with include folders and dependencies,
#   HtmlComponents::Engine     the HTML library: platform, markup, engine, controls, reports
#   HtmlComponents::Framework  the Engine and the framework: services, the Firebird driver,
#                              the framework's windows, model, pipeline, inspector, scenario
#                              runner and GUI frames
# and each library on its own as HtmlComponents::ht_<name>. The same names work in a
# tree that adds this one with add_subdirectory (aliases) and after `cmake --install`
# through find_package(HtmlComponents) (an exported package).

add_library(ht_engine_all INTERFACE)
target_link_libraries(ht_engine_all INTERFACE ht_platform ht_markup ht_engine ht_controls ht_reports)
set_target_properties(ht_engine_all PROPERTIES EXPORT_NAME Engine)
add_library(HtmlComponents::Engine ALIAS ht_engine_all)

add_library(ht_framework_all INTERFACE)
target_link_libraries(ht_framework_all INTERFACE ht_engine_all ht_services ht_firebird ht_gui ht_model ht_pipeline
                                                 ht_inspector ht_scenarios ht_frames)
set_target_properties(ht_framework_all PROPERTIES EXPORT_NAME Framework)
add_library(HtmlComponents::Framework ALIAS ht_framework_all)

include(CMakePackageConfigHelpers)
set(HT_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/HtmlComponents)

get_property(ht_libraries GLOBAL PROPERTY HT_LIBRARIES)
install(TARGETS ${ht_libraries} ht_engine_all ht_framework_all
        EXPORT HtmlComponentsTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The headers keep their folders, since the code includes them as "html/engine/...".
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/html ${PROJECT_SOURCE_DIR}/Libs
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.h")
install(EXPORT HtmlComponentsTargets
        NAMESPACE HtmlComponents::
        DESTINATION ${HT_PACKAGE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/HtmlComponentsConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/HtmlComponentsConfig.cmake
                              INSTALL_DESTINATION ${HT_PACKAGE_DIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/HtmlComponentsConfig.cmake
              ${PROJECT_SOURCE_DIR}/cmake/HtmlComponentsDependencies.cmake
        DESTINATION ${HT_PACKAGE_DIR})
