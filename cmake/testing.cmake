# taviq_add_gtest(NAME SOURCES... [LIBS libs...] [LABELS labels...] [TIMEOUT seconds])
# One test executable, run by CTest; in the Windows build CTest runs it through Wine in the
# throw-away prefix that the "wine-prefix" fixture makes. With the label "unit" it is built by the
# unit-tests target, which `./dev test unit` builds alone.
function(taviq_add_gtest name)
  cmake_parse_arguments(arg "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${arg_SOURCES} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main ${arg_LIBS})
  if(WIN32)
    # GCC 12 for mingw-w64 emits std::type_info::operator== inline in C++23 mode (GoogleTest's
    # parameterised tests compare type_info), and the static libstdc++ defines it as well: the same function.
    target_link_options(${name} PRIVATE -Wl,--allow-multiple-definition)
  endif()
  taviq_add_test(${name} COMMAND ${name} LABELS ${arg_LABELS} TIMEOUT ${arg_TIMEOUT})
  if("unit" IN_LIST arg_LABELS)
    add_dependencies(unit-tests ${name})
  endif()
endfunction()

# taviq_add_test(NAME COMMAND cmd... [LABELS ...] [TIMEOUT seconds] [WINE])
# A CTest test; WINE (implied for Windows executables) makes it wait for the Wine prefix.
function(taviq_add_test name)
  cmake_parse_arguments(arg "WINE" "TIMEOUT" "COMMAND;LABELS" ${ARGN})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  add_test(NAME ${name} COMMAND ${arg_COMMAND})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT} LABELS "${arg_LABELS}")
  if(WIN32 OR arg_WINE)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT
                         "WINEPREFIX=${TAVIQ_WINEPREFIX};TAVIQ_WINE_TEMPLATE=${TAVIQ_WINEPREFIX}.template;WINEDEBUG=-all")
  endif()
endfunction()

# taviq_add_wine_script(NAME SCRIPT script [ARGS args...] [SCENARIOS names...])
# An end-to-end Python suite under Wine and Xvfb on tests/e2e/windows/harness.py. With SCENARIOS, one CTest
# test NAME_<scenario> for each test function test_<scenario>, so that they run side by side.
function(taviq_add_wine_script name)
  cmake_parse_arguments(arg "" "SCRIPT" "ARGS;SCENARIOS" ${ARGN})
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(command ${Python3_EXECUTABLE} ${arg_SCRIPT} ${arg_ARGS})
  if(NOT arg_SCENARIOS)
    taviq_add_test(${name} COMMAND ${command} WINE LABELS e2e TIMEOUT 300)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "PYTHONDONTWRITEBYTECODE=set:1")
  endif()
  foreach(scenario ${arg_SCENARIOS})
    taviq_add_test(${name}_${scenario} COMMAND ${command} test_${scenario} WINE LABELS e2e TIMEOUT 300)
    set_tests_properties(${name}_${scenario} PROPERTIES ENVIRONMENT_MODIFICATION "PYTHONDONTWRITEBYTECODE=set:1")
  endforeach()
endfunction()
