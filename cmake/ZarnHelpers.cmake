# zarn_add_test_suite(<name> <folder> <libraries...>): one GoogleTest program
# from every source under tests/<folder>, registered with CTest.
function(zarn_add_test_suite name folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gmock GTest::gtest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
