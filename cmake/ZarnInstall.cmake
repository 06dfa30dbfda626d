# What `cmake --install` puts under the prefix: the libraries, the headers a
# host compiles against, zarnprotect, the CMake package (find_package(ZarnFrame))
# and the pkg-config files. Nothing installed names the prefix itself, so an
# installed copy may be moved, or installed with --prefix elsewhere than
# configured.
include(CMakePackageConfigHelpers)

set(ZARN_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/zarnframe)
set(ZARN_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZarnFrame)
set(ZARN_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The libraries find each other beside themselves; the tool finds them from
# the program folder.
file(RELATIVE_PATH bin_to_lib /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
set_target_properties(ZarnPlatform ZarnTestHarness ZarnFrame PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(zarnprotect PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")

install(TARGETS ZarnPlatform ZarnTestHarness ZarnFrame EXPORT ZarnFrameTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${ZARN_INCLUDE_DIR})
install(TARGETS zarnprotect EXPORT ZarnFrameTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The headers of the exported classes, of the harness and of the module
# entry and resources, with every header they include: the rest stays
# inside the library.
set(ZARN_PUBLIC_HEADERS
    pages/PageController.h pages/PageFactory.h pages/Page.h pages/PageItem.h
    pages/ItemSet.h pages/ItemGroup.h pages/SplitterLine.h pages/BlockWnd.h
    pages/Border.h pages/Context.h pages/PageListener.h
    skins/ResourceManager.h skins/SkinResource.h skins/DibMgr.h
    skins/ViewBackgroundPainter.h
    popups/ContexMenuWnd.h popups/MenuItemData.h popups/MenuListener.h
    popups/XSystemTip.h
    datafiles/ApplicationName.h
    platform/window/TestHarness.h
    platform/window/LibraryEntry.h platform/window/ModuleResources.h)
install(CODE "set(ZARN_SOURCE_DIR [[${PROJECT_SOURCE_DIR}]])
set(ZARN_HEADERS [[${ZARN_PUBLIC_HEADERS}]])
set(ZARN_INCLUDE_DIR [[${ZARN_INCLUDE_DIR}]])
include([[${CMAKE_CURRENT_LIST_DIR}/ZarnInstallHeaders.cmake]])")

# The CMake package: the targets under ZarnFrame::, and the functions that
# protect templates and make modules.
install(EXPORT ZarnFrameTargets NAMESPACE ZarnFrame:: DESTINATION ${ZARN_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ZarnFrameConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/ZarnFrameConfig.cmake
                              INSTALL_DESTINATION ${ZARN_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZarnFrameConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZarnFrameConfig.cmake
              ${PROJECT_BINARY_DIR}/ZarnFrameConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/ZarnProtect.cmake
              ${CMAKE_CURRENT_LIST_DIR}/ZarnModules.cmake
              ${CMAKE_CURRENT_LIST_DIR}/ZarnEmbedResources.cmake
        DESTINATION ${ZARN_PACKAGE_DIR})

# The pkg-config files find the prefix from their own folder. They name no
# private requirements: only shared libraries are installed, and no installed
# header includes a header of the libraries they are built on.
file(RELATIVE_PATH ZARN_PKGCONFIG_TO_PREFIX /${ZARN_PKGCONFIG_DIR} /)
string(REGEX REPLACE "/$" "" ZARN_PKGCONFIG_TO_PREFIX ${ZARN_PKGCONFIG_TO_PREFIX})
foreach(name zarnplatform zarntestharness zarnframe)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${name}.pc.in ${PROJECT_BINARY_DIR}/${name}.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/${name}.pc DESTINATION ${ZARN_PKGCONFIG_DIR})
endforeach()
