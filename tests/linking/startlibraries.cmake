cmake_minimum_required(VERSION 3.25)
# The program's executable names none of the libraries it loads when first
# needed (libcurl, OpenSSL's, SQLCipher): each one named is loaded and
# relocated before main() on every start. Run by ctest as StartLibraries:
#   cmake -DPROGRAM=<executable> -P startlibraries.cmake
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed OR NOT dynamic MATCHES "\\(NEEDED\\)")
  message(FATAL_ERROR "readelf could not read the libraries of ${PROGRAM}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[(libcurl|libssl|libcrypto|libsqlcipher)[^]]*\\]" named "${dynamic}")
if(named)
  list(JOIN named "\n  " text)
  message(FATAL_ERROR "${PROGRAM} names libraries it should load only when needed:\n  ${text}")
endif()
message(STATUS "${PROGRAM} names none of the libraries it loads when needed")
