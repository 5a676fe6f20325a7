# Folder-driven targets: a new source, test or benchmark file is picked up by dropping it into its folder.

set(VANTREL_CORE_FOLDERS data quant research analyzers models)
set(VANTREL_GUI_FOLDERS ui app screens settings)

# Headers nearly every translation unit parses, compiled once per kind of target (precompiled
# headers): the standard library's, then the JSON libraries for the core, Qt Widgets for the GUI,
# GoogleTest and Google Benchmark for their programs. Targets of one kind share one compiled header.
set(VANTREL_PCH_STD
  <algorithm> <array> <chrono> <cmath> <cstdint> <functional> <map> <memory> <optional> <string>
  <string_view> <utility> <vector>)
set(VANTREL_PCH_CORE ${VANTREL_PCH_STD} <nlohmann/json.hpp> <simdjson.h>)
set(VANTREL_PCH_QT
  ${VANTREL_PCH_STD} <QApplication> <QHBoxLayout> <QPainter> <QString> <QVBoxLayout> <QWidget>)
set(VANTREL_PCH_CORE_TESTS ${VANTREL_PCH_STD} <gmock/gmock.h> <gtest/gtest.h>)
set(VANTREL_PCH_GUI_TESTS ${VANTREL_PCH_QT} <QTest> <gmock/gmock.h> <gtest/gtest.h>)
set(VANTREL_PCH_CORE_BENCH ${VANTREL_PCH_STD} <benchmark/benchmark.h>)
set(VANTREL_PCH_GUI_BENCH ${VANTREL_PCH_QT} <benchmark/benchmark.h>)

# Gives target the precompiled headers of its kind (CORE, QT, CORE_TESTS, ...): the first target of
# a kind compiles them, the later ones reuse its compiled header (their flags are the same).
function(vantrel_precompile target kind)
  get_property(owner GLOBAL PROPERTY VANTREL_PCH_OWNER_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${VANTREL_PCH_${kind}})
    set_property(GLOBAL PROPERTY VANTREL_PCH_OWNER_${kind} ${target})
  endif()
endfunction()

# With VANTREL_UNITY_BUILD, compiles the target's sources up to eight to a unit, each unit of one
# folder, so that the headers they share (and the precompiled one) are read once for eight. The files
# of a folder are written to sit together: no two of them give a file-local name two meanings.
function(vantrel_unity_by_folder target)
  if(NOT VANTREL_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
    get_filename_component(folder ${path} DIRECTORY)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED placed_${key})
      set(placed_${key} 0)
    endif()
    math(EXPR unit "${placed_${key}} / 8")
    math(EXPR placed_${key} "${placed_${key}} + 1")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP "${key}_${unit}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# A test program's own code: compiled unoptimised, in about half the time, since it only drives small
# fixtures through the code under test, which keeps the build's optimisation. With
# VANTREL_UNITY_BUILD its sources are also compiled eight to a unit.
function(vantrel_test_program target pch_kind)
  vantrel_precompile(${target} ${pch_kind})
  target_compile_options(${target} PRIVATE -O0)
  if(VANTREL_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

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
  cmake_parse_arguments(ARG "" "PCH" "LIBS;LABELS" ${ARGN})
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT test_sources)
    return()
  endif()
  set(target ${folder}_tests)
  add_executable(${target} ${test_sources})
  target_link_libraries(${target} PRIVATE vantrel_test_support ${ARG_LIBS} GTest::gmock GTest::gtest)
  vantrel_test_program(${target} ${ARG_PCH})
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
    if(TARGET vantrel_gui AND name MATCHES "^(ui|charts|app|screens?)_")
      if(name MATCHES "^app_")
        # The shell builds the screens that register themselves, as the program does.
        target_link_libraries(bench_${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,vantrel_gui>")
      else()
        target_link_libraries(bench_${name} PRIVATE vantrel_gui)
      endif()
      vantrel_precompile(bench_${name} GUI_BENCH)
    else()
      vantrel_precompile(bench_${name} CORE_BENCH)
    endif()
  endforeach()
endfunction()
