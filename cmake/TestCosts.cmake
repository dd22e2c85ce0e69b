# The order of the tests. CTest starts the tests that take longest first, by the times it keeps of
# a build folder's earlier runs (Testing/Temporary/CTestCostData.txt). A new build folder, as CI's
# always is, has none: the tests would start in the order they were added, and a long one starting
# last would run on alone at the end. tests/testcosts.txt holds each test's seconds from a run on
# two cores (scripts/test-costs.sh writes it again from a build folder's record); a new build folder
# starts its record from it. A test the file does not know yet takes the file's longest time, so
# that it starts among the first: with the middle time, a new test of 30 seconds (one that another
# branch added) started halfway through the run and ran on alone at its end. The record counts the
# file's times as no run of its own, so that after a run it holds that run's times as they were
# (scripts/test-costs.sh writes them to the file); later runs average their own, as CTest does.

# Reads FILE ("name seconds" lines; "#" lines are comments), checks that each name is a test
# (kelvora_test), and starts the build folder's record from it when the folder has none.
function(kelvora_test_costs file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  get_property(tests GLOBAL PROPERTY KELVORA_TEST_NAMES)
  file(READ ${file} text)
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  set(known)
  set(seconds)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z0-9_]+) ([0-9]+(\\.[0-9]+)?)$")
      message(FATAL_ERROR "${file}:${number}: \"${line}\" is not a test's name and its seconds")
    endif()
    set(name ${CMAKE_MATCH_1})
    if(NOT name IN_LIST tests)
      message(FATAL_ERROR "${file}:${number}: ${name} is no test; scripts/test-costs.sh writes the file again")
    endif()
    set(cost_${name} ${CMAKE_MATCH_2})
    list(APPEND known ${name})
    list(APPEND seconds ${CMAKE_MATCH_2})
  endforeach()
  set(record ${CMAKE_BINARY_DIR}/Testing/Temporary/CTestCostData.txt)
  if(EXISTS ${record})
    return()
  endif()
  set(longest 1)
  list(LENGTH seconds count)
  if(count GREATER 0)
    list(SORT seconds COMPARE NATURAL ORDER DESCENDING)
    list(GET seconds 0 longest)
  endif()
  # CTest's own form: name, runs, seconds (CTest averages the runs' times, a time of no run giving way
  # to the first run's own).
  set(content)
  foreach(name IN LISTS tests)
    if(DEFINED cost_${name})
      string(APPEND content "${name} 0 ${cost_${name}}\n")
    else()
      string(APPEND content "${name} 0 ${longest}\n")
    endif()
  endforeach()
  file(WRITE ${record} "${content}---\n")
endfunction()
