# Folder-driven targets: a new source, test or benchmark file is picked up by dropping it into its folder.

set(VANTREL_CORE_FOLDERS data quant research analyzers models)
set(VANTREL_GUI_FOLDERS ui app screens settings)

# Collects the .cpp files below src/<folder> for each folder given.
function(vantrel_collect_sources out_var)
  set(result "")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

# One GoogleTest executable per folder of tests/, registered test by test with CTest.
function(vantrel_add_test_folder folder)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT test_sources)
    return()
  endif()
  set(target ${folder}_tests)
  add_executable(${target} ${test_sources})
  target_link_libraries(${target} PRIVATE vantrel_test_support ${ARG_LIBS} GTest::gmock GTest::gtest)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# One benchmark program per bench/*.cpp file.
function(vantrel_add_benchmarks)
  file(GLOB bench_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
  foreach(source IN LISTS bench_sources)
    get_filename_component(name ${source} NAME_WE)
    add_executable(bench_${name} ${source})
    target_link_libraries(bench_${name} PRIVATE vantrel_test_support benchmark::benchmark_main)
    if(TARGET vantrel_gui AND name MATCHES "^app_")
      # The shell builds the screens that register themselves, as the program does.
      target_link_libraries(bench_${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,vantrel_gui>")
    elseif(TARGET vantrel_gui AND name MATCHES "^(ui|charts|screens?)_")
      target_link_libraries(bench_${name} PRIVATE vantrel_gui)
    endif()
  endforeach()
endfunction()
