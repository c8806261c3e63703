# Every third-party library comes from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
if(DRONESIM_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(DRONESIM_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# CLI11 is header-only; Debian ships no config file for it in every release.
find_path(CLI11_INCLUDE_DIR CLI/CLI.hpp REQUIRED)
add_library(dronesim_cli11 INTERFACE)
target_include_directories(dronesim_cli11 SYSTEM INTERFACE ${CLI11_INCLUDE_DIR})
