# How a folder becomes a library or a test program.

include(GoogleTest)

# The subfolder that holds a library's sources for this system.
if(WIN32)
    set(VESKO_SYSTEM windows)
else()
    set(VESKO_SYSTEM linux)
endif()

# Precompiled headers, built once and reused by every target of their kind.
function(_vesko_precompiled kind)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LINKS")
    set(source "${PROJECT_BINARY_DIR}/precompiled_${kind}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "")
    add_library(vesko_precompiled_${kind} OBJECT EXCLUDE_FROM_ALL "${source}")
    target_link_libraries(vesko_precompiled_${kind} PRIVATE fmt::fmt nlohmann_json::nlohmann_json ${arg_LINKS})
    target_precompile_headers(vesko_precompiled_${kind} PRIVATE
        <algorithm> <chrono> <filesystem> <functional> <map> <memory> <mutex> <optional> <span> <stop_token>
        <string> <thread> <unordered_map> <unordered_set> <variant> <vector> <fmt/format.h> <nlohmann/json.hpp>
        ${arg_HEADERS})
endfunction()

set(_vesko_qt_headers <QObject> <QPointer> <QThreadPool> <QTimer> <QUrl> <QVariant>)
_vesko_precompiled(plain)
_vesko_precompiled(qt HEADERS ${_vesko_qt_headers} LINKS Qt6::Core)
if(VESKO_BUILD_TESTS)
    _vesko_precompiled(plain_tests HEADERS <gmock/gmock.h> <gtest/gtest.h> LINKS GTest::gmock)
    _vesko_precompiled(qt_tests HEADERS ${_vesko_qt_headers} <gmock/gmock.h> <gtest/gtest.h>
        LINKS Qt6::Core GTest::gmock)
endif()

function(_vesko_glob_sources result)
    file(GLOB sources CONFIGURE_DEPENDS *.cpp *.h)
    foreach(folder IN LISTS ARGN)
        file(GLOB more CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
        list(APPEND sources ${more})
    endforeach()
    # CMake runs moc afresh only when a list file changes, so the result of the glob is made into one.
    file(CONFIGURE OUTPUT sources.cmake CONTENT "# ${sources}\n")
    include("${CMAKE_CURRENT_BINARY_DIR}/sources.cmake")
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(_vesko_set_up_target target uses_qt suffix)
    if(uses_qt)
        target_link_libraries(${target} PUBLIC Qt6::Core)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
        target_precompile_headers(${target} REUSE_FROM vesko_precompiled_qt${suffix})
    else()
        target_precompile_headers(${target} REUSE_FROM vesko_precompiled_plain${suffix})
    endif()
    target_link_libraries(${target} PUBLIC fmt::fmt nlohmann_json::nlohmann_json)
    # Compiling waits for generated headers only, not for the libraries below to be archived.
    set_target_properties(${target} PROPERTIES OPTIMIZE_DEPENDENCIES ON)
endfunction()

# vesko_library(<name> [QT] [FOLDERS <subfolder>...] [EXCLUDE <file>...] [LINKS <target>...] [USES <target>...])
#
# Makes the static library vesko::<name> of every source in the current folder and in FOLDERS. LINKS are part of
# its interface, USES are private to it. QT links Qt Core and runs moc.
function(vesko_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "QT" "" "FOLDERS;EXCLUDE;LINKS;USES")
    _vesko_glob_sources(sources ${arg_FOLDERS})
    foreach(file IN LISTS arg_EXCLUDE)
        list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
    endforeach()

    add_library(vesko_${name} STATIC ${sources})
    add_library(vesko::${name} ALIAS vesko_${name})
    target_include_directories(vesko_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(vesko_${name} PUBLIC ${arg_LINKS} PRIVATE ${arg_USES})
    _vesko_set_up_target(vesko_${name} "${arg_QT}" "")
    set_property(GLOBAL APPEND PROPERTY VESKO_LIBRARIES vesko_${name})
endfunction()

# vesko_tests(<name> [QT | DISPLAY] [FOLDERS <subfolder>...] [LINKS <target>...])
#
# Makes the test program <name> of every source in the current folder and in FOLDERS. With QT its tests run
# inside an off-screen application; with DISPLAY each one gets a virtual X server of its own.
function(vesko_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "QT;DISPLAY" "" "FOLDERS;LINKS")
    _vesko_glob_sources(sources ${arg_FOLDERS})
    add_executable(${name} ${sources})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests/bin")
    target_link_libraries(${name} PRIVATE ${arg_LINKS})

    set(label unit)
    set(processors 1)
    if(arg_DISPLAY)
        set(arg_QT TRUE)
        set(label display)
        set(processors 2) # the X server, software rendering and video decoding run beside the test
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tools/with-display")
    endif()
    if(arg_QT)
        target_link_libraries(${name} PRIVATE vesko_qt_test_main)
    else()
        target_link_libraries(${name} PRIVATE vesko_plain_test_main)
    endif()
    _vesko_set_up_target(${name} "${arg_QT}" _tests)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
        PROPERTIES LABELS ${label} PROCESSORS ${processors})
endfunction()

# Fails the build when a library includes a header of one that it does not link, directly or through another.
function(vesko_check_layers)
    get_property(libraries GLOBAL PROPERTY VESKO_LIBRARIES)
    set(table "set(libraries ${libraries})\n")
    set(all_sources "")
    foreach(library IN LISTS libraries)
        get_target_property(sources ${library} SOURCES)
        list(FILTER sources INCLUDE REGEX "/src/vesko_play/")
        list(FILTER sources EXCLUDE REGEX "/build/[^/]+/src/")
        get_target_property(links ${library} LINK_LIBRARIES)
        list(FILTER links INCLUDE REGEX "^vesko::")
        list(TRANSFORM links REPLACE "::" "_")
        string(APPEND table "set(${library}_sources \"${sources}\")\nset(${library}_links \"${links}\")\n")
        list(APPEND all_sources ${sources})
    endforeach()
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/layers.cmake" CONTENT "${table}" @ONLY)

    add_custom_command(OUTPUT layers.checked
        COMMAND "${CMAKE_COMMAND}" "-DTABLE=${PROJECT_BINARY_DIR}/layers.cmake" "-DROOT=${PROJECT_SOURCE_DIR}/src"
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake"
        COMMAND "${CMAKE_COMMAND}" -E touch layers.checked
        DEPENDS ${all_sources} "${PROJECT_BINARY_DIR}/layers.cmake"
        COMMENT "Checking that dependencies point one way")
    add_custom_target(layers ALL DEPENDS layers.checked)
endfunction()
