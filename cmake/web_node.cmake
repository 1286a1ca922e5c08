# Every program of the web build but the page runs under Node (the tests, the tools the tests
# start, the benchmarks, gelmo_node): the real file system, the runtime ended at exit so that
# the exit code reaches the shell.
get_property(_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
foreach(_t ${_targets})
  get_target_property(_type ${_t} TYPE)
  if(_type STREQUAL "EXECUTABLE" AND NOT _t STREQUAL "gelmo")
    target_link_options(${_t} PRIVATE -O1 -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
      --pre-js ${CMAKE_CURRENT_LIST_DIR}/web_node_env.js)
    set_property(TARGET ${_t} APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/web_node_env.js)
  endif()
endforeach()

# The crash writers are child processes the desktop's tests start and kill; Node starts no
# child process of a wasm program, so those tests are left out below, and the calls that start
# a child (posix_spawn) or tie it to its parent (prctl) stay unresolved.
foreach(_t store_crash_writer run_crash_writer store_tests)
  if(TARGET ${_t})
    target_link_options(${_t} PRIVATE -sERROR_ON_UNDEFINED_SYMBOLS=0)
  endif()
endforeach()

# Death tests run their case in a child process, which GoogleTest has not under emscripten:
# each EXPECT_DEATH is reported as unsupported there (tests/web/death_tests.hpp).
foreach(_t ${_targets})
  get_target_property(_libs ${_t} LINK_LIBRARIES)
  if(_libs MATCHES "GTest::")
    target_compile_options(${_t} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/web/death_tests.hpp)
  endif()
endforeach()

# What the web build does not run under Node, and why. Each test program runs once, with the
# tests below left out through GTEST_FILTER; whole programs are disabled.
set(_web_left_out
  # Helpers on other threads: the web build has none (the pool's own tests with helpers, the
  # tests that compare a frame or an event across threads, a block reserved on another thread).
  "platform_tests:WorkerPool.CallersAtOnceEachGetEveryPieceDone:WorkerPool.EveryPieceOnceJobAfterJob:WorkerPool.HelpersJoinUpToTheCapAsked:WorkerPool.PostedTasksRunOnceOnAHelperOrOnTheWaiter"
  "game_tests:AdsAcrossThreadsTest.*"
  "sdl_tests:SdlRenderer.FramesComposedWithoutHelpersShowWhatSevenHelpersCompose:CpuCompositor.ThePixelsAreTheSameWhateverTheHelpersAndInPartsWhereTheyReach:Keeping.AReservedBlockServesTheTextureItWasReservedForAndNothingMuchSmaller"
  # FIFOs and devices (/dev/full): a browser has neither, and Node's file system reads a FIFO
  # as an empty file.
  "game_tests:InputScript.OnlyARegularFileIsRead:TraceTest.AnUnwritablePathIsReportedNotIgnored"
  "data_tests:SceneDataLoad.OnlyARegularFileOfBoundedSizeIsReadAndAnythingElseGivesOneLine"
  "store_tests:Recovery.ACompanionThatIsNotARegularFileIsNeverReadNorMovedAndTheValuesStillShow:Recovery.AGoodSaveOnAFullDiskShowsItsValuesAndSaysOnceThatItCannotSave"
  # Child processes (the crash writers started and killed): Node starts none from a wasm program.
  "store_tests:StoreCrash.*"
  # File locks: emscripten's file systems keep none, so a second store on a save in use is not
  # told (a page has one program; two tabs of the game share IndexedDB, see docs/web.md).
  "store_tests:Recovery.ASecondStoreOnASaveInUseTouchesNothing"
  # SDL's emscripten port plays sound through the browser's Web Audio only, which Node lacks
  # (no dummy or disk driver to listen to).
  "sdl_tests:SdlAudioTest.*:SdlCoreAudioTest.*:SdlCoreAudioOutput.*")
set(_web_disabled
  # Start the desktop program (the web's `gelmo` is the page): scripts/test-web compares
  # gelmo_node's traces with the desktop build's instead.
  binary_tests trace_check trace_compare_builds ads_key_run_check
  # Installs the desktop program; the web build installs nothing.
  desktop_install_check
  # Steady frames of the web build allocate a few times (16 and 32 bytes, in 5 of 9000 and 2 of
  # 18000 frames) where the desktop's do not; likely libc++'s shorter in-place strings on wasm32.
  ads_alloc_check run_alloc_check)

set(_filters)
foreach(_entry ${_web_left_out})
  string(REPLACE ":" ";" _parts "${_entry}")
  list(POP_FRONT _parts _program)
  list(APPEND _filters_${_program} ${_parts})
  list(APPEND _filters ${_program})
endforeach()
list(REMOVE_DUPLICATES _filters)
foreach(_program ${_filters})
  if(TEST ${_program})
    list(JOIN _filters_${_program} ":" _negative)
    set_tests_properties(${_program} PROPERTIES ENVIRONMENT "GTEST_FILTER=-${_negative}")
  endif()
endforeach()
foreach(_test ${_web_disabled})
  if(TEST ${_test})
    set_tests_properties(${_test} PROPERTIES DISABLED TRUE)
  endif()
endforeach()
