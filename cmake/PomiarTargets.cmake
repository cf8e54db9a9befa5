# One way to add a library, a program or a test, used by every folder.
include(GoogleTest)

# pomiar_add_library(<name> [SHARED|STATIC] SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# Shared libraries go into the program folder and find their neighbours through $ORIGIN.
# The folder that holds the target's CMakeLists is its include root's parent: code includes
# "platform/core/..." style paths from the source root.
function(pomiar_add_library name)
    cmake_parse_arguments(ARG "SHARED;STATIC" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
    if(ARG_SHARED)
        add_library(${name} SHARED ${ARG_SOURCES})
        pomiar_place_in_program_folder(${name})
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
        set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# Puts a shared library, module or executable into the program folder with RPATH $ORIGIN.
function(pomiar_place_in_program_folder name)
    set_target_properties(${name} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${POMIAR_PROGRAM_FOLDER}
        RUNTIME_OUTPUT_DIRECTORY ${POMIAR_PROGRAM_FOLDER}
        BUILD_WITH_INSTALL_RPATH ON
        INSTALL_RPATH "$ORIGIN")
endfunction()

# pomiar_add_test(<name> SOURCES ... [DEPS ...] [LABELS unit|integration|gui|e2e])
# Every test runs on the offscreen Qt platform with its own configuration folder.
function(pomiar_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    # CTest lists every test case on its own, so a failure names its case. The cases are listed
    # when CTest runs, not while building, so a build runs no test program. Their labels and
    # environment are lists, which the discovery's own PROPERTIES would split: a script of ours,
    # read after the discovered cases, gives them to every case.
    set(environment "QT_QPA_PLATFORM=offscreen;POMIAR_PROGRAM_FOLDER=${POMIAR_PROGRAM_FOLDER};POMIAR_STORE_TEMPLATE=${POMIAR_STORE_TEMPLATE};POMIAR_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(${name}
        TEST_PREFIX "${name}."
        TEST_LIST ${name}_cases
        NO_PRETTY_TYPES
        NO_PRETTY_VALUES
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60)
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
    file(WRITE "${script}"
        "if(${name}_cases)\n"
        "  set_tests_properties(\${${name}_cases} PROPERTIES\n"
        "    LABELS \"${ARG_LABELS}\" TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT \"${environment}\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# Adds each listed child folder that has a CMakeLists.txt, so folders can arrive one at a time.
function(pomiar_add_subdirectories)
    foreach(dir ${ARGN})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()
