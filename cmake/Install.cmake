# What `cmake --install` gives: the library, the public headers, a CMake package and a pkg-config
# file. Both find the rest relative to themselves, so the prefix can be moved.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(package_dir "${CMAKE_INSTALL_LIBDIR}/cmake/KorvexVision")
install(TARGETS korvexvision EXPORT KorvexVision INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(DIRECTORY include/korvex TYPE INCLUDE)

install(EXPORT KorvexVision
  NAMESPACE KorvexVision:: FILE KorvexVisionConfig.cmake DESTINATION "${package_dir}")
write_basic_package_version_file(KorvexVisionConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/KorvexVisionConfigVersion.cmake" DESTINATION "${package_dir}")

file(RELATIVE_PATH include_from_lib "${CMAKE_INSTALL_FULL_LIBDIR}" "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
configure_file(cmake/korvexvision.pc.in korvexvision.pc @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/korvexvision.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
