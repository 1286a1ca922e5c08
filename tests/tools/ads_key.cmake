# The advertising application key: a configure step given a key of the wrong shape stops with a
# clear message, and a headless run that starts the network, watches videos and saves leaves the
# key in none of its output, its trace or its save file. Run with cmake -P (see the bottom half);
# included by the build, the top half registers the tests.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  add_test(NAME ads_key_configure_check
    COMMAND ${CMAKE_COMMAND} -DMODE=configure -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUT=${CMAKE_BINARY_DIR}/ads_key_configure
            -P ${CMAKE_SOURCE_DIR}/tests/tools/ads_key.cmake)
  set_tests_properties(ads_key_configure_check PROPERTIES TIMEOUT 120)
  if(TARGET gelmo)
    add_test(NAME ads_key_run_check
      COMMAND ${CMAKE_COMMAND} -DMODE=run -DGELMO=$<TARGET_FILE:gelmo> "-DLAUNCHER=${GELMO_CHILD_LAUNCHER}" -DKEY=${GELMO_AD_APP_KEY}
              -DOUT=${CMAKE_BINARY_DIR}/ads_key_run -P ${CMAKE_SOURCE_DIR}/tests/tools/ads_key.cmake)
    set_tests_properties(ads_key_run_check PROPERTIES TIMEOUT 120)
  endif()
  return()
endif()

cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

if(MODE STREQUAL "configure")
  set(_bad
    "0123456789ABCDEF0123456789abcdef0123456789abcdef"   # upper case
    "0123456789abcdef0123456789abcdef0123456789abcde"    # 47 characters
    "0123456789abcdef0123456789abcdef0123456789abcdef0"  # 49
    "0123456789abcdef0123456789abcdef0123456789abcdeg")  # not hexadecimal
  set(_i 0)
  foreach(_key ${_bad})
    math(EXPR _i "${_i} + 1")
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${OUT}/build${_i} -DGELMO_AD_APP_KEY=${_key}
                    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
    if(_rc EQUAL 0)
      message(FATAL_ERROR "configure accepted the key '${_key}'")
    endif()
    if(NOT _err MATCHES "GELMO_AD_APP_KEY must be 48 lowercase hexadecimal characters")
      message(FATAL_ERROR "configure refused '${_key}' without saying why:\n${_err}")
    endif()
  endforeach()
  message(STATUS "every key of the wrong shape stopped the configure step with its message")
elseif(MODE STREQUAL "run")
  file(WRITE ${OUT}/input.txt "1 click ShopButton\n2 click SkinOffer1\n3 ad close\n5 click SkinOffer2\n6 ad finish\n7 click ShopBackButton\n8 click PlayButton\n8.5 click StartButton\n")
  separate_arguments(_launcher UNIX_COMMAND "${LAUNCHER}")
  execute_process(COMMAND ${_launcher} ${GELMO} --headless --seconds 10 --seed 4 --input ${OUT}/input.txt --save ${OUT}/save.db
                          --trace ${OUT}/trace.jsonl
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "gelmo exited with ${_rc}:\n${_err}")
  endif()
  file(READ ${OUT}/trace.jsonl _trace)
  if(NOT _trace MATCHES "\"rewards\":\\[\"skin 2\"\\]")
    message(FATAL_ERROR "the run did not watch its video, so it proves nothing")
  endif()
  string(FIND "${_out}${_err}" "${KEY}" _at)
  if(NOT _at EQUAL -1)
    message(FATAL_ERROR "the application key is in the run's output")
  endif()
  string(FIND "${_trace}" "${KEY}" _at)
  if(NOT _at EQUAL -1)
    message(FATAL_ERROR "the application key is in the trace")
  endif()
  # The save file and its journal, byte for byte.
  string(HEX "${KEY}" _keyHex)
  file(GLOB _saves ${OUT}/save.db*)
  if(NOT _saves)
    message(FATAL_ERROR "the run wrote no save file")
  endif()
  foreach(_f ${_saves})
    file(READ ${_f} _bytes HEX)
    string(FIND "${_bytes}" "${_keyHex}" _at)
    if(NOT _at EQUAL -1)
      message(FATAL_ERROR "the application key is in ${_f}")
    endif()
  endforeach()
  message(STATUS "the key is in no output, trace or save file")
else()
  message(FATAL_ERROR "MODE must be configure or run")
endif()
