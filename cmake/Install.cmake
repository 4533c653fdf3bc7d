# What `cmake --install` gives: the library, the public headers, a CMake package, a pkg-config file
# and the notices of what the library is made of. Both find the rest relative to themselves, so the
# prefix can be moved.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(package_dir "${CMAKE_INSTALL_LIBDIR}/cmake/KorvexVision")
install(TARGETS korvexvision EXPORT KorvexVision INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(DIRECTORY include/korvex TYPE INCLUDE)

install(EXPORT KorvexVision
  NAMESPACE KorvexVision:: FILE KorvexVisionTargets.cmake DESTINATION "${package_dir}")
write_basic_package_version_file(KorvexVisionConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/KorvexVisionConfig.cmake cmake/FindLibSVM.cmake
  "${PROJECT_BINARY_DIR}/KorvexVisionConfigVersion.cmake" DESTINATION "${package_dir}")

file(RELATIVE_PATH include_from_lib "${CMAKE_INSTALL_FULL_LIBDIR}" "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
configure_file(cmake/korvexvision.pc.in korvexvision.pc @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/korvexvision.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")

set(notice_dir "${CMAKE_INSTALL_DATAROOTDIR}/doc/korvexvision")
install(FILES engine/palm/MODEL_CARD.md DESTINATION "${notice_dir}")
install(FILES tools/font/LICENSE DESTINATION "${notice_dir}" RENAME FONT_LICENSE)
install(FILES docs/notices/libsvm.txt DESTINATION "${notice_dir}" RENAME LIBSVM_LICENSE)
install(FILES docs/notices/simde.txt DESTINATION "${notice_dir}" RENAME SIMDE_LICENSE)

# A new library in a folder that the loader knows is found only after its cache is renewed.
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "" AND CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
    find_program(ldconfig_program ldconfig PATHS /sbin /usr/sbin)
    if(ldconfig_program)
      execute_process(COMMAND "${ldconfig_program}")
    endif()
  endif()
]])
