# SPDX-License-Identifier: GPL-3.0-or-later
# lumtaris_folder_library(name PUBLIC libs... PRIVATE libs... [EXCLUDE files...]): one
# library per folder, every .cpp of the folder goes in but main.cpp and those EXCLUDE
# names (which another library of the folder takes). PUBLIC names the libraries
# whose headers the folder's own headers include, PRIVATE those only its sources use.
# Headers are included with their folder ("platform/Canvas.h"), so the library gives
# its dependants the repository root. A folder without sources yet gives an interface
# library so that dependants link.
function(lumtaris_folder_library name)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;EXCLUDE" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "lumtaris_folder_library(${name}): name each link PUBLIC or PRIVATE, "
            "not ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    foreach(excluded ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        if(ARG_PUBLIC)
            target_link_libraries(${name} PUBLIC ${ARG_PUBLIC})
        endif()
        if(ARG_PRIVATE)
            target_link_libraries(${name} PRIVATE ${ARG_PRIVATE})
        endif()
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
    endif()
endfunction()

# The program's version line, made from the one version of project() and the
# day of the build (SOURCE_DATE_EPOCH when it is set, for reproducible builds).
string(TIMESTAMP LUMTARIS_BUILD_DATE "%d.%m.%Y")
set(LUMTARIS_SHORT_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/ProgramVersion.h.in
    ${PROJECT_BINARY_DIR}/generated/ProgramVersion.h @ONLY)
add_library(lumtaris_version INTERFACE)
target_include_directories(lumtaris_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
