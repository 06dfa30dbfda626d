# zarn_protect_templates(<target> SOURCE_DIR <dir> OUTPUT_DIR <dir>
#                        [APPLICATION <name>] [SALT_FILE <file>])
#
# Protects a folder of data-file templates at build time, before <target>
# is built: every ".xml" file (the extension in any case) below SOURCE_DIR
# becomes the protected file of the same relative path under OUTPUT_DIR,
# named with ".xdat" in place of ".xml", as the library's data-file loader
# looks for it. The keys are made with the zarnprotect tool
# (ZarnFrame::zarnprotect: the one built beside the library, or the installed
# one that find_package(ZarnFrame) gives) under the application name
# APPLICATION (default: the tool's, the name a page gives when the host sets
# none) and with the salt in SALT_FILE (default: the library's). A template
# is protected again when it, the salt file or the tool changes.
function(zarn_protect_templates target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "SOURCE_DIR;OUTPUT_DIR;APPLICATION;SALT_FILE" "")
    if(NOT ARG_SOURCE_DIR OR NOT ARG_OUTPUT_DIR)
        message(FATAL_ERROR "zarn_protect_templates: SOURCE_DIR and OUTPUT_DIR are required")
    endif()
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "zarn_protect_templates: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    set(app_options)
    if(DEFINED ARG_APPLICATION)
        set(app_options --app "${ARG_APPLICATION}")
    endif()
    set(salt_options)
    set(salt_depends)
    if(ARG_SALT_FILE)
        set(salt_options --salt-file ${ARG_SALT_FILE})
        set(salt_depends ${ARG_SALT_FILE})
    endif()

    file(GLOB_RECURSE templates CONFIGURE_DEPENDS RELATIVE ${ARG_SOURCE_DIR} ${ARG_SOURCE_DIR}/*)
    list(FILTER templates INCLUDE REGEX "\\.[xX][mM][lL]$")
    set(outputs)
    foreach(template ${templates})
        string(REGEX REPLACE "\\.[xX][mM][lL]$" ".xdat" protected ${template})
        set(output ${ARG_OUTPUT_DIR}/${protected})
        # Signed under a staging name and renamed when done, so that a failed
        # run leaves no unsigned file under the final name. The name ends in
        # ".staging", which no output does, so that it never stands for
        # another template's output.
        set(staging ${output}.staging)
        get_filename_component(output_folder ${output} DIRECTORY)
        add_custom_command(
            OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${output_folder}
            COMMAND ${CMAKE_COMMAND} -E copy ${ARG_SOURCE_DIR}/${template} ${staging}
            COMMAND ZarnFrame::zarnprotect --quiet ${app_options} ${salt_options} ${staging}
            COMMAND ${CMAKE_COMMAND} -E rename ${staging} ${output}
            DEPENDS ${ARG_SOURCE_DIR}/${template} ZarnFrame::zarnprotect ${salt_depends}
            COMMENT "Protecting data file ${protected}"
            VERBATIM)
        list(APPEND outputs ${output})
    endforeach()

    get_property(count GLOBAL PROPERTY ZARN_PROTECT_TEMPLATES_COUNT)
    if(NOT count)
        set(count 0)
    endif()
    math(EXPR count "${count} + 1")
    set_property(GLOBAL PROPERTY ZARN_PROTECT_TEMPLATES_COUNT ${count})
    set(protect_target ${target}_protected_templates_${count})
    add_custom_target(${protect_target} DEPENDS ${outputs})
    add_dependencies(${target} ${protect_target})
endfunction()
