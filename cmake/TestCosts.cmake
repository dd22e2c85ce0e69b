# The order of the tests. CTest starts the tests that take longest first, by the times it keeps of
# a build folder's earlier runs (Testing/Temporary/CTestCostData.txt). A new build folder, as CI's
# always is, has none: the tests would start in the order they were added, and a long one starting
# last would run on alone at the end. tests/testcosts.txt holds each test's seconds from a run on
# two cores (scripts/test-costs.sh writes it again from a build folder's record); a new build folder
# starts its record from it, a test the file does not know yet taking the file's middle time. Later
# runs keep their own times, as CTest keeps them.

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
  set(middle 1)
  list(LENGTH seconds count)
  if(count GREATER 0)
    list(SORT seconds COMPARE NATURAL)
    math(EXPR at "${count} / 2")
    list(GET seconds ${at} middle)
  endif()
  # CTest's own form: name, runs, seconds.
  set(content)
  foreach(name IN LISTS tests)
    if(DEFINED cost_${name})
      string(APPEND content "${name} 1 ${cost_${name}}\n")
    else()
      string(APPEND content "${name} 1 ${middle}\n")
    endif()
  endforeach()
  file(WRITE ${record} "${content}---\n")
endfunction()
