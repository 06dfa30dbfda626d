# Modules of the platform's window system: the entry point of a shared
# library with an application object, and files embedded as resources.

set(ZARN_EMBED_RESOURCES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ZarnEmbedResources.cmake)

# zarn_add_library_entry(<target>): the library runs its application
# object's InitInstance once its static objects exist, and ExitInstance when
# it is unloaded (platform/window/LibraryEntry.h). Call it right after
# add_library, so that the entry's source links last.
function(zarn_add_library_entry target)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_LibraryEntry.cpp)
    file(WRITE ${source}.in
         "// Generated: the entry point of ${target}.\n"
         "#include \"platform/window/LibraryEntry.h\"\n\n"
         "ZARN_LIBRARY_ENTRY_POINT()\n")
    configure_file(${source}.in ${source} COPYONLY)
    target_sources(${target} PRIVATE ${source})
endfunction()

# zarn_embed_resources(<target> TYPE <type> <name> <file> [<name> <file>...]):
# the files become resources of the target's module under that type (for
# example png) and names (numbers or strings), registered when the module
# loads (platform/window/ModuleResources.h). Relative files are taken from
# the calling folder.
function(zarn_embed_resources target)
    cmake_parse_arguments(ARG "" "TYPE" "" ${ARGN})
    if(NOT ARG_TYPE)
        message(FATAL_ERROR "zarn_embed_resources: TYPE is missing")
    endif()
    set(entries "")
    set(files "")
    set(pairs ${ARG_UNPARSED_ARGUMENTS})
    while(pairs)
        list(POP_FRONT pairs name file)
        get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND entries "${name}=${file}")
        list(APPEND files ${file})
    endwhile()
    string(MAKE_C_IDENTIFIER "${target}_${ARG_TYPE}" stem)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${stem}_resources.cpp)
    string(REPLACE ";" "|" joined "${entries}")
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DTYPE=${ARG_TYPE} -DENTRIES=${joined}
                -P ${ZARN_EMBED_RESOURCES_SCRIPT}
        DEPENDS ${files} ${ZARN_EMBED_RESOURCES_SCRIPT}
        COMMENT "Embedding ${ARG_TYPE} resources into ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
endfunction()
