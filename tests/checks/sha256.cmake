# sha256.cmake -- fails unless FILE has the SHA-256 EXPECTED (cmake -DFILE=.. -DEXPECTED=.. -P).
file(SHA256 "${FILE}" actual)
if(NOT actual STREQUAL EXPECTED)
  message(FATAL_ERROR "${FILE}: SHA-256 ${actual}, expected ${EXPECTED}")
endif()
message(STATUS "${FILE}: SHA-256 ${actual}")
