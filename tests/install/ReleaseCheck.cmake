# The newest release in the AppStream metadata is the version the build makes: a new version
# that forgot its release entry would show the old one in software centres.
cmake_minimum_required(VERSION 3.25)
file(READ "${METAINFO}" metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\"")
    message(FATAL_ERROR "${METAINFO} lists no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "the newest release is ${CMAKE_MATCH_1}, the build makes ${VERSION}")
endif()
