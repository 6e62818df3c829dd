# Every outside library comes from a Debian package (see packages.txt).
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(OpenSSL REQUIRED)  # hashes, key derivation, random bytes, Base64
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Freetype REQUIRED)
find_package(CLI11 REQUIRED)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)  # the staff console, src/devconsole only
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)     # web requests, src/engine/net only
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)    # asset bundles, src/engine/net only
