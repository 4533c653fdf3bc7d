# Finds libsvm and defines the target LibSVM::LibSVM. Set LibSVM_ROOT to the prefix of a copy built
# for the target processor when cross-compiling.

if(LibSVM_ROOT)
  set(libsvm_search PATHS "${LibSVM_ROOT}" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endif()

find_path(LibSVM_INCLUDE_DIR svm.h PATH_SUFFIXES include/libsvm include libsvm ${libsvm_search})
# The shared library by name: Debian's static archive is not position-independent.
find_library(LibSVM_LIBRARY libsvm.so
  PATH_SUFFIXES "lib/${CMAKE_LIBRARY_ARCHITECTURE}" lib ${libsvm_search})

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LibSVM REQUIRED_VARS LibSVM_LIBRARY LibSVM_INCLUDE_DIR)

if(LibSVM_FOUND AND NOT TARGET LibSVM::LibSVM)
  add_library(LibSVM::LibSVM SHARED IMPORTED GLOBAL)
  set_target_properties(LibSVM::LibSVM PROPERTIES
    IMPORTED_LOCATION "${LibSVM_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${LibSVM_INCLUDE_DIR}")
endif()
