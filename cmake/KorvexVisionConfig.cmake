# The installed package: the target KorvexVision::korvexvision, which needs libsvm at run time. For
# a libsvm outside the linker's standard folders, set LibSVM_ROOT to its prefix.

include(CMakeFindDependencyMacro)
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")
find_dependency(LibSVM)
list(POP_FRONT CMAKE_MODULE_PATH)

include("${CMAKE_CURRENT_LIST_DIR}/KorvexVisionTargets.cmake")
# So that linking a program finds libsvm, as the linker follows the library's own needs.
set_property(TARGET KorvexVision::korvexvision
  APPEND PROPERTY IMPORTED_LINK_DEPENDENT_LIBRARIES LibSVM::LibSVM)
