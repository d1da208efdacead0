# Helpers shared by the folder build files: one static library per folder, and
# one GoogleTest executable per test folder.

# tavro_library(<target> [DIR <subdir>] [PUBLIC deps...] [PRIVATE deps...])
# Every .cpp/.h directly in the calling folder (or DIR) belongs to the target.
function(tavro_library target)
    cmake_parse_arguments(ARG "" "DIR" "PUBLIC;PRIVATE" ${ARGN})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_DIR)
        set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR})
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(NOT sources)
        # A folder whose code has not been written yet still links.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
        return()
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# tavro_test_suite(<name> [GUI] LIBS libs...)
# Builds tests_<name> from every .cpp in the calling folder and registers each
# test case with CTest. GUI suites get a QApplication (offscreen) in main().
function(tavro_test_suite name)
    cmake_parse_arguments(ARG "GUI" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT sources)
        return()
    endif()
    add_executable(tests_${name} ${sources})
    if(ARG_GUI)
        target_link_libraries(tests_${name} PRIVATE tavro_testmain_gui tavro_testsupport_gui)
    else()
        target_link_libraries(tests_${name} PRIVATE tavro_testmain)
    endif()
    target_link_libraries(tests_${name} PRIVATE ${ARG_LIBS} tavro_testsupport GTest::gtest GTest::gmock)
    gtest_discover_tests(tests_${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60)
endfunction()

# tavro_test_on_server(<name>)
# Registers tests_<name> with CTest a second time, each case prefixed "server.",
# on the PostgreSQL engine: its stores are made on the ctest run's one test
# server (the tavro_pg_server fixture, see tests/CMakeLists.txt).
function(tavro_test_on_server name)
    if(NOT TARGET tests_${name})
        return()
    endif()
    gtest_discover_tests(tests_${name}
        TEST_PREFIX "server."
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES
            ENVIRONMENT "TAVRO_TEST_ENGINE=postgres"
            ENVIRONMENT_MODIFICATION "TAVRO_TEST_PG_DIR=set:${TAVRO_TEST_PG_DIR}"
            FIXTURES_REQUIRED tavro_pg_server)
endfunction()

# tavro_program(<target> <main.cpp> LIBS libs...)
function(tavro_program target main)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${main})
        return()
    endif()
    add_executable(${target} ${main})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
endfunction()
