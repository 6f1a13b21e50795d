# Libraries from the platform: Debian's packages for the native build; for the Windows build the
# Brotli decoder and GoogleTest are compiled from Debian's sources with the cross compiler.
find_package(Threads REQUIRED)

if(WIN32)
  set(TAVIQ_BROTLI_SOURCE_DIR "${PROJECT_SOURCE_DIR}/build/deps/brotli" CACHE PATH
      "Brotli's source tree (Debian's source package, fetched by ./dev setup)")
  if(NOT EXISTS "${TAVIQ_BROTLI_SOURCE_DIR}/c/dec/decode.c")
    message(FATAL_ERROR "Brotli sources not found in ${TAVIQ_BROTLI_SOURCE_DIR}: run ./dev setup")
  endif()
  file(GLOB brotli_sources "${TAVIQ_BROTLI_SOURCE_DIR}/c/common/*.c" "${TAVIQ_BROTLI_SOURCE_DIR}/c/dec/*.c")
  add_library(brotlidec STATIC ${brotli_sources})
  target_include_directories(brotlidec SYSTEM PUBLIC "${TAVIQ_BROTLI_SOURCE_DIR}/c/include")
  add_library(taviq::brotlidec ALIAS brotlidec)

  if(TAVIQ_BUILD_TESTS)
    set(TAVIQ_ICU_DLL "${PROJECT_SOURCE_DIR}/build/deps/icu-idna/icu.dll" CACHE FILEPATH
        "icu.dll for the tests' Wine prefix (built from Debian's ICU source by ./dev setup)")
    if(NOT EXISTS "${TAVIQ_ICU_DLL}")
      message(FATAL_ERROR "${TAVIQ_ICU_DLL} not found: run ./dev setup")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)  # defines GTest::gtest, GTest::gmock, GTest::gtest_main
  endif()
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(BROTLIDEC REQUIRED IMPORTED_TARGET libbrotlidec)
  add_library(taviq::brotlidec ALIAS PkgConfig::BROTLIDEC)
  find_package(ICU REQUIRED COMPONENTS uc)
  if(TAVIQ_BUILD_TESTS)
    find_package(GTest REQUIRED)
  endif()
  if(TAVIQ_BUILD_BENCH)
    find_package(benchmark REQUIRED)
  endif()
endif()
