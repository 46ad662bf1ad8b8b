# The web page's constants generator, a build-time tool of the web build, compiled by the host-tools project
# for the machine the build runs on.
add_executable(tolvarine_write_page_constants ${TOLVARINE_SOURCE_ROOT}/tools/write_page_constants.cpp)
target_include_directories(tolvarine_write_page_constants PRIVATE ${TOLVARINE_SOURCE_ROOT}/src)
target_link_libraries(tolvarine_write_page_constants PRIVATE tolvarine_warnings)
