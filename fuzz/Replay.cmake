# Replay.cmake -- fuzz_replay: the fuzz target with a plain main that runs saved inputs, and the
# CTest test that replays every input in fuzz/regressions (each one a crash the fuzzer found).
add_executable(fuzz_replay ${PROJECT_SOURCE_DIR}/fuzz/FuzzJournal.cpp
                           ${PROJECT_SOURCE_DIR}/fuzz/FuzzReplay.cpp ${JORNAVO_OWN_HOME_SOURCE})
target_link_libraries(fuzz_replay PRIVATE jornavo_engine)
jornavo_warnings(fuzz_replay)
add_test(NAME fuzz_regressions
         COMMAND fuzz_replay ${PROJECT_SOURCE_DIR}/fuzz/regressions)
set_tests_properties(fuzz_regressions PROPERTIES ENVIRONMENT "TZ=Europe/Berlin;LC_ALL=C;LANG=C")
